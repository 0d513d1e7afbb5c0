#include "config/ini_document.h"

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f' ||
           u == 0x1A;
}

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The whole file decides its encoding. A file that is valid UTF-8 is UTF-8.
// Otherwise the lines with non-ASCII bytes vote, so that one damaged line in a
// UTF-8 file does not turn its Chinese names into GBK mojibake.
TextEncoding detectFileEncoding(const QByteArray& bytes, const std::vector<QByteArray>& lines)
{
    if (detectEncoding(bytes) == TextEncoding::Utf8)
        return TextEncoding::Utf8;
    int utf8Lines = 0;
    int otherLines = 0;
    for (const QByteArray& line : lines) {
        if (isAscii(line))
            continue;
        if (detectEncoding(line) == TextEncoding::Utf8)
            ++utf8Lines;
        else
            ++otherLines;
    }
    return utf8Lines > otherLines ? TextEncoding::Utf8 : TextEncoding::Gbk;
}

// The section name of a header line "[name]" (text after ']' is ignored).
std::optional<QString> headerName(const QString& text)
{
    const QString t = ini::trimBlanks(text);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return ini::trimBlanks(t.mid(1, close - 1));
}

struct KeyValue {
    QString key;
    QString value;
};

// "key=value" split at the first '='; comments, headers and lines without '='
// are not keys.
std::optional<KeyValue> keyValue(const QString& text)
{
    const QString t = ini::trimBlanks(text);
    if (t.startsWith(u';') || t.startsWith(u'['))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    KeyValue kv{ini::trimBlanks(t.left(eq)), ini::trimBlanks(t.mid(eq + 1))};
    if (kv.key.isEmpty())
        return std::nullopt;
    return kv;
}

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace ini {

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

static bool hasLineBreakOrNul(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

bool isValidSection(const QString& section)
{
    const QString s = trimBlanks(section);
    return !s.isEmpty() && !s.contains(u']') && !hasLineBreakOrNul(s);
}

bool isValidKey(const QString& key)
{
    const QString k = trimBlanks(key);
    return !k.isEmpty() && !k.contains(u'=') && !k.startsWith(u';') && !k.startsWith(u'[') &&
           !hasLineBreakOrNul(k);
}

QString singleLineValue(const QString& value)
{
    qsizetype end = 0;
    while (end < value.size() && value[end] != u'\r' && value[end] != u'\n' &&
           value[end] != QChar(0))
        ++end;
    return value.left(end);
}

} // namespace ini

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument doc;
    QByteArray body = bytes;
    if (body.startsWith(kUtf8Bom)) {
        doc.byteOrderMark_ = true;
        body.remove(0, kUtf8Bom.size());
    }

    std::vector<QByteArray> contents;
    std::vector<QByteArray> endings;
    qsizetype start = 0;
    while (start < body.size()) {
        const qsizetype lf = body.indexOf('\n', start);
        qsizetype stop = lf < 0 ? body.size() : lf;
        qsizetype next = lf < 0 ? body.size() : lf + 1;
        QByteArray ending = lf < 0 ? QByteArray() : QByteArray("\n");
        if (stop > start && body[stop - 1] == '\r') {
            --stop;
            ending.prepend('\r');
        }
        contents.push_back(body.mid(start, stop - start));
        endings.push_back(ending);
        start = next;
    }

    doc.encoding_ = detectFileEncoding(body, contents);
    for (const QByteArray& e : endings) {
        if (e.endsWith('\n')) {
            doc.newline_ = e;
            break;
        }
    }
    doc.lines_.reserve(contents.size());
    for (size_t i = 0; i < contents.size(); ++i)
        doc.lines_.push_back({contents[i], endings[i], decodeText(contents[i], doc.encoding_)});
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out;
    if (byteOrderMark_)
        out += kUtf8Bom;
    for (const Line& line : lines_) {
        out += line.bytes;
        out += line.ending;
    }
    return out;
}

qsizetype IniDocument::findSection(const QString& section) const
{
    const QString wanted = ini::trimBlanks(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto name = headerName(lines_[i].text);
        if (name && sameName(*name, wanted))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    auto i = static_cast<size_t>(header) + 1;
    while (i < lines_.size() && !headerName(lines_[i].text))
        ++i;
    return static_cast<qsizetype>(i);
}

std::optional<IniDocument::KeyLine> IniDocument::findKey(const QString& section,
                                                         const QString& key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const QString wanted = ini::trimBlanks(key);
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto kv = keyValue(lines_[static_cast<size_t>(i)].text);
        if (kv && sameName(kv->key, wanted))
            return KeyLine{i, kv->key, kv->value};
    }
    return std::nullopt;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const auto found = findKey(section, key);
    if (!found)
        return std::nullopt;
    return found->value;
}

IniDocument::Line IniDocument::makeLine(const QString& text) const
{
    return {encodeText(text, encoding_), newline_, text};
}

void IniDocument::insertLine(qsizetype at, const QString& text)
{
    // The line before the new one gets a line end if it was the unterminated last line.
    if (at > 0) {
        Line& before = lines_[static_cast<size_t>(at - 1)];
        if (!before.ending.endsWith('\n'))
            before.ending = newline_;
    }
    lines_.insert(lines_.begin() + at, makeLine(text));
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString cleanValue = ini::singleLineValue(value);
    if (const auto found = findKey(section, key)) {
        Line& line = lines_[static_cast<size_t>(found->index)];
        const QByteArray ending = line.ending;
        line = makeLine(found->key + u'=' + cleanValue);
        line.ending = ending;
        return;
    }
    const QString newLine = ini::trimBlanks(key) + u'=' + cleanValue;
    const qsizetype header = findSection(section);
    if (header >= 0) {
        // After the last non-blank line of the section, so that blank lines
        // separating it from the next section stay where they are.
        qsizetype at = sectionEnd(header);
        while (at > header + 1 &&
               ini::trimBlanks(lines_[static_cast<size_t>(at - 1)].text).isEmpty())
            --at;
        insertLine(at, newLine);
        return;
    }
    const auto end = static_cast<qsizetype>(lines_.size());
    insertLine(end, u'[' + ini::trimBlanks(section) + u']');
    insertLine(end + 1, newLine);
}

bool IniDocument::remove(const QString& section, const QString& key)
{
    const auto found = findKey(section, key);
    if (!found)
        return false;
    lines_.erase(lines_.begin() + found->index);
    return true;
}
