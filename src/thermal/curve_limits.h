#pragma once

#include "reports/curve_chart.h"

#include <vector>

class AppContext;

// The temperature limits of a station's pours as lines of its curve: the
// maximum temperature, and the rise limit above the placement temperature
// (the pour's own, or else the first core reading after placement).
std::vector<CurveLimitLine> thermalLimitLines(const AppContext& context, int station);
