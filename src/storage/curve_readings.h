#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class AppContext;

// The stored readings of one station as the temperature chart reads them: the
// time (MyId) and the eight sensor texts, nothing else.
struct CurveReading {
    QString myId;
    std::array<QString, 8> t;
};

// Visits the readings of station `station` whose 接收日期 lies in from..to
// (inclusive), ordered by val(MyId) (readings of one second in the order they
// were stored). False when the store cannot be read; `error` then says why.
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

// True when `text` is a usable temperature: a whole decimal number (blanks
// around it allowed, nothing else) not above 200. Stored codes 201 and 202,
// "E1", "---" and empty texts are not.
bool isUsableTemperature(QStringView text);
// The value of a text that is a whole decimal number (blanks around it
// allowed); nothing for anything else ("E1", "--", "", "12abc").
std::optional<double> wholeNumber(QStringView text);
