/*
 * Holds an INI file as a list of Line records and edits it line by line. fromBytes strips a UTF-8
 * BOM, splits the bytes at each LF while keeping each line's end, detects the encoding and decodes
 * the lines. value, setValue and remove locate a key through findKey, which searches with
 * findSection and sectionEnd. New or rewritten lines come from makeLine, which encodes the text in
 * the file's encoding with the file's newline. toBytes concatenates the lines again, together with
 * the BOM if the file had one.
 */
#include "config/ini_document.h"

#include "config/ini_syntax.h"

#include <algorithm>

using namespace ini::syntax;

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The line end after a line: "\r\n", "\n", "\r" (only the last line, when the
// file ends in a CR) or none. Shared constants, so that a line costs no
// allocation for its line end.
QByteArray lineEnding(bool lf, bool cr)
{
    // An LF with no CR before it gives "\n", and no LF at all gives "" unless the file ends in a
    // CR.
    if (lf)
        return cr ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    return cr ? QByteArrayLiteral("\r") : QByteArray();
}

// Decodes all lines at once (one converter for the whole file). A line break
// byte never belongs to a multi-byte character in either encoding, and a
// byte that cannot be decoded never swallows one, so the decoded text has the
// same lines; should it not, each line is decoded on its own.
std::vector<QString> decodeLines(const QByteArray& body, const std::vector<QByteArray>& lines,
                                 const std::vector<QByteArray>& endings, TextEncoding encoding)
{
    std::vector<QString> texts;
    texts.reserve(lines.size());
    const QString all = decodeText(body, encoding);
    // The decoded text is split only if its LF count matches the byte count. Otherwise line i of
    // texts would not belong to line i of lines.
    if (all.count(u'\n') == std::count(body.begin(), body.end(), '\n')) {
        qsizetype start = 0;
        for (const QByteArray& ending : endings) {
            qsizetype stop = all.indexOf(u'\n', start);
            if (stop < 0)
                stop = all.size();
            QString line = all.mid(start, stop - start);
            // The CR stays in the decoded text and is cut only when it is part of the line end.
            // This covers both "\r\n" and a final lone "\r".
            if (ending.startsWith('\r') && line.endsWith(u'\r'))
                line.chop(1);
            texts.push_back(line);
            start = stop + 1;
        }
        return texts;
    }
    for (const QByteArray& raw : lines)
        texts.push_back(decodeText(raw, encoding));
    return texts;
}

} // namespace

namespace ini {

QString trimBlanks(const QString& text)
{
    return trimView(text).toString();
}

static bool hasLineBreakOrNul(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

bool isValidSection(const QString& section)
{
    const QString s = trimBlanks(section);
    // Names are checked after trimming, so " a " is valid, while "  " or "a]b" is not.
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
    // Example: "a\r\nb" gives "a", and a value without any break comes back whole.
    while (end < value.size() && value[end] != u'\r' && value[end] != u'\n' &&
           value[end] != QChar(0))
        ++end;
    return value.left(end);
}

QString keyLineText(const QString& key, const QString& value)
{
    return key + u'=' + singleLineValue(value);
}

} // namespace ini

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument doc;
    QByteArray body = bytes;
    // The BOM is remembered so that toBytes writes it back.
    if (body.startsWith(kUtf8Bom)) {
        doc.byteOrderMark_ = true;
        body.remove(0, kUtf8Bom.size());
    }

    std::vector<QByteArray> contents;
    std::vector<QByteArray> endings;
    qsizetype start = 0;
    // Empty input gives no lines at all. A final LF does not produce an empty last line, so "a\n"
    // is one line "a" with the end "\n".
    while (start < body.size()) {
        const qsizetype lf = body.indexOf('\n', start);
        qsizetype stop = lf < 0 ? body.size() : lf;
        qsizetype next = lf < 0 ? body.size() : lf + 1;
        // A CR counts as part of the line end only right before the LF, or at the very end of the
        // file. A CR inside a line stays in its bytes.
        const bool cr = stop > start && body[stop - 1] == '\r';
        if (cr)
            --stop;
        contents.push_back(body.mid(start, stop - start));
        endings.push_back(lineEnding(lf >= 0, cr));
        start = next;
    }

    doc.encoding_ = fileEncoding(body);
    // New lines use the first line end that contains an LF. For "a\nb" that is "\n", and without
    // any LF the default CR LF is kept.
    for (const QByteArray& e : endings) {
        if (e.endsWith('\n')) {
            doc.newline_ = e;
            break;
        }
    }
    doc.lines_.reserve(contents.size());
    std::vector<QString> texts = decodeLines(body, contents, endings, doc.encoding_);
    for (size_t i = 0; i < contents.size(); ++i)
        doc.lines_.push_back({std::move(contents[i]), std::move(endings[i]), std::move(texts[i])});
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    // The exact output size is reserved, so the appends below never grow the array.
    qsizetype size = byteOrderMark_ ? kUtf8Bom.size() : 0;
    for (const Line& line : lines_)
        size += line.bytes.size() + line.ending.size();
    QByteArray out;
    out.reserve(size);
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
    const QStringView wanted = trimView(section);
    // The first header that matches wins, so a later section of the same name is never found.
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
    const QStringView wanted = trimView(key);
    const qsizetype end = sectionEnd(header);
    // Only lines inside the section are searched, and the first matching key wins, so duplicate
    // keys further down stay unread.
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto kv = keyValue(lines_[static_cast<size_t>(i)].text);
        if (kv && sameName(kv->key, wanted))
            return KeyLine{i, kv->key.toString(), kv->value.toString()};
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
        // Without this step, the new line would be joined onto the file's last line when written.
        if (!before.ending.endsWith('\n'))
            before.ending = newline_;
    }
    lines_.insert(lines_.begin() + at, makeLine(text));
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    if (const auto found = findKey(section, key)) {
        Line& line = lines_[static_cast<size_t>(found->index)];
        // The old line end is kept, so a last line without an end keeps having none. The key keeps
        // its spelling from the file.
        const QByteArray ending = line.ending;
        line = makeLine(ini::keyLineText(found->key, value));
        line.ending = ending;
        return;
    }
    const QString newLine = ini::keyLineText(ini::trimBlanks(key), value);
    const qsizetype header = findSection(section);
    if (header >= 0) {
        // After the last non-blank line of the section, so that blank lines
        // separating it from the next section stay where they are.
        qsizetype at = sectionEnd(header);
        // Example: the section has lines k=1, blank and blank, then the next header. The loop
        // backs up over both blank lines, so the new key goes right after k=1.
        while (at > header + 1 && trimView(lines_[static_cast<size_t>(at - 1)].text).isEmpty())
            --at;
        insertLine(at, newLine);
        return;
    }
    // The header goes in first, so insertLine gives the old last line a line end before the key
    // line follows it.
    const auto end = static_cast<qsizetype>(lines_.size());
    insertLine(end, u'[' + ini::trimBlanks(section) + u']');
    insertLine(end + 1, newLine);
}

bool IniDocument::remove(const QString& section, const QString& key)
{
    const auto found = findKey(section, key);
    if (!found)
        return false;
    // Only the first matching line is erased; any duplicate of the key further down stays.
    lines_.erase(lines_.begin() + found->index);
    return true;
}
