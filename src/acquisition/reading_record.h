#pragma once

#include "acquisition/reading_decoder.h"

#include <QDateTime>
#include <QString>

// The pure rules of recording a reading: the temperature-difference alarm, the
// stored forms of the values, the reading's MyId and its published record.

// The alarm text of a reading, or "" when there is no alarm. Sensors reading
// exactly "---" or "E1" count as faults; values containing "--" or an "E"/"e"
// take no part; an empty value reads as 0. Ties go to the later sensor; the
// difference is rounded to a whole number, halves to the even neighbour, in
// single precision. Alarm when fewer than seven faults and difference > threshold:
// "4#和7#传感器温差=15>12℃" followed by CR LF.
QString temperatureAlarmText(const Reading& reading, int threshold);

// The spread the alarm above judges, by the same rules: the sensors of the
// highest and of the lowest value (ties to the later sensor; warmest 0 when no
// sensor takes part), the rounded difference and the number of faults.
struct TemperatureSpread {
    int warmest = 0;
    int coldest = 1;
    float difference = 0;
    int faults = 0;
};
TemperatureSpread temperatureSpread(const Reading& reading);
// The alarm text of a spread already worked out.
QString temperatureAlarmText(const TemperatureSpread& spread, int threshold);

// The values as stored: every text containing "--" becomes "202" (no data).
Reading storedForms(const Reading& reading);

// The record handed to web publishing: "1", MyId (yyyymmddhhmmss), date, time, collector ID,
// station number and the eight stored values, joined by "|".
QString publishedRecord(const QDateTime& time, const QString& collectorId,
                        const QString& stationNumber, const Reading& stored);
