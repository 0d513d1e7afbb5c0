#pragma once

#include "thermal/thermal_evaluator.h"

#include <QImage>
#include <QSize>

// The maturity curves of a pour: the core's temperature-time factor of every
// station over time, one colour a station, with both scales and the station
// numbers as the legend. An empty picture for an unknown pour.
QImage maturityChart(const ThermalEvaluator& evaluator, int pour, const QSize& size);
