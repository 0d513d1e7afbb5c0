#pragma once

#include "storage/measurement_row.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class AppContext;

// The readings a report lists: one station (in time order) or every station
// (by station, then time), for the days from..to inclusive. The store file is
// opened read-only for each call and closed again.
class ReportQuery {
public:
    // `station` 999 means every station.
    static constexpr int kAllStations = 999;

    ReportQuery(const AppContext& context, int station, const QDate& from, const QDate& to);

    bool allStations() const { return station_ == kAllStations; }
    // Number of rows; nothing when the store cannot be read (see lastError()).
    std::optional<qint64> count() const;
    // Every row in report order; `visit` returns false to stop early. False
    // when the store cannot be read. The rows are read one station at a time
    // and the store is not locked while `visit` runs, so readings can be
    // stored meanwhile (a patrol that runs while an export shows progress).
    bool visit(const std::function<bool(const MeasurementRow&)>& visit) const;
    QString lastError() const { return lastError_; }

private:
    QString where() const;

    QString path_;
    int station_;
    QString from_;
    QString to_;
    mutable QString lastError_;
};

// The readings of one station on each day, for the daily means: every row of
// the days from..to inclusive, in time order.
bool visitStationDays(const AppContext& context, int station, const QDate& from, const QDate& to,
                      const std::function<void(const MeasurementRow&)>& visit, QString* error);
