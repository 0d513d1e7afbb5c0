/*
 * Converts file bytes to and from text in UTF-8 or GBK. The encoding of raw bytes is guessed by a
 * strict UTF-8 check, and anything that fails the check is read as GBK. The non-UTF-8 side always
 * goes through iconv with GB18030, which also decodes GBK bytes.
 */
#include "common/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace {

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int extra;
        // The lead byte sets how many continuation bytes (10xxxxxx) must follow. The two-byte
        // leads 0xC0 and 0xC1 are refused, as are four-byte leads above 0xF4.
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // A sequence cut off at the end counts as invalid, so a truncated last character makes the
        // whole input GBK.
        for (int k = 1; k <= extra; ++k)
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

QByteArray convert(const char* to, const char* from, const QByteArray& in)
{
    iconv_t cd = iconv_open(to, from);
    // If iconv_open fails, the result is an empty array.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Four output bytes per input byte, plus slack, covers the growth from GB18030 to UTF-8.
    std::vector<char> out(static_cast<size_t>(in.size()) * 4 + 16);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            // EINVAL is an incomplete sequence at the end of the input. It is handled like an
            // unknown byte: one byte is skipped and one '?' is written.
            if (errno == EILSEQ || errno == EINVAL) {
                // Keep going past a byte the code page does not know.
                ++inPtr;
                --inLeft;
                if (outLeft > 0) {
                    *outPtr++ = '?';
                    --outLeft;
                }
                continue;
            }
            // Any other error stops the conversion and keeps the part already converted.
            break;
        }
    }
    iconv_close(cd);
    // Only the written part of the buffer is returned: its size minus the space left.
    return QByteArray(out.data(), static_cast<qsizetype>(out.size() - outLeft));
}

} // namespace

TextEncoding detectEncoding(const QByteArray& bytes)
{
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gbk;
}

QString decodeText(const QByteArray& bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes);
    return QString::fromUtf8(convert("UTF-8", "GB18030", bytes));
}

QByteArray encodeText(const QString& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return text.toUtf8();
    return convert("GB18030", "UTF-8", text.toUtf8());
}

QString decodeAuto(const QByteArray& bytes, TextEncoding* detected)
{
    const TextEncoding e = detectEncoding(bytes);
    if (detected)
        *detected = e;
    return decodeText(bytes, e);
}
