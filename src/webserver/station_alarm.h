#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The temperature-difference alarm of a stored reading, judged as the program
// judges it on the site, against the threshold its account keeps here (the
// sites do not send theirs).

// A stored value that is a temperature in degrees (not "202", "E1", "---",
// empty, ...), by the program's own rule.
bool isUsableValue(const QString& value);

// Whole °C, the program's own range and default (the program's AlarmThreshold
// setting defaults to the same 25).
inline constexpr int kDefaultAlarmThreshold = 25;
inline constexpr int kMinAlarmThreshold = 0;
inline constexpr int kMaxAlarmThreshold = 99;

// A threshold as typed on the administration page: a whole number within the
// range, blanks around it allowed. Nothing for anything else.
std::optional<int> parseAlarmThreshold(const QString& text);

struct StationAlarm {
    // Highest minus lowest usable value, rounded as the program rounds it;
    // nothing when no sensor holds a usable temperature.
    std::optional<int> difference;
    // The program's alarm text ("4#和7#传感器温差=15>12℃"), empty when no alarm.
    QString text;
    bool alarm() const { return !text.isEmpty(); }
};

// Values as stored (t1..t8): fault marks ("E1", "201"), no-data codes ("202",
// "---"), empty values and anything else that is not a usable temperature
// take no part.
StationAlarm stationAlarm(const QStringList& values, int threshold);
