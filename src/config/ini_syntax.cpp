#include "config/ini_syntax.h"

#include <QByteArray>

#include <algorithm>

namespace ini::syntax {

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Without copying the bytes.
TextEncoding detect(QByteArrayView bytes)
{
    return detectEncoding(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

} // namespace

QStringView trimView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(text[end - 1].unicode()))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<QStringView> headerName(QStringView text)
{
    const QStringView t = trimView(text);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimView(t.mid(1, close - 1));
}

std::optional<KeyValue> keyValue(QStringView text)
{
    const QStringView t = trimView(text);
    if (t.startsWith(u';') || t.startsWith(u'['))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    const KeyValue kv{trimView(t.left(eq)), trimView(t.mid(eq + 1))};
    if (kv.key.isEmpty())
        return std::nullopt;
    return kv;
}

namespace {

// Chinese text in UTF-8 is made of three-byte characters. Bytes that are valid
// UTF-8 but hold only two-byte characters (Latin, Greek, Cyrillic ...) are far
// more often GBK characters that happen to look like UTF-8 (站 D5 BE, 陆 C2 BD),
// so only a three- or four-byte character is evidence of UTF-8.
enum class Evidence { None, Utf8, Gbk };

Evidence evidenceOf(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return Evidence::None;
    if (detect(bytes) != TextEncoding::Utf8)
        return Evidence::Gbk;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0xE0)
            return Evidence::Utf8;
    }
    return Evidence::None;
}

} // namespace

TextEncoding fileEncoding(QByteArrayView body)
{
    switch (evidenceOf(body)) {
    case Evidence::Utf8:
        return TextEncoding::Utf8;
    case Evidence::None:
        // Plain ASCII reads the same either way; otherwise only two-byte
        // characters, which a Chinese settings file holds as GBK.
        return isAscii(body) ? TextEncoding::Utf8 : TextEncoding::Gbk;
    case Evidence::Gbk:
        break;
    }
    int utf8Lines = 0;
    int otherLines = 0;
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype stop = body.indexOf('\n', start);
        if (stop < 0)
            stop = body.size();
        // A CR before the LF is ASCII and changes neither test.
        const Evidence line = evidenceOf(body.sliced(start, stop - start));
        if (line == Evidence::Utf8)
            ++utf8Lines;
        else if (line == Evidence::Gbk)
            ++otherLines;
        start = stop + 1;
    }
    return utf8Lines > otherLines ? TextEncoding::Utf8 : TextEncoding::Gbk;
}

} // namespace ini::syntax
