/*
 * Parses the leading decimal number of a text. The accepted characters are copied into a
 * std::string that is then handed to strtod, so the grammar is decided here and not by strtod.
 * Both overloads feed one template through a character accessor.
 */
#include "common/text_number.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

template <typename CharAt> double parseLeading(int length, CharAt at)
{
    int i = 0;
    while (i < length && (at(i) == ' ' || at(i) == '\t'))
        ++i;
    std::string buf;
    if (i < length && (at(i) == '+' || at(i) == '-'))
        buf += at(i++);
    int digits = 0;
    while (i < length && at(i) >= '0' && at(i) <= '9') {
        buf += at(i++);
        ++digits;
    }
    if (i < length && at(i) == '.') {
        buf += at(i++);
        while (i < length && at(i) >= '0' && at(i) <= '9') {
            buf += at(i++);
            ++digits;
        }
    }
    // A sign or a dot without any digits, such as "-" or ".", reads as 0.
    if (digits == 0)
        return 0.0;
    // An exponent is kept only if it has digits: "2e" reads 2, "2e3" reads 2000.
    if (i < length && (at(i) == 'e' || at(i) == 'E')) {
        int j = i + 1;
        std::string exp = "e";
        if (j < length && (at(j) == '+' || at(j) == '-'))
            exp += at(j++);
        int expDigits = 0;
        while (j < length && at(j) >= '0' && at(j) <= '9') {
            exp += at(j++);
            ++expDigits;
        }
        if (expDigits > 0)
            buf += exp;
    }
    const double v = std::strtod(buf.c_str(), nullptr);
    // Overflow such as "1e999" gives infinity, which is read as 0.
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

double leadingNumber(QStringView text)
{
    return parseLeading(static_cast<int>(text.size()), [&](int i) {
        const char16_t c = text[i].unicode();
        // A non-ASCII character maps to a byte that matches no rule, so parsing stops there.
        return c < 128 ? static_cast<char>(c) : '\x01';
    });
}

double leadingNumber(const char* utf8, int length)
{
    if (!utf8)
        return 0.0;
    return parseLeading(length, [&](int i) { return utf8[i]; });
}

int leadingInt(QStringView text)
{
    // For example, "2.5" rounds to 2 and "3.5" to 4. Values past the int range clamp to its
    // limits.
    const double v = std::nearbyint(leadingNumber(text)); // default rounding: half to even
    if (v >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
