#include "webserver/station_alarm.h"

#include <algorithm>

#include "acquisition/reading_record.h"
#include "storage/curve_readings.h"

std::optional<int> parseAlarmThreshold(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 3)
        return std::nullopt;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int value = t.toInt();
    if (value < kMinAlarmThreshold || value > kMaxAlarmThreshold)
        return std::nullopt;
    return value;
}

bool isUsableValue(const QString& value)
{
    const QByteArray bytes = value.toLatin1();
    return isUsableTemperature(std::string_view(bytes.constData(), size_t(bytes.size())));
}

StationAlarm stationAlarm(const QStringList& values, int threshold)
{
    // The program sees a reading before it is stored: a value that is not a
    // usable temperature is handed to its rule as "no value" ("---"), so that
    // stored codes such as "202" and empty values never count as degrees.
    Reading reading;
    for (int k = 0; k < 8; ++k) {
        reading[size_t(k)] = isUsableValue(values.value(k)) ? values.value(k).trimmed()
                                 : QStringLiteral("---");
    }
    StationAlarm out;
    const TemperatureSpread spread = temperatureSpread(reading);
    // Capped: absurd values from a sensor gone wild do not overflow the count.
    if (spread.warmest != 0)
        out.difference = int(std::min(spread.difference, 9999.0f));
    out.text = temperatureAlarmText(spread, threshold).trimmed();
    return out;
}
