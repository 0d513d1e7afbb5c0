/*
 * Implements the pour temperature model. The constructor derives a per-device noise key once from
 * the seed and the device key through mixBits. smoothTemperature combines air damping, settling of
 * the placement temperature and hydration heat for the sensor's depth. temperature adds
 * hash-driven noise that changes only with the minute and the sensor, so every result depends only
 * on the profile, seed, key, sensor and time.
 */
#include "device/simulator/hydration_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double MsPerDay = 86400000.0;
constexpr double MsPerMinute = 60000.0;
constexpr double NoiseC = 0.05;
constexpr double RiseShape = 1.5;

} // namespace

std::uint64_t mixBits(std::uint64_t x)
{
    // Adds the golden-ratio constant, then applies two xor-shift-multiply rounds and a final
    // shift, so neighbouring inputs such as consecutive minutes give unrelated outputs.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The device key is hashed before it is xored with the seed, so devices sharing one seed still get
// different noise keys.
HydrationModel::HydrationModel(const PourProfile& profile, std::uint64_t seed,
                               std::uint64_t deviceKey)
    : profile_(profile), noiseKey_(mixBits(seed ^ mixBits(deviceKey)))
{
}

double HydrationModel::airTemperature(std::int64_t localMs) const
{
    // The double modulo keeps the time of day within one day for negative ms, e.g. -1 h gives 23
    // h.
    const double msOfDay = double(((localMs % std::int64_t(MsPerDay)) + std::int64_t(MsPerDay)) %
                                  std::int64_t(MsPerDay));
    const double hour = msOfDay / 3600000.0;
    // The sine is zero at 09:00 and 21:00, highest at 15:00 and lowest at 03:00.
    return profile_.ambientC +
           profile_.swingC * std::sin(2.0 * std::numbers::pi * (hour - 9.0) / 24.0);
}

double HydrationModel::smoothTemperature(int sensor, std::int64_t localMs) const
{
    const double air = airTemperature(localMs);
    if (localMs < profile_.pourMs)
        return air;
    // Depth is clamped to 0..1; the sensor index must be 0..7 because it indexes the depth array
    // unchecked.
    const double d = std::clamp(profile_.depth[std::size_t(sensor)], 0.0, 1.0);
    const double days = double(localMs - profile_.pourMs) / MsPerDay;
    const double damping = (1.0 - d) * (1.0 - d);
    const double surroundings = profile_.ambientC + (air - profile_.ambientC) * damping;

    const double settle = 0.3 + 2.7 * d;
    const double initial = (profile_.placementC - profile_.ambientC) * std::exp(-days / settle);

    const double peakDays = 2.0 + 2.0 * d;
    double heat;
    if (days < peakDays) {
        const double x = days / peakDays;
        // At x = 1 both factors equal 1, so the rising branch meets the falling one at heat 1;
        // e.g. the core (d = 1) peaks at 4 days with the full rise, the surface (d = 0) at 2 days
        // with a tenth of it.
        heat = std::pow(x, RiseShape) * std::exp(RiseShape * (1.0 - x));
    } else {
        heat = std::exp(-(days - peakDays) / (3.0 + 9.0 * d));
    }
    return surroundings + initial + profile_.riseC * (0.1 + 0.9 * d) * heat;
}

double HydrationModel::temperature(int sensor, std::int64_t localMs) const
{
    // Flooring to the minute gives every reading in one minute the same noise; minute * 8 + sensor
    // gives each of the eight sensors its own hash input.
    const auto minute = static_cast<std::uint64_t>(std::floor(double(localMs) / MsPerMinute));
    const std::uint64_t h = mixBits(noiseKey_ ^ mixBits(minute * 8 + std::uint64_t(sensor)));
    // The top 53 bits become a double in [0, 1), which is mapped to [-1, 1) and scaled to at most
    // ±0.05 °C.
    const double unit = double(h >> 11) / double(1ULL << 53); // [0, 1)
    return smoothTemperature(sensor, localMs) + (unit * 2.0 - 1.0) * NoiseC;
}
