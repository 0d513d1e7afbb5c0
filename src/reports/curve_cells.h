#pragma once

#include "reports/curve_geometry.h"
#include "storage/curve_readings.h"

#include <limits>
#include <vector>

// The chart's half-hour table: 48 cells a day for each of the eight sensors,
// every cell "empty" (200) until a reading falls into it. A cell covers the
// half hour that ends at its right edge: a reading at 00:15 or 00:30 of the
// first day is cell 1, one at 00:31 cell 2.
class CurveCells {
public:
    static constexpr int kEmpty = 200;

    explicit CurveCells(const CurveGeometry& geometry);

    // Takes one stored reading in, in any order: the table ends as if the
    // readings had come in time order (val(MyId), then rowid) and a later one
    // in the same cell had overwritten an earlier one. A reading before the
    // first half hour or after the last one is not stored; a sensor switched
    // off in the mask stores 200; a text that is not a number leaves the cell
    // to the readings before it.
    void take(const CurveReading& reading);

    int cellCount() const { return cellCount_; }
    // The value of cell 1..cellCount of sensor 1..8.
    int value(int sensor, int cell) const;
    bool hasReadings() const { return readings_ > 0; }
    int readingCount() const { return readings_; }
    // The cell of the latest reading (0 before the first half hour), kept
    // within 0..cellCount.
    int lastCell() const { return lastCell_; }

    // The values to draw for one sensor, cells 1..cellCount: an empty cell or
    // a fault code (200, 201, 202) takes the value of the cell before it, the
    // first cell 0.
    std::vector<int> drawnValues(int sensor) const;

    // The cell of a reading's MyId: whole minutes from the first day's
    // midnight (seconds ignored), in half hours rounded up. Nothing for a
    // MyId that is not a time.
    static std::optional<int> cellOf(std::string_view myId, const QDate& startDate);

private:
    // Time order of the readings: val(MyId), then the order they were stored in.
    struct Order {
        double time = -std::numeric_limits<double>::infinity();
        qint64 rowid = std::numeric_limits<qint64>::min();
        bool operator<(const Order& other) const
        {
            return time < other.time || (time == other.time && rowid < other.rowid);
        }
    };

    QDate start_;
    int cellCount_;
    QString mask_;
    std::vector<int> values_;
    std::vector<Order> setBy_; // the reading each cell's value came from
    Order latest_;
    int readings_ = 0;
    int lastCell_ = 0;
};
