#pragma once

#include "device/simulator/bus_config.h"

#include <cstdint>

// The temperature inside a mass-concrete pour, sensor by sensor.
//
// Before the pour every sensor hangs in the air and follows the air
// temperature: the mean `ambientC` with a daily swing of ±`swingC` (coldest at
// 03:00, warmest at 15:00). From the pour on a sensor at depth d (0 surface ..
// 1 core) reads
//
//   air(t) damped by (1 - d)²  +  (placement - ambient)·e^(-t/τc)  +  rise·(0.1 + 0.9·d)·g(t)
//
// with τc = 0.3 + 2.7·d days (the fresh concrete settles to its surroundings,
// the core slowly) and g the hydration heat: it climbs as (t/tp)^1.5·e^(1.5·(1 - t/tp))
// to 1 at tp = 2 + 2·d days (the surface peaks after two days, the core after
// four) and then falls as e^(-(t - tp)/τd) with τd = 3 + 9·d days (slow cooling,
// slowest at the core). Deeper sensors are hotter; the surface stays near the
// air temperature and swings with it. A deterministic noise of at most
// ±0.05 °C, fixed per sensor and minute by the seed, is added.
class HydrationModel {
public:
    HydrationModel(const PourProfile& profile, std::uint64_t seed, std::uint64_t deviceKey);

    // Temperature of sensor 0..7 at a moment in local ms.
    double temperature(int sensor, std::int64_t localMs) const;
    // The same without the noise.
    double smoothTemperature(int sensor, std::int64_t localMs) const;

    const PourProfile& profile() const { return profile_; }

private:
    double airTemperature(std::int64_t localMs) const;

    PourProfile profile_;
    std::uint64_t noiseKey_;
};

// A well-mixed 64-bit hash (splitmix64 finaliser), the simulator's source of
// deterministic noise.
std::uint64_t mixBits(std::uint64_t x);
