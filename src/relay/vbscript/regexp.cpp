/*
 * Implements the RegExp object on QRegularExpression. put stores a setting and marks the compiled
 * pattern dirty, and compiled() rebuilds it on next use from the pattern run through
 * translateJsPattern. Test, Execute and Replace each search the text and charge the interpreter's
 * step budget by the length still to be searched. Execute wraps each match in a MatchObject inside
 * a ListObject collection, and each MatchObject keeps its groups in another ListObject. Global
 * decides whether the search goes on after the first match, and an empty match moves the search on
 * by one character.
 */
#include "relay/vbscript/regexp.h"

#include "relay/vbscript/builtins.h"
#include "relay/vbscript/convert.h"
#include "relay/vbscript/interpreter.h"
#include "relay/vbscript/script_error.h"

namespace vbs {

namespace {

// A collection with Count, Item(i) as its default member and For Each.
class ListObject : public Object {
public:
    ListObject(QString type, std::vector<Value> items)
        : type_(std::move(type)), items_(std::move(items))
    {
    }
    QString typeName() const override { return type_; }
    Value get(Interpreter&, const QString& m, Args args) override
    {
        // Count and Length are synonyms and take no arguments.
        if (m == u"count" || m == u"length") {
            if (!args.empty())
                raise(err::WrongArgCount);
            return Value::lng(static_cast<std::int32_t>(items_.size()));
        }
        // An empty member name is the default member, so "c(0)" and "c.Item(0)" are the same.
        // Indexes start at 0: with 3 items, Item(3) or Item(-1) raises InvalidCall.
        if (m.isEmpty() || m == u"item") {
            if (args.size() != 1)
                raise(err::WrongArgCount);
            const std::int32_t i = toLong(args[0]);
            if (i < 0 || i >= static_cast<std::int32_t>(items_.size()))
                raise(err::InvalidCall);
            return items_[std::size_t(i)];
        }
        raise(err::NoSuchMember);
    }
    bool enumerate(Interpreter&, std::vector<Value>& out) override
    {
        // For Each gets a copy of the items.
        out = items_;
        return true;
    }

private:
    QString type_;
    std::vector<Value> items_;
};

// One match: Value (the default member), FirstIndex (0-based), Length, SubMatches.
class MatchObject : public Object {
public:
    MatchObject(const QRegularExpressionMatch& m)
        : value_(m.captured(0)), first_(static_cast<std::int32_t>(m.capturedStart(0)))
    {
        std::vector<Value> groups;
        // Groups are numbered from 1, since group 0 is the whole match, which is kept in value_.
        for (int g = 1; g <= m.regularExpression().captureCount(); ++g) {
            // A group that took no part in the match is Empty, as in JScript.
            groups.push_back(m.capturedStart(g) < 0 ? Value() : Value::string(m.captured(g)));
        }
        subMatches_ =
            std::make_shared<ListObject>(QStringLiteral("ISubMatches"), std::move(groups));
    }
    QString typeName() const override { return QStringLiteral("IMatch2"); }
    Value get(Interpreter& in, const QString& m, Args args) override
    {
        // m.SubMatches(0) is an item of the collection.
        if (m == u"submatches" && !args.empty())
            return subMatches_->get(in, QString(), args);
        if (!args.empty())
            raise(err::WrongArgCount);
        if (m.isEmpty() || m == u"value")
            return Value::string(value_);
        if (m == u"firstindex")
            return Value::lng(first_);
        // Length is the size of the matched text in UTF-16 code units.
        if (m == u"length")
            return Value::lng(static_cast<std::int32_t>(value_.size()));
        if (m == u"submatches")
            return Value::object(subMatches_);
        raise(err::NoSuchMember);
    }

private:
    QString value_;
    std::int32_t first_;
    std::shared_ptr<Object> subMatches_;
};

bool boolArg(const Value& v)
{
    return toBool(v);
}

} // namespace

// Copies the pattern in one pass while tracking whether it is inside a character class. An escape
// is copied as a pair, so "\$", "\." and "\[" are never rewritten, and a backslash at the very end
// is copied alone.
QString translateJsPattern(const QString& pattern, bool multiline)
{
    QString out;
    out.reserve(pattern.size() + 8);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            const QChar n = pattern[i + 1];
            // \uXXXX is PCRE's \x{XXXX}.
            if (n == u'u' && i + 5 < pattern.size()) {
                out += QStringLiteral("\\x{") + pattern.mid(i + 2, 4) + u'}';
                i += 5;
                continue;
            }
            out += c;
            out += n;
            ++i;
            continue;
        }
        // Inside a class, "$" and "." are literal, so they are copied unchanged until the closing
        // "]".
        if (inClass) {
            if (c == u']')
                inClass = false;
            out += c;
            continue;
        }
        if (c == u'[') {
            inClass = true;
            out += c;
            // "[]" matches nothing and "[^]" any character in JScript.
            if (pattern.mid(i, 2) == u"[]") {
                out += QStringLiteral("^\\s\\S]");
                inClass = false;
                ++i;
            } else if (pattern.mid(i, 3) == u"[^]") {
                out += QStringLiteral("\\s\\S]");
                inClass = false;
                i += 2;
            }
            continue;
        }
        // Without Multiline "$" is the very end of the text, not before a final line feed.
        if (c == u'$' && !multiline) {
            // A negative lookahead for any character, with dotall on, matches only where no
            // character follows.
            out += QStringLiteral("(?!(?s:.))");
            continue;
        }
        // "." stops at CR as well as LF.
        if (c == u'.') {
            // Besides CR and LF, "." also stops at the Unicode line and paragraph separators.
            out += QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
            continue;
        }
        out += c;
    }
    return out;
}

const QRegularExpression& RegExpObject::compiled()
{
    // The pattern is compiled only after a property has changed, so repeated calls reuse it.
    if (dirty_) {
        QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
        if (ignoreCase_)
            options |= QRegularExpression::CaseInsensitiveOption;
        if (multiline_)
            options |= QRegularExpression::MultilineOption;
        regex_ = QRegularExpression(translateJsPattern(pattern_, multiline_), options);
        dirty_ = false;
    }
    // dirty_ is cleared before the validity check, so an invalid pattern raises 5017 on every use
    // until a property is set again.
    if (!regex_.isValid())
        raise(5017, QStringLiteral("Syntax error in regular expression"));
    return regex_;
}

Value RegExpObject::get(Interpreter& in, const QString& m, Args args)
{
    // A missing argument raises WrongArgCount and a Null argument raises InvalidNull. Anything
    // else is reduced to its default value and then converted to a string.
    auto textArgument = [&](std::size_t i) {
        if (i >= args.size())
            raise(err::WrongArgCount);
        if (args[i].isNull())
            raise(err::InvalidNull);
        return toStr(in.defaultValue(args[i]));
    };
    if (m == u"pattern")
        return Value::string(pattern_);
    if (m == u"ignorecase")
        return Value::boolean(ignoreCase_);
    if (m == u"global")
        return Value::boolean(global_);
    if (m == u"multiline")
        return Value::boolean(multiline_);
    if (m == u"test") {
        const QString subject = textArgument(0);
        // The charge is 1 step plus 1 per 32 characters: a 100-character text costs 4 steps.
        in.chargeSteps(1 + subject.size() / 32);
        return Value::boolean(compiled().match(subject).hasMatch());
    }
    if (m == u"execute")
        return execute(in, textArgument(0));
    if (m == u"replace") {
        // Replace needs exactly two arguments, whereas Test and Execute read only the first.
        if (args.size() != 2)
            raise(err::WrongArgCount);
        return Value::string(replace(in, textArgument(0), textArgument(1)));
    }
    raise(err::NoSuchMember);
}

void RegExpObject::put(Interpreter&, const QString& m, Args args, const Value& value, bool isSet)
{
    // Every property takes no index and cannot be assigned with Set.
    if (!args.empty() || isSet)
        raise(err::NoSuchMember);
    if (m == u"pattern")
        pattern_ = toStr(value);
    else if (m == u"ignorecase")
        ignoreCase_ = boolArg(value);
    else if (m == u"global")
        global_ = boolArg(value);
    else if (m == u"multiline")
        multiline_ = boolArg(value);
    else
        raise(err::NoSuchMember);
    // Any property change forces a rebuild on next use.
    dirty_ = true;
}

Value RegExpObject::execute(Interpreter& in, const QString& subject)
{
    const QRegularExpression& re = compiled();
    std::vector<Value> matches;
    qsizetype offset = 0;
    // "<=" lets an empty match at the very end of the text be found. For "x*" on "ab" the matches
    // are empty ones at 0, 1 and 2.
    while (offset <= subject.size()) {
        in.chargeSteps(1 + (subject.size() - offset) / 32);
        const QRegularExpressionMatch m = re.match(subject, offset);
        if (!m.hasMatch())
            break;
        // The size limit is checked for the count the collection is about to reach, before the
        // match is added.
        checkArrayItems(matches.size() + 1);
        matches.push_back(Value::object(std::make_shared<MatchObject>(m)));
        if (!global_)
            break;
        // An empty match moves on by one character, as JScript does.
        offset = m.capturedEnd(0) > m.capturedStart(0) ? m.capturedEnd(0) : m.capturedEnd(0) + 1;
    }
    return Value::object(
        std::make_shared<ListObject>(QStringLiteral("IMatchCollection2"), std::move(matches)));
}

// Builds the result by appending the text between matches and then the expanded replacement, with
// copied marking how much of the subject has been handled.
QString RegExpObject::replace(Interpreter& in, const QString& subject, const QString& replacement)
{
    const QRegularExpression& re = compiled();
    QString out;
    qsizetype offset = 0; // where the next search starts
    qsizetype copied = 0; // how much of the subject is in `out`
    while (offset <= subject.size()) {
        in.chargeSteps(1 + (subject.size() - offset) / 32);
        const QRegularExpressionMatch m = re.match(subject, offset);
        if (!m.hasMatch())
            break;
        out += QStringView(subject).mid(copied, m.capturedStart(0) - copied);
        // $n, $nn, $&, $`, $', $$; anything else stays as written.
        for (qsizetype i = 0; i < replacement.size(); ++i) {
            const QChar c = replacement[i];
            // A "$" at the very end of the replacement is copied as written.
            if (c != u'$' || i + 1 >= replacement.size()) {
                out += c;
                continue;
            }
            const QChar n = replacement[i + 1];
            if (n == u'$') {
                out += u'$';
                ++i;
            } else if (n == u'&') {
                out += m.captured(0);
                ++i;
            } else if (n == u'`') {
                out += QStringView(subject).left(m.capturedStart(0));
                ++i;
            } else if (n == u'\'') {
                out += QStringView(subject).mid(m.capturedEnd(0));
                ++i;
            } else if (n.isDigit()) {
                // A two-digit group is taken only if that group exists. With 3 groups, "$12" is
                // group 1 followed by "2". If the one digit is not a group either, as with "$0" or
                // "$5", the "$" is copied and the digit is copied on the next pass.
                int group = n.digitValue();
                qsizetype used = 1;
                if (i + 2 < replacement.size() && replacement[i + 2].isDigit()) {
                    const int two = group * 10 + replacement[i + 2].digitValue();
                    if (two >= 1 && two <= re.captureCount()) {
                        group = two;
                        used = 2;
                    }
                }
                if (group >= 1 && group <= re.captureCount()) {
                    out += m.captured(group);
                    i += used;
                } else {
                    out += c;
                }
            } else {
                out += c;
            }
            // The length limit is checked after each character of the replacement, so a long
            // expansion fails early.
            checkTextLength(out.size());
        }
        copied = m.capturedEnd(0);
        if (!global_)
            break;
        // "x*" on "ab" with replacement "-" gives "-a-b-". Each empty match inserts "-", then
        // copies the next character and searches on behind it.
        if (m.capturedEnd(0) == m.capturedStart(0)) {
            // An empty match: keep the character after it and search on behind it.
            if (copied < subject.size())
                out += subject[copied];
            ++copied;
            offset = copied;
        } else {
            offset = m.capturedEnd(0);
        }
    }
    // The text after the last match, or the whole text if nothing matched.
    if (copied < subject.size())
        out += QStringView(subject).mid(copied);
    checkTextLength(out.size());
    return out;
}

} // namespace vbs
