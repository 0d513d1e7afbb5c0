/*
 * Encodes a collector temperature into an integer byte and a fraction byte for layouts 250, 55 and
 * 0 and for backup records. It also decodes such bytes back into the value texts the PC shows.
 * encodeSensor picks the layout's marks or number coding. decodeReadingTexts reads a 22-byte reply
 * whose last byte is the layout, with integer bytes at 5..12 and fraction bytes at 13..20. The
 * text helpers parse through leadingNumber and format with the two number writers at the end.
 */
#include "device/simulator/reading_encoding.h"

#include "common/text_number.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint8_t FaultMark = 201;       // layouts 250 and 0
constexpr std::uint8_t OffMark = 200;         // layouts 250 and 0
constexpr std::uint8_t OffsetFaultMark = 255; // layout 55 and backup records
constexpr std::uint8_t OffsetOffMark = 254;
constexpr std::uint8_t IntegerOnlyFraction = 250;
constexpr int Offset = 55;
constexpr int MaxOffsetInteger = 208;

// Whole degrees and hundredths in the integer/fraction coding of layout 250.
SensorBytes encodeHundredths(long hundredths)
{
    // Clamps to -19.99..129.99 °C, and -0.99..-0.01 becomes 0 because there is no negative zero
    // whole part; e.g. -550 hundredths gives 200 - 5 = 195 with fraction 50.
    hundredths = std::clamp(hundredths, -1999L, 12999L);
    if (hundredths < 0 && hundredths > -100)
        hundredths = 0;
    if (hundredths >= 0)
        return {static_cast<std::uint8_t>(hundredths / 100),
                static_cast<std::uint8_t>(hundredths % 100)};
    const long magnitude = -hundredths;
    return {static_cast<std::uint8_t>(200 - magnitude / 100),
            static_cast<std::uint8_t>(magnitude % 100)};
}

SensorBytes encodeOffsetTenths(double celsius)
{
    // Example: 23.46 °C gives 78.46 * 10 = 784.6, rounded to 785, so bytes 78 and 5. The clamp to
    // 0..2089 limits the range to -55.0..153.9 °C.
    long tenths = std::lround((celsius + Offset) * 10.0);
    tenths = std::clamp(tenths, 0L, MaxOffsetInteger * 10L + 9);
    return {static_cast<std::uint8_t>(tenths / 10), static_cast<std::uint8_t>(tenths % 10)};
}

// Integer part text of layouts 250 and 0; "201" for every value that is no temperature.
QString integerPartText(int v)
{
    // 181..199 are negative whole degrees, written with a minus and two digits, e.g. 195 gives
    // "-05".
    if (v >= 181 && v <= 199) {
        const int n = v - 200;
        return QStringLiteral("-%1").arg(-n, 2, 10, QLatin1Char('0'));
    }
    // Zero-padded to three digits, e.g. 23 gives "023"; all other bytes, the marks included,
    // become "201".
    if (v >= 0 && v <= 129)
        return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
    return QStringLiteral("201");
}

QString fractionText(int f)
{
    // A fraction above 100 reads as 00 and exactly 100 as 99; 0..99 is written with two digits.
    if (f > 100)
        return QStringLiteral("00");
    if (f == 100)
        return QStringLiteral("99");
    return QStringLiteral("%1").arg(f, 2, 10, QLatin1Char('0'));
}

QString layout250Text(int v, int f)
{
    const QString whole = integerPartText(v);
    if (whole == QLatin1String("201"))
        return QStringLiteral("E1");
    // Example: bytes 23 and 50 give "023.50", parsed as 23.5 and written "23.5".
    return generalNumberText(leadingNumber(QString(whole + QLatin1Char('.') + fractionText(f))));
}

QString layout55Text(int v, int f)
{
    if (v > MaxOffsetInteger)
        return QStringLiteral("E1");
    const QString text = QString::number(v) + QLatin1Char('.') + QString::number(f);
    // The bytes are joined as text, so 78 and 5 read as 78.5; subtracting 55 gives 23.5, written
    // "023.50".
    return threeDigitTwoDecimalText(leadingNumber(text) - Offset);
}

QString layout0Text(int v)
{
    const QString whole = integerPartText(v);
    if (whole == QLatin1String("201"))
        return QStringLiteral("E1");
    return generalNumberText(leadingNumber(QString(whole + QStringLiteral(".00"))));
}

} // namespace

SensorBytes encodeSensor(int layout, double celsius, SensorState state)
{
    if (layout == 55) {
        if (state == SensorState::Faulty)
            return {OffsetFaultMark, 0};
        if (state == SensorState::SwitchedOff)
            return {OffsetOffMark, 0};
        return encodeOffsetTenths(celsius);
    }
    // All layouts other than 55 share the marks 201 and 200 with fraction 0.
    SensorBytes b;
    if (state == SensorState::Faulty)
        b = {FaultMark, 0};
    else if (state == SensorState::SwitchedOff)
        b = {OffMark, 0};
    else if (layout == 0)
        b = encodeHundredths(std::lround(celsius) * 100);
    else
        b = encodeHundredths(std::lround(celsius * 100.0));
    // This also applies to marks, so a faulty sensor in layout 0 sends 201, 250; rounding to whole
    // degrees above leaves a fraction of 0 before it is overwritten.
    if (layout == 0)
        b.fraction = IntegerOnlyFraction;
    return b;
}

SensorBytes encodeBackupSensor(double celsius, SensorState state)
{
    return encodeSensor(55, celsius, state);
}

std::array<QString, 8> decodeReadingTexts(const std::array<std::uint8_t, 22>& reply)
{
    std::array<QString, 8> texts;
    const int layout = reply[21];
    // Layout 0 is decoded only when the fraction bytes of the first three sensors all hold 250;
    // otherwise its texts stay empty, as for an unknown layout.
    const bool integerOnly = reply[13] == IntegerOnlyFraction && reply[14] == IntegerOnlyFraction &&
                             reply[15] == IntegerOnlyFraction;
    for (int k = 0; k < 8; ++k) {
        const int v = reply[5 + k];
        const int f = reply[13 + k];
        if (layout == 250)
            texts[k] = layout250Text(v, f);
        else if (layout == 55)
            texts[k] = layout55Text(v, f);
        else if (layout == 0 && integerOnly)
            texts[k] = layout0Text(v);
    }
    return texts;
}

QString decodeBackupText(std::uint8_t integer, std::uint8_t fraction)
{
    // Anything above 208 covers both marks, 254 and 255.
    if (integer > MaxOffsetInteger)
        return QStringLiteral("E1");
    const QString text =
        QString::number(int(integer) - Offset) + QLatin1Char('.') + QString::number(fraction);
    return threeDigitTwoDecimalText(leadingNumber(text));
}

QString generalNumberText(double value)
{
    // Zero, including -0.0, returns "0" directly.
    if (value == 0.0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString threeDigitTwoDecimalText(double value)
{
    // Rounds the magnitude to hundredths and pads to six characters, e.g. -24.5 gives "024.50",
    // then "-024.50"; a negative value that rounds to 0 gets no sign.
    const double rounded = std::round(std::fabs(value) * 100.0) / 100.0;
    const QString digits = QStringLiteral("%1").arg(rounded, 6, 'f', 2, QLatin1Char('0'));
    return (value < 0 && rounded != 0.0) ? QLatin1Char('-') + digits : digits;
}
