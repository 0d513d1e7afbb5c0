#pragma once

#include "reports/sheet_model.h"
#include "thermal/thermal_evaluator.h"

#include <QDateTime>
#include <QString>

#include <memory>

class AppContext;

// The pours of the settings store evaluated over the whole measurement store.
// Nothing when the store cannot be read (`error` says why).
std::unique_ptr<ThermalEvaluator> evaluateHistory(const AppContext& context,
                                                  QString* error = nullptr);

// The "温控评估" sheet of pour `pour`: a heading, one row per station (peak
// and its time, largest core-surface difference, cooling rate and surface-air
// difference, maturity, equivalent age and estimated strength, gaps), then
// every breach with its time range, then every stuck or jumping sensor of its
// stations with its time range.
Sheet assessmentSheet(const ThermalEvaluator& evaluator, int pour, const QDateTime& madeAt);
// The range of the sheet that is printed.
CellRange assessmentRange(const Sheet& sheet);
