/*
 * Decodes the 22-value collector reply into eight sensor value texts, chosen by the layout byte.
 * Three separate passes then act on that Reading: additive corrections, substitution of one sensor
 * by another plus an offset and a random draw, and blanking of switched-off sensors. The
 * comma-separated settings are split by commaFields.
 */
#include "acquisition/reading_decoder.h"

#include "acquisition/value_forms.h"
#include "common/text_number.h"

#include <cmath>
#include <optional>

using namespace value_forms;

namespace {

constexpr int kLayoutByte = 21;
constexpr int kLayoutDecimal = 250;
constexpr int kLayoutOffset55 = 55;
constexpr int kLayoutIntegers = 0;
const QString kFaultIntegerPart = QStringLiteral("201");

// Sensor 1..8 maps to integer bytes b5..b12 and fraction bytes b13..b20.
int integerByte(const ReplyValues& b, int sensor)
{
    return b[4 + sensor];
} // sensor 1..8
int fractionByte(const ReplyValues& b, int sensor)
{
    return b[12 + sensor];
}

// Integer part text of the decimal and integer layouts.
QString integerPartText(int v)
{
    // Values 181..199 encode negatives (185 becomes -15), and 0..129 are written with three digits
    // (42 becomes "042"). Everything else becomes the fault part.
    if (v >= 181 && v <= 199)
        return paddedInt(v - 200, 2);
    if (v >= 0 && v <= 129)
        return paddedInt(v, 3);
    return kFaultIntegerPart; // 201 and every value outside the two ranges
}

QString fractionPartText(int f)
{
    // Fractions above 100 read as 00 and exactly 100 as 99. So integer 42 with fraction 5 gives
    // "042.05", the number 42.05.
    if (f > 100)
        return QStringLiteral("00");
    if (f == 100)
        return QStringLiteral("99");
    return paddedInt(f, 2);
}

QString decimalValueText(const QString& integerPart, const QString& fractionPart)
{
    if (integerPart == kFaultIntegerPart)
        return faultMark();
    return generalNumberText(leadingNumber(QString(integerPart + QLatin1Char('.') + fractionPart)));
}

QString offset55ValueText(int v, int f)
{
    if (v > 208)
        return faultMark();
    // The bytes are joined as text (80 and 25 give 80.25), and 55 is then subtracted, giving
    // 25.25.
    const double raw =
        leadingNumber(QString(QString::number(v) + QLatin1Char('.') + QString::number(f)));
    return fixedText(raw - 55.0, 3);
}

std::optional<QStringList> commaFields(const QString& setting)
{
    // A single value without a comma is not treated as a one-field list, so such a setting has no
    // effect.
    if (!setting.contains(QLatin1Char(',')))
        return std::nullopt;
    return setting.split(QLatin1Char(','));
}

} // namespace

QString replyCollectorId(const ReplyValues& b)
{
    return paddedInt(b[3], 2) + paddedInt(b[4], 2);
}

QString replyDiagnosticText(const ReplyValues& b)
{
    QString text;
    for (std::size_t k = 0; k < b.size(); ++k)
        text +=
            QString::number(k) + QLatin1Char(',') + QString::number(b[k]) + QStringLiteral("\r\n");
    text += QString::fromUtf8("整理后：");
    for (std::uint8_t v : b)
        text += QString::number(v) + QLatin1Char(',');
    return text;
}

Reading decodeReading(const ReplyValues& b)
{
    Reading reading;
    switch (b[kLayoutByte]) {
    case kLayoutDecimal:
        for (int s = 1; s <= 8; ++s)
            reading[s - 1] = decimalValueText(integerPartText(integerByte(b, s)),
                                              fractionPartText(fractionByte(b, s)));
        break;
    case kLayoutOffset55:
        for (int s = 1; s <= 8; ++s)
            reading[s - 1] = offset55ValueText(integerByte(b, s), fractionByte(b, s));
        break;
    case kLayoutIntegers:
        // Integer-only collectors mark their replies with 250 in the first three fraction bytes.
        if (fractionByte(b, 1) == 250 && fractionByte(b, 2) == 250 && fractionByte(b, 3) == 250) {
            for (int s = 1; s <= 8; ++s)
                reading[s - 1] =
                    decimalValueText(integerPartText(integerByte(b, s)), QStringLiteral("00"));
        }
        // Without the marker the reading stays eight empty texts, as for an unknown layout.
        break;
    default:
        break; // unknown layout: eight empty texts
    }
    return reading;
}

void applyCorrections(Reading& reading, const QString& adjust)
{
    const auto fields = commaFields(adjust);
    if (!fields)
        return;
    // Fields beyond the eighth are ignored, and sensors past the last field stay uncorrected.
    // "25.3" with field "-0.5" becomes 24.8 before formatting.
    const int count = std::min<int>(fields->size(), static_cast<int>(reading.size()));
    for (int k = 0; k < count; ++k) {
        QString& value = reading[k];
        if (value.contains(QLatin1Char('E')))
            continue;
        value = fixedText(leadingNumber(value) + leadingNumber(fields->at(k)), 2);
    }
}

void applySubstitutions(Reading& reading, const SubstitutionSettings& settings,
                        SubstitutionOffsets& offsets)
{
    const auto to = commaFields(settings.to);
    const auto val = commaFields(settings.val);
    const auto isUsed = commaFields(settings.isUsed);
    // Without a comma-separated isUsed list no sensor is substituted, whatever the other two
    // settings hold.
    if (!isUsed)
        return;
    const int count = std::min<int>(isUsed->size(), static_cast<int>(reading.size()));
    for (int k = 0; k < count; ++k) {
        if (leadingNumber(isUsed->at(k)) != 1.0)
            continue;
        if (!to || !val || k >= to->size() || k >= val->size())
            continue; // incomplete settings: this sensor keeps its own value
        const double sourceNumber = leadingNumber(to->at(k));
        // The source must be a whole number 1..8, so 0, 9 or 2.5 are skipped.
        if (sourceNumber != std::floor(sourceNumber) || sourceNumber < 1 || sourceNumber > 8)
            continue; // names no sensor 1..8
        const QString& source = reading[static_cast<int>(sourceNumber) - 1];
        if (source.contains(QLatin1Char('E'))) {
            reading[k] = source;
            continue;
        }
        // For example, source 20.000, offset 0.5 and a draw of 0.2 give 20.7.
        const double sum = leadingNumber(source) + leadingNumber(val->at(k)) + offsets.draw();
        reading[k] = fixedText(sum, sum >= 0 ? 3 : 2);
    }
}

void applySensorFlags(Reading& reading, const QString& sensorFlags)
{
    const QString flags = sensorFlags.trimmed();
    for (int k = 0; k < static_cast<int>(reading.size()); ++k) {
        // A flag counts as on only when the k-th character of the trimmed text is 1..9. With flags
        // "1101", sensors 1#, 2# and 4# are kept and the rest are blanked.
        const bool inUse =
            k < flags.size() && flags[k] >= QLatin1Char('1') && flags[k] <= QLatin1Char('9');
        if (!inUse)
            reading[k] = sensorOffMark();
    }
}
