#pragma once

#include "reports/curve_chart.h"
#include "thermal/maturity.h"
#include "thermal/thermal_evaluator.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class AppContext;

// The maturity curves of a station's sensors, for the curve window.
enum class MaturityQuantity {
    TemperatureTimeFactor, // Nurse-Saul M, °C·h
    EquivalentAge,         // hours at 20 °C
};

// One stored reading of a station: its time (seconds as myIdSeconds counts
// them) and its eight values.
struct TimedReading {
    qint64 seconds = 0;
    SensorValues values;
};

// Per sensor 1..8 the runs of (seconds, value): each sensor accumulates from
// its first usable reading on, one point per reading at or after `shownFrom`;
// an interval longer than the bridging limit adds nothing and ends the run, so
// the curve shows a break there instead of a line across it. Readings in time
// order.
using MaturityRuns = std::array<std::vector<std::vector<std::pair<qint64, double>>>, 8>;
MaturityRuns maturityRuns(const std::vector<TimedReading>& readings, const MaturityParameters& p,
                          MaturityQuantity quantity, qint64 shownFrom);

// Where the maturity of a station is counted from and with which parameters:
// the placement of its pour (the first pour that holds it), else the pour
// time of the station itself; without either, from the first day drawn.
struct MaturityOrigin {
    std::optional<QDateTime> placedAt;
    MaturityParameters parameters;
    QString pour; // the pour's name; empty when it is the station's own time
};
MaturityOrigin maturityOrigin(const AppContext& context, int station);

// The series of a drawn chart: the origin's readings up to the chart's last
// day, its points from the chart's first day (or the origin, when later).
CurveSeries maturitySeries(const AppContext& context, const CurveGeometry& geometry,
                           MaturityQuantity quantity);

// The two quantities as the curve window offers them.
std::vector<CurveQuantity> maturityCurveQuantities();
