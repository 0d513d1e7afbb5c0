#pragma once

#include "relay/vbscript/value.h"

#include <QRegularExpression>

namespace vbs {

// The RegExp object of `New RegExp`: Pattern, IgnoreCase, Global, Multiline, and
// Test, Execute (a Matches collection of Match objects with Value, FirstIndex,
// Length and SubMatches) and Replace ($1..$99, $&, $`, $', $$ in the replacement).
// Patterns follow the JScript dialect; they run on PCRE after a translation of the
// few places where the dialects differ. Every match counts against the step budget
// by the length of the text it searched.
class RegExpObject : public Object {
public:
    QString typeName() const override { return QStringLiteral("IRegExp2"); }
    Value get(Interpreter& in, const QString& member, Args args) override;
    void put(Interpreter& in, const QString& member, Args args, const Value& value,
             bool isSet) override;

private:
    const QRegularExpression& compiled();
    Value execute(Interpreter& in, const QString& subject);
    QString replace(Interpreter& in, const QString& subject, const QString& replacement);

    QString pattern_;
    bool ignoreCase_ = false;
    bool global_ = false;
    bool multiline_ = false;
    QRegularExpression regex_;
    bool dirty_ = true;
};

// The pattern of the JScript dialect as PCRE reads it (exposed for tests).
QString translateJsPattern(const QString& pattern, bool multiline);

} // namespace vbs
