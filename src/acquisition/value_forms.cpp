#include "acquisition/value_forms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace value_forms {

namespace {

constexpr double kLargestNoiseFreeValue = 1e10;

// The value in hundredths, rounded half away from zero after removing binary noise.
long long roundedHundredths(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.12g", value * 100.0);
    return std::llround(std::strtod(buf, nullptr));
}

} // namespace

QString generalNumberText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(value, 'g', 15);
}

QString fixedText(double value, int integerDigits)
{
    // Beyond ten integer digits the hundredths no longer fit the noise removal
    // (or a 64-bit count): the exact decimal of the double, with two decimals.
    if (std::fabs(value) >= kLargestNoiseFreeValue) {
        QString text = QString::number(value, 'f', 2);
        const bool negative = text.startsWith(QLatin1Char('-'));
        if (negative)
            text.remove(0, 1);
        text = text.rightJustified(integerDigits + 3, QLatin1Char('0'));
        return negative ? QLatin1Char('-') + text : text;
    }
    const long long hundredths = roundedHundredths(value);
    const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
    QString text = QString::number(magnitude / 100).rightJustified(integerDigits, QLatin1Char('0'));
    text += QLatin1Char('.');
    text += QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
    if (hundredths < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString paddedInt(int value, int digits)
{
    const QString magnitude =
        QString::number(std::abs(value)).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + magnitude : magnitude;
}

} // namespace value_forms
