#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string_view>

class AppContext;

// One stored reading as the temperature chart reads it: its row, its time
// (MyId) and the eight sensor texts, as UTF-8 views that are valid during
// the visit only.
struct CurveReading {
    qint64 rowid = 0;
    std::string_view myId;
    std::array<std::string_view, 8> t;
};

// Visits the readings of station `station` whose 接收日期 lies in from..to
// (inclusive), in the order the store finds them: the caller puts them in
// time order by val(MyId) and then rowid (the order they were stored in), so
// the store does not have to sort them first. False when the store cannot be
// read; `error` then says why.
bool visitCurveReadings(const AppContext& context, int station, const QDate& from,
                        const QDate& to, const std::function<void(const CurveReading&)>& visit,
                        QString* error = nullptr);

// The MyId of the first and of the last reading of a station that holds at
// least one usable temperature (a number not above 200, so neither a stored
// fault code nor a blank). Nothing when the station has no such reading or the
// store cannot be read.
struct UsableSpan {
    QString firstMyId;
    QString lastMyId;
};
std::optional<UsableSpan> usableReadingSpan(const AppContext& context, int station);

// The value of a text that is a whole decimal number (blanks around it
// allowed); nothing for anything else ("E1", "--", "", "12abc", "inf").
std::optional<double> wholeNumber(std::string_view text);
// True when `text` is a usable temperature: a whole decimal number not above
// 200. Stored codes 201 and 202, "E1", "---" and empty texts are not.
bool isUsableTemperature(std::string_view text);
