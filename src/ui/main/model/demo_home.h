#pragma once

#include "common/app_context.h"

#include <QString>

#include <vector>

// A ProgramFolder made ready for a demonstration on the device simulator.
struct DemoHomeResult {
    int stationsAdded = 0;    // stations 1..n written to an empty station table
    bool intervalSet = false; // TimeDist "1 分钟"
    bool alarmSet = false;    // 使用报警 "1"
    bool mapSet = false;      // map_use "1" (the built-in site picture)
};

// With the simulator only: when the station table is empty, one enabled
// station per simulated collector (the first 255 of a larger bus), numbered
// 1..n in bus order, all sensors in use, placed apart on the built-in site
// picture; then the patrol interval "1 分钟", the temperature-difference alarm
// and the built-in map where these settings have not been made yet. Nothing
// that is already set is changed.
DemoHomeResult prepareDemoHome(const AppContext& ctx, const std::vector<QString>& collectorIds);

// Label positions (twips) of n stations on the built-in site picture: spread
// over its pours, one pour after the other, so that neighbours do not share a
// pour while there are pours to spare; when the pours cannot hold them all, in
// one grid over the whole picture. No label covers another.
std::vector<std::pair<double, double>> demoStationPositions(int count);
