#include "acquisition/reading_record.h"

#include "common/text_number.h"
#include "storage/measurement_row.h"

#include <cmath>

QString temperatureAlarmText(const Reading& reading, int threshold)
{
    float highest = -55.0f;
    float lowest = 155.0f;
    int warmest = 0; // none
    int coldest = 1;
    int faults = 0;
    for (int sensor = 1; sensor <= 8; ++sensor) {
        const QString& text = reading[sensor - 1];
        if (text == QLatin1String("---") || text == QLatin1String("E1")) {
            ++faults;
            continue;
        }
        if (text.contains(QLatin1String("--")) ||
            text.contains(QLatin1Char('E'), Qt::CaseInsensitive))
            continue;
        const float v = static_cast<float>(leadingNumber(text));
        if (v >= highest) {
            highest = v;
            warmest = sensor;
        }
        if (v <= lowest) {
            lowest = v;
            coldest = sensor;
        }
    }
    const float difference = std::nearbyint(std::fabs(highest - lowest)); // halves to even
    if (faults >= 7 || warmest == 0 || !(difference > static_cast<float>(threshold)))
        return {};
    return QString::number(warmest) + QString::fromUtf8("#和") + QString::number(coldest) +
           QString::fromUtf8("#传感器温差=") + QString::number(static_cast<long long>(difference)) +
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
