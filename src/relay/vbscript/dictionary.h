#pragma once

#include "relay/vbscript/value.h"

#include <QHash>

namespace vbs {

// The Scripting.Dictionary object: keys in insertion order; Item is the default
// member; reading a missing key adds it with an empty value; For Each walks the keys.
class Dictionary : public Object {
public:
    QString typeName() const override { return QStringLiteral("Dictionary"); }
    Value get(Interpreter& in, const QString& member, Args args) override;
    void put(Interpreter& in, const QString& member, Args args, const Value& value,
             bool isSet) override;
    bool enumerate(Interpreter& in, std::vector<Value>& out) override;

    ~Dictionary() override;
    int count() const { return static_cast<int>(entries_.size()); }

private:
    QString keyText(const Value& key) const;
    int find(const Value& key) const;
    void add(const Value& key, const Value& value);
    void removeAt(int index);

    std::vector<std::pair<Value, Value>> entries_;
    QHash<QString, int> index_;
    int compareMode_ = 0; // 0 binary, 1 text
};

} // namespace vbs
