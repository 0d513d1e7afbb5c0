/*
 * Derives the alarm, stored and published forms of one eight-value reading. temperatureSpread
 * scans the sensor texts once, and the text overload of temperatureAlarmText builds its alarm from
 * that spread. storedForms prepares the values for the measurement store, and publishedRecord
 * joins them behind the reading's time and identity for the web.
 */
#include "acquisition/reading_record.h"

#include "common/text_number.h"
#include "storage/measurement_row.h"

#include <cmath>

TemperatureSpread temperatureSpread(const Reading& reading)
{
    TemperatureSpread spread;
    float highest = -55.0f;
    float lowest = 155.0f;
    // Sensors are counted 1..8 so warmest and coldest are the numbers shown in the alarm text; the
    // reading itself is indexed from 0.
    for (int sensor = 1; sensor <= 8; ++sensor) {
        const QString& text = reading[sensor - 1];
        // The exact fault marks are tested first, because "---" would also match the looser "--"
        // test below and be skipped without being counted.
        if (text == QLatin1String("---") || text == QLatin1String("E1")) {
            ++spread.faults;
            continue;
        }
        if (text.contains(QLatin1String("--")) ||
            text.contains(QLatin1Char('E'), Qt::CaseInsensitive))
            continue;
        const float v = static_cast<float>(leadingNumber(text));
        // Ties use >= and <=, so they go to the later sensor: 30 at sensors 2 and 5 makes sensor 5
        // the warmest.
        if (v >= highest) {
            highest = v;
            spread.warmest = sensor;
        }
        if (v <= lowest) {
            lowest = v;
            spread.coldest = sensor;
        }
    }
    // Rounding follows the current rounding mode: highest 27.5 and lowest 15 give 12.5, which
    // becomes 12, while 13.5 becomes 14.
    spread.difference = std::nearbyint(std::fabs(highest - lowest)); // halves to even
    return spread;
}

QString temperatureAlarmText(const Reading& reading, int threshold)
{
    return temperatureAlarmText(temperatureSpread(reading), threshold);
}

QString temperatureAlarmText(const TemperatureSpread& s, int threshold)
{
    // Threshold 12 with difference 12 gives no alarm and 13 gives one; the negated comparison also
    // yields no alarm for a NaN difference.
    if (s.faults >= 7 || s.warmest == 0 || !(s.difference > static_cast<float>(threshold)))
        return {};
    return QString::number(s.warmest) + QString::fromUtf8("#和") + QString::number(s.coldest) +
           QString::fromUtf8("#传感器温差=") + QString::number(static_cast<long long>(s.difference)) +
           QLatin1Char('>') + QString::number(threshold) + QString::fromUtf8("℃\r\n");
}

Reading storedForms(const Reading& reading)
{
    Reading stored = reading;
    for (QString& value : stored) {
        if (value.contains(QLatin1String("--")))
            value = kErrorCode202;
    }
    return stored;
}

QString publishedRecord(const QDateTime& time, const QString& collectorId,
                        const QString& stationNumber, const Reading& stored)
{
    QStringList fields{QStringLiteral("1"),     myIdOf(time), storedDate(time.date()),
                       storedTime(time.time()), collectorId,  stationNumber};
    for (const QString& value : stored)
        fields << value;
    return fields.join(QLatin1Char('|'));
}
