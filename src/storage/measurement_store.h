#pragma once

#include "storage/measurement_row.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

class AppContext;

// The measurement store "砼温记录2K.mdb": the table 测量数据 with one row per
// reading. Every operation opens the file, works and closes it again, so the
// object itself holds nothing but the path and the last error.
//
// Station numbers compare by val(站点编号), time order is val(MyId), date ranges
// compare the text of 接收日期 (yyyy-mm-dd) and are inclusive.
class MeasurementStore {
public:
    explicit MeasurementStore(const AppContext& context);

    QString path() const { return path_; }
    // The engine's message for the last operation that failed.
    QString lastError() const { return lastError_; }

    // Appends one reading (open, insert, close). A failed insert is reported
    // and the reading is lost.
    bool insert(const MeasurementRow& row);
    // Appends many readings in one transaction: all or none.
    bool insert(const std::vector<MeasurementRow>& rows);

    // Station n, every row in time order.
    std::vector<MeasurementRow> stationRows(int station) const;
    // Station n, dates from..to inclusive, in time order.
    std::vector<MeasurementRow> stationRowsBetween(int station, const QDate& from,
                                                   const QDate& to) const;
    // All stations, dates from..to inclusive, by station then time.
    std::vector<MeasurementRow> allStationsBetween(const QDate& from, const QDate& to) const;
    // Station n on one day, in time order.
    std::vector<MeasurementRow> stationRowsOn(int station, const QDate& day) const;
    // Every row in time order.
    std::vector<MeasurementRow> allRows() const;
    // Every row in time order, one at a time; `visit` returns false to stop.
    bool visitAllRows(const std::function<bool(const MeasurementRow&)>& visit) const;
    // Number of rows (all stations); 0 when the file cannot be read (see lastError()).
    qint64 rowCount() const;

    // Deletes every reading of station n.
    bool deleteStation(int station);
    // Deletes every reading.
    bool deleteAll();

    // Appends every row of the table 测量数据 of the database file `backupPath`
    // to this store (rows already held are appended again). Returns the error
    // text, empty on success. On failure (missing file, not a database, no
    // table 测量数据, ...) this store is unchanged.
    QString mergeFromBackup(const QString& backupPath);
    // True when `path` is a database with a table named 测量数据 (names trimmed).
    static bool holdsMeasurementTable(const QString& path);

    // The repair pass: 接收日期 and 接收时间 rebuilt from MyId, rows whose MyId
    // gives no valid date and time deleted, "E1" -> "201" and "---" -> "202" in
    // t1..t8. Each step runs on its own; a failing step does not stop the
    // others (the last failure is kept in lastError()). Only rows that the pass
    // would change are visited, so a repaired store is checked in no time.
    bool dataRepair();

private:
    std::vector<MeasurementRow> select(const QString& where, const QVariantList& params) const;
    bool visit(const QString& where, const QVariantList& params,
               const std::function<bool(const MeasurementRow&)>& visitor) const;

    QString path_;
    mutable QString lastError_;
};
