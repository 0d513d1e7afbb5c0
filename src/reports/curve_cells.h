#pragma once

#include "reports/curve_geometry.h"
#include "storage/curve_readings.h"

#include <vector>

// The chart's half-hour table: 48 cells a day for each of the eight sensors,
// every cell "empty" (200) until a reading falls into it. A cell covers the
// half hour that ends at its right edge: a reading at 00:15 or 00:30 of the
// first day is cell 1, one at 00:31 cell 2.
class CurveCells {
public:
    static constexpr int kEmpty = 200;

    explicit CurveCells(const CurveGeometry& geometry);

    // Takes one stored reading in (readings come in time order; a later one
    // in the same cell overwrites). A reading before the first half hour or
    // after the last one is not stored; a sensor switched off in the mask
    // stores 200; a text that is not a number leaves the cell as it was.
    void take(const CurveReading& reading);

    int cellCount() const { return cellCount_; }
    // The value of cell 1..cellCount of sensor 1..8.
    int value(int sensor, int cell) const;
    bool hasReadings() const { return readings_ > 0; }
    int readingCount() const { return readings_; }
    // The cell of the last reading taken in (0 before the first half hour),
    // kept within 0..cellCount.
    int lastCell() const { return lastCell_; }

    // The values to draw for one sensor, cells 1..cellCount: an empty cell or
    // a fault code (200, 201, 202) takes the value of the cell before it, the
    // first cell 0.
    std::vector<int> drawnValues(int sensor) const;

    // The cell of a reading's MyId: whole minutes from the first day's
    // midnight (seconds ignored), in half hours rounded up. Nothing for a
    // MyId that is not a time.
    static std::optional<int> cellOf(const QString& myId, const QDate& startDate);

private:
    QDate start_;
    int cellCount_;
    QString mask_;
    std::vector<int> values_;
    int readings_ = 0;
    int lastCell_ = 0;
};
