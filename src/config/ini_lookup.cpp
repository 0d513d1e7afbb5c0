#include "config/ini_lookup.h"

#include "config/ini_document.h"
#include "config/ini_syntax.h"

#include <algorithm>

using namespace ini::syntax;

namespace {

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QByteArrayView trimBytes(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(static_cast<unsigned char>(bytes[begin])))
        ++begin;
    while (end > begin && isBlank(static_cast<unsigned char>(bytes[end - 1])))
        --end;
    return bytes.sliced(begin, end - begin);
}

// An ASCII name compared with a wanted name. ASCII bytes are the same
// characters in both encodings, so this is the document's comparison.
bool sameName(QByteArrayView ascii, QStringView wanted)
{
    return wanted.compare(QLatin1String(ascii.data(), ascii.size()), Qt::CaseInsensitive) == 0;
}

// One line of the file: [begin, contentEnd) is the line without its line end,
// [begin, next) with it.
struct RawLine {
    qsizetype begin;
    qsizetype contentEnd;
    qsizetype next;
};

class LineScanner {
public:
    explicit LineScanner(const QByteArray& fileBytes)
        : body_(QByteArrayView(fileBytes).startsWith(kUtf8Bom)
                    ? QByteArrayView(fileBytes).sliced(kUtf8Bom.size())
                    : QByteArrayView(fileBytes))
    {
    }

    QByteArrayView body() const { return body_; }

    bool next(RawLine& line)
    {
        if (pos_ >= body_.size())
            return false;
        const qsizetype lf = body_.indexOf('\n', pos_);
        const qsizetype stop = lf < 0 ? body_.size() : lf;
        line.begin = pos_;
        line.contentEnd = stop > pos_ && body_[stop - 1] == '\r' ? stop - 1 : stop;
        line.next = lf < 0 ? body_.size() : lf + 1;
        pos_ = line.next;
        return true;
    }

    QByteArrayView content(const RawLine& line) const
    {
        return body_.sliced(line.begin, line.contentEnd - line.begin);
    }

    // The line's text as the document decodes it. The document decodes the
    // whole file at once; decoding the line together with the line end before
    // it gives the decoder the same surroundings (a byte order mark, for one,
    // is dropped only at the very start of the file).
    QString text(const RawLine& line)
    {
        const qsizetype from = line.begin > 0 ? line.begin - 1 : 0;
        QString text =
            decodeText(QByteArray::fromRawData(body_.data() + from, line.next - from), encoding());
        if (line.begin > 0 && text.startsWith(u'\n'))
            text.remove(0, 1);
        const QByteArrayView ending = body_.sliced(line.contentEnd, line.next - line.contentEnd);
        if (ending.endsWith('\n') && text.endsWith(u'\n'))
            text.chop(1);
        if (ending.startsWith('\r') && text.endsWith(u'\r'))
            text.chop(1);
        return text;
    }

    TextEncoding encoding()
    {
        if (!encoding_)
            encoding_ = fileEncoding(body_);
        return *encoding_;
    }

private:
    QByteArrayView body_;
    qsizetype pos_ = 0;
    std::optional<TextEncoding> encoding_; // decided when first needed
};

// Whether the line opens the wanted section; nullopt when it is no header.
std::optional<bool> opensSection(LineScanner& scanner, const RawLine& line, QByteArrayView trimmed,
                                 QStringView wanted)
{
    // Blanks and '[' are single ASCII bytes in both encodings, and no other byte
    // decodes to either, so a header starts with '[' in its bytes too. Only at the
    // very start of the file may a byte order mark still hide in front of it.
    if (isAscii(trimmed)) {
        if (!trimmed.startsWith('['))
            return std::nullopt;
        const qsizetype close = trimmed.indexOf(']');
        if (close < 0)
            return std::nullopt;
        return sameName(trimBytes(trimmed.sliced(1, close - 1)), wanted);
    }
    if (line.begin > 0 && !trimmed.startsWith('['))
        return std::nullopt;
    const QString text = scanner.text(line);
    const auto name = headerName(text);
    if (!name)
        return std::nullopt;
    return ini::syntax::sameName(*name, wanted);
}

} // namespace

std::optional<IniKeyLine> findIniKey(const QByteArray& fileBytes, QStringView section,
                                     QStringView key)
{
    const QStringView wantedSection = trimView(section);
    const QStringView wantedKey = trimView(key);
    LineScanner scanner(fileBytes);
    RawLine line{};

    // The first header of the section.
    bool found = false;
    while (!found && scanner.next(line)) {
        const QByteArrayView trimmed = trimBytes(scanner.content(line));
        if (!trimmed.isEmpty())
            found = opensSection(scanner, line, trimmed, wantedSection).value_or(false);
    }
    if (!found)
        return std::nullopt;

    // Its lines up to the next header.
    while (scanner.next(line)) {
        const QByteArrayView content = scanner.content(line);
        const QByteArrayView trimmed = trimBytes(content);
        if (trimmed.isEmpty() || trimmed.startsWith(';'))
            continue; // neither a header nor a key
        if (isAscii(trimmed)) {
            if (trimmed.startsWith('[')) {
                if (trimmed.contains(']'))
                    return std::nullopt; // the next section
                continue;
            }
            const qsizetype eq = trimmed.indexOf('=');
            if (eq <= 0)
                continue;
            const QByteArrayView name = trimBytes(trimmed.first(eq));
            if (sameName(name, wantedKey))
                return IniKeyLine{QString::fromLatin1(name),
                                  QString::fromLatin1(trimBytes(trimmed.sliced(eq + 1))), content};
            continue;
        }
        // '=' and '[' never hide inside a character of either encoding.
        if (!trimmed.startsWith('[') && !trimmed.contains('='))
            continue;
        const QString text = scanner.text(line);
        if (headerName(text))
            return std::nullopt;
        const auto kv = keyValue(text);
        if (kv && ini::syntax::sameName(kv->key, wantedKey))
            return IniKeyLine{kv->key.toString(), kv->value.toString(), content};
    }
    return std::nullopt;
}

bool iniLineAlreadyHolds(const QByteArray& fileBytes, const IniKeyLine& line, const QString& value)
{
    const QString text = ini::keyLineText(line.key, value);
    if (isAscii(text)) // the same bytes in both encodings
        return line.bytes.size() == text.size() &&
               std::equal(text.begin(), text.end(), line.bytes.begin(),
                          [](QChar c, char b) { return c.unicode() == static_cast<uchar>(b); });
    LineScanner scanner(fileBytes);
    return line.bytes == QByteArrayView(encodeText(text, scanner.encoding()));
}
