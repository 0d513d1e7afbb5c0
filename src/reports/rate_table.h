#pragma once

#include "storage/measurement_row.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class AppContext;

// The daily temperature change rate of one station: for each day after the
// start date up to the end date, how much the daily mean of each sensor rose
// or fell since the day before.

// The daily mean of one sensor: the mean of the day's readings from -50 to 150
// °C inclusive (stored codes 200-202 fall away), rounded to one decimal as
// shown; nothing when the day has no such reading.
using DailyMeans = std::array<std::optional<double>, 8>;

// The means of one day's rows.
DailyMeans dailyMeans(const std::vector<MeasurementRow>& rowsOfDay);

// The rates of a day from its means and those of the day before: the
// difference of the two shown means, or nothing when either is missing.
std::array<std::optional<double>, 8> dailyRates(const DailyMeans& day,
                                                const std::optional<DailyMeans>& before);

// One table line: the date, the station "00" and the eight rates, each right-
// aligned in five characters ("-----" when missing).
QString rateLine(const QDate& day, int station, const std::array<std::optional<double>, 8>& rates);

// The whole list: the header and one line per day from start + 1 to end.
// Days are read from the store's rows of those dates. A start not before the
// end lists only the header. `error` receives the store's message when it
// cannot be read (the lines read so far are returned).
QStringList rateTable(const AppContext& context, int station, const QDate& start, const QDate& end,
                      QString* error = nullptr);
