/*
 * Implements the string built-ins and appends them in addStringBuiltins. Most functions return
 * Null when their string argument is Null, but Replace, Split, StrReverse, Asc and AscW raise
 * InvalidNull instead. Script positions count from 1 and are turned into 0-based QString indices.
 * Optional arguments are read through longArg with a default, and caseOf maps a compare argument
 * of 1 to case-insensitive matching. Functions that can build large text or arrays check the size
 * with checkTextLength or checkArrayItems before growing, and Chr and Asc map codes above 127
 * through the GBK codec.
 */
#include "relay/vbscript/builtins.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/script_error.h"

#include "common/text_codec.h"

namespace vbs {

namespace {

// Only the value 1 gives case-insensitive matching; a missing argument or any other value compares
// case-sensitively.
Qt::CaseSensitivity caseOf(Args a, std::size_t i)
{
    return longArg(a, i, 0) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Indices past the end of the argument list count as not Null, so optional arguments can be listed
// here.
bool anyNull(Args a, std::initializer_list<std::size_t> idx)
{
    for (std::size_t i : idx) {
        if (i < a.size() && a[i].isNull())
            return true;
    }
    return false;
}

// A missing argument reads as 0, and a negative count raises InvalidCall.
std::int32_t nonNegative(Args a, std::size_t i)
{
    const std::int32_t n = longArg(a, i, 0);
    if (n < 0)
        raise(err::InvalidCall);
    return n;
}

Value fnLen(Interpreter&, Args a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::lng(static_cast<std::int32_t>(toStr(a[0]).size()));
}

Value fnLeft(Interpreter&, Args a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::string(toStr(a[0]).left(nonNegative(a, 1)));
}

Value fnRight(Interpreter&, Args a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::string(toStr(a[0]).right(nonNegative(a, 1)));
}

Value fnMid(Interpreter&, Args a)
{
    if (a[0].isNull())
        return Value::null();
    // Start counts from 1; Mid("abc", 2) gives "bc", and a start past the end gives an empty
    // string.
    const std::int32_t start = longArg(a, 1, 1);
    if (start < 1)
        raise(err::InvalidCall);
    const QString s = toStr(a[0]);
    if (!hasArg(a, 2))
        return Value::string(s.mid(start - 1));
    return Value::string(s.mid(start - 1, nonNegative(a, 2)));
}

Value fnInStr(Interpreter&, Args a)
{
    // InStr([start,] haystack, needle[, compare])
    std::size_t k = 0;
    std::int32_t start = 1;
    // With three or more arguments the first one is the start position; otherwise the text is a[0]
    // and start is 1. A Null start raises InvalidNull, while a Null text or needle returns Null.
    if (a.size() >= 3) {
        if (a[0].isNull())
            raise(err::InvalidNull);
        start = longArg(a, 0, 1);
        k = 1;
    }
    if (start < 1)
        raise(err::InvalidCall);
    if (anyNull(a, {k, k + 1}))
        return Value::null();
    const QString hay = toStr(a[k]);
    const QString needle = toStr(a[k + 1]);
    const Qt::CaseSensitivity cs = caseOf(a, k + 2);
    if (start > hay.size())
        return Value::lng(needle.isEmpty() && start == hay.size() + 1 ? 0 : 0);
    // An empty needle matches at start itself, so InStr(2, "abc", "") gives 2.
    if (needle.isEmpty())
        return Value::lng(start);
    // indexOf returns -1 on a miss, so adding 1 turns a miss into 0 and a hit into a 1-based
    // position.
    return Value::lng(static_cast<std::int32_t>(hay.indexOf(needle, start - 1, cs) + 1));
}

Value fnInStrRev(Interpreter&, Args a)
{
    if (anyNull(a, {0, 1}))
        return Value::null();
    const QString hay = toStr(a[0]);
    const QString needle = toStr(a[1]);
    // The default start of -1 means the end of the string; 0, or any value below -1, raises
    // InvalidCall.
    std::int32_t start = longArg(a, 2, -1);
    if (start == 0 || start < -1)
        raise(err::InvalidCall);
    if (start == -1)
        start = static_cast<std::int32_t>(hay.size());
    if (needle.isEmpty())
        return Value::lng(start);
    if (start > hay.size())
        return Value::lng(0);
    // The match must end at or before start, so the latest allowed begin index is start - needle
    // length. Example: "abcabc", "bc", start 4 gives from 2; the match at index 1 is found, and
    // the result is 2.
    const qsizetype from = start - needle.size();
    if (from < 0)
        return Value::lng(0);
    return Value::lng(static_cast<std::int32_t>(hay.lastIndexOf(needle, from, caseOf(a, 3)) + 1));
}

Value fnReplace(Interpreter&, Args a)
{
    if (anyNull(a, {0, 1, 2}))
        raise(err::InvalidNull);
    const QString s = toStr(a[0]);
    const QString find = toStr(a[1]);
    const QString with = toStr(a[2]);
    const std::int32_t start = longArg(a, 3, 1);
    const std::int32_t count = longArg(a, 4, -1);
    if (start < 1 || count < -1)
        raise(err::InvalidCall);
    const Qt::CaseSensitivity cs = caseOf(a, 5);
    // The result starts at `start`, as in the original function.
    QString src = s.mid(start - 1);
    // An empty find string or a count of 0 returns the text from start unchanged.
    if (find.isEmpty() || count == 0)
        return Value::string(src);
    QString out;
    qsizetype pos = 0;
    int done = 0;
    // A count of -1 replaces every match. The output length is checked before each copy, and the
    // search resumes after each match, so inserted text is never scanned again.
    while (count < 0 || done < count) {
        const qsizetype hit = src.indexOf(find, pos, cs);
        if (hit < 0)
            break;
        checkTextLength(static_cast<std::int64_t>(out.size()) + (hit - pos) + with.size());
        out += QStringView(src).mid(pos, hit - pos);
        out += with;
        pos = hit + find.size();
        ++done;
    }
    out += QStringView(src).mid(pos);
    return Value::string(out);
}

Value fnSplit(Interpreter&, Args a)
{
    if (a[0].isNull())
        raise(err::InvalidNull);
    const QString s = toStr(a[0]);
    // The delimiter defaults to a single space and a limit of -1 means no limit. An empty source
    // or a limit of 0 yields an empty array.
    const QString delim = hasArg(a, 1) ? toStr(a[1]) : QStringLiteral(" ");
    const std::int32_t limit = longArg(a, 2, -1);
    if (limit < -1)
        raise(err::InvalidCall);
    const Qt::CaseSensitivity cs = caseOf(a, 3);
    std::vector<Value> parts;
    if (!s.isEmpty() && limit != 0) {
        // An empty delimiter yields the whole string as a single element.
        if (delim.isEmpty()) {
            parts.push_back(Value::string(s));
        } else {
            qsizetype pos = 0;
            while (true) {
                // Once limit - 1 parts exist, the rest of the string becomes the last part;
                // Split("a,b,c", ",", 2) gives "a" and "b,c".
                if (limit > 0 && static_cast<std::int32_t>(parts.size()) == limit - 1) {
                    parts.push_back(Value::string(s.mid(pos)));
                    break;
                }
                const qsizetype hit = s.indexOf(delim, pos, cs);
                if (hit < 0) {
                    parts.push_back(Value::string(s.mid(pos)));
                    break;
                }
                parts.push_back(Value::string(s.mid(pos, hit - pos)));
                // The array size is checked before the next part is taken.
                checkArrayItems(parts.size() + 1);
                pos = hit + delim.size();
            }
        }
    }
    return Value::array(ArrayData::fromList(std::move(parts)));
}

Value fnJoin(Interpreter&, Args a)
{
    // Only one-dimensional arrays are accepted. Items go through concatText, so Null and Empty
    // items add empty text, and the total length is checked before each append.
    if (!a[0].isArray() || a[0].arr()->dims.size() != 1)
        raise(err::TypeMismatch);
    const QString delim = hasArg(a, 1) ? toStr(a[1]) : QStringLiteral(" ");
    QString out;
    bool first = true;
    for (const Value& v : a[0].arr()->items) {
        const QString item = concatText(v);
        checkTextLength(static_cast<std::int64_t>(out.size()) + (first ? 0 : delim.size()) +
                        item.size());
        if (!first)
            out += delim;
        first = false;
        out += item;
    }
    return Value::string(out);
}

// Only the space character is removed; tabs and line breaks stay.
QString trimLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

Value fnTrim(Interpreter&, Args a)
{
    return a[0].isNull() ? Value::null() : Value::string(trimLeft(trimRight(toStr(a[0]))));
}

Value fnLTrim(Interpreter&, Args a)
{
    return a[0].isNull() ? Value::null() : Value::string(trimLeft(toStr(a[0])));
}

Value fnRTrim(Interpreter&, Args a)
{
    return a[0].isNull() ? Value::null() : Value::string(trimRight(toStr(a[0])));
}

Value fnUCase(Interpreter&, Args a)
{
    return a[0].isNull() ? Value::null() : Value::string(toStr(a[0]).toUpper());
}

Value fnLCase(Interpreter&, Args a)
{
    return a[0].isNull() ? Value::null() : Value::string(toStr(a[0]).toLower());
}

Value fnSpace(Interpreter&, Args a)
{
    const std::int32_t n = nonNegative(a, 0);
    checkTextLength(n);
    return Value::string(QString(n, u' '));
}

// A string second argument uses its first character, and an empty string raises InvalidCall. A
// number uses its low 8 bits as the character code, so String(3, 321) gives "AAA" (321 & 0xFF =
// 65).
Value fnString(Interpreter&, Args a)
{
    if (a[1].isNull())
        return Value::null();
    const std::int32_t n = nonNegative(a, 0);
    checkTextLength(n);
    QChar c;
    if (a[1].isString()) {
        if (a[1].str().isEmpty())
            raise(err::InvalidCall);
        c = a[1].str()[0];
    } else {
        c = QChar(static_cast<char16_t>(toLong(a[1]) & 0xFF));
    }
    return Value::string(QString(n, c));
}

Value fnStrComp(Interpreter&, Args a)
{
    if (anyNull(a, {0, 1}))
        return Value::null();
    const int c = toStr(a[0]).compare(toStr(a[1]), caseOf(a, 2));
    // The sign of QString::compare is normalised to -1, 0 or 1 and returned as an Integer.
    return Value::integer(static_cast<std::int16_t>(c < 0 ? -1 : c > 0 ? 1 : 0));
}

Value fnStrReverse(Interpreter&, Args a)
{
    if (a[0].isNull())
        raise(err::InvalidNull);
    QString s = toStr(a[0]);
    std::reverse(s.begin(), s.end());
    return Value::string(s);
}

Value fnChrW(Interpreter&, Args a)
{
    const std::int32_t n = longArg(a, 0, 0);
    // Negative codes down to -32768 are accepted and wrap to 16 bits, so ChrW(-1) yields U+FFFF.
    if (n < -32768 || n > 65535)
        raise(err::InvalidCall);
    return Value::string(QString(QChar(static_cast<char16_t>(n & 0xFFFF))));
}

Value fnChr(Interpreter&, Args a)
{
    const std::int32_t n = longArg(a, 0, 0);
    if (n < 0 || n > 65535)
        raise(err::InvalidCall);
    if (n < 128)
        return Value::string(QString(QChar(static_cast<char16_t>(n))));
    // Codes above 127 are characters of the Chinese code page (one or two bytes).
    QByteArray bytes;
    // A code above 255 is split into a high byte followed by a low byte; codes from 128 to 255
    // make a single byte.
    if (n > 255)
        bytes.append(static_cast<char>(n >> 8));
    bytes.append(static_cast<char>(n & 0xFF));
    return Value::string(decodeText(bytes, TextEncoding::Gbk));
}

QString firstChar(Args a)
{
    if (a[0].isNull())
        raise(err::InvalidNull);
    const QString s = toStr(a[0]);
    if (s.isEmpty())
        raise(err::InvalidCall);
    return s.left(1);
}

Value fnAscW(Interpreter&, Args a)
{
    // The UTF-16 code unit is cast to a signed 16-bit Integer, so units at or above 0x8000 come
    // back negative.
    return Value::integer(static_cast<std::int16_t>(firstChar(a)[0].unicode()));
}

Value fnAsc(Interpreter&, Args a)
{
    const QString c = firstChar(a);
    if (c[0].unicode() < 128)
        return Value::integer(static_cast<std::int16_t>(c[0].unicode()));
    // A two-byte encoding is combined as lead * 256 + trail. For example, bytes 0xB0 and 0xA1 give
    // 45217, which the 16-bit cast stores as -20319.
    const QByteArray bytes = encodeText(c, TextEncoding::Gbk);
    int code = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() >= 2)
        code = code << 8 | static_cast<unsigned char>(bytes[1]);
    return Value::integer(static_cast<std::int16_t>(code));
}

} // namespace

void addStringBuiltins(std::vector<Builtin>& out)
{
    out.insert(out.end(), {
                              {"len", fnLen, 1, 1},         {"left", fnLeft, 2, 2},
                              {"right", fnRight, 2, 2},     {"mid", fnMid, 2, 3},
                              {"instr", fnInStr, 2, 4},     {"instrrev", fnInStrRev, 2, 4},
                              {"replace", fnReplace, 3, 6}, {"split", fnSplit, 1, 4},
                              {"join", fnJoin, 1, 2},       {"trim", fnTrim, 1, 1},
                              {"ltrim", fnLTrim, 1, 1},     {"rtrim", fnRTrim, 1, 1},
                              {"ucase", fnUCase, 1, 1},     {"lcase", fnLCase, 1, 1},
                              {"space", fnSpace, 1, 1},     {"string", fnString, 2, 2},
                              {"strcomp", fnStrComp, 2, 3}, {"strreverse", fnStrReverse, 1, 1},
                              {"chr", fnChr, 1, 1},         {"chrw", fnChrW, 1, 1},
                              {"asc", fnAsc, 1, 1},         {"ascw", fnAscW, 1, 1},
                          });
}

} // namespace vbs
