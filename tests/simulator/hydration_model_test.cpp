/*
 * Checks the temperature curves of HydrationModel for a pour at 10:00 with placement 20 °C,
 * ambient 15 °C and a rise of 30 °C, varying only the daily air swing. Sensor index 0 is the core
 * and 7 the surface. smoothTemperature gives the noise-free curve, and temperature adds per-minute
 * noise fixed by the seed and the third constructor argument.
 */
#include "device/simulator/hydration_model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::int64_t Hour = 3600000;
constexpr std::int64_t Day = 24 * Hour;
// Times are ms on a scale where whole days fall on midnight, so 1000 days plus 10 hours lands at
// 10:00.
constexpr std::int64_t Pour = 1000 * Day + 10 * Hour; // a pour at 10:00

PourProfile profile(double swing)
{
    PourProfile p;
    p.pourMs = Pour;
    p.placementC = 20.0;
    p.ambientC = 15.0;
    p.swingC = swing;
    p.riseC = 30.0;
    return p;
}

// Hour after the pour at which the smooth curve of a sensor is hottest.
std::int64_t peakHour(const HydrationModel& m, int sensor, double* peak)
{
    std::int64_t best = 0;
    *peak = -1e9;
    for (std::int64_t h = 0; h <= 20 * 24; ++h) {
        const double t = m.smoothTemperature(sensor, Pour + h * Hour);
        if (t > *peak) {
            *peak = t;
            best = h;
        }
    }
    return best;
}

} // namespace

TEST(HydrationModel, InnerSensorsPeakWithinTwoToFourDaysAndDeeperIsHotter)
{
    const HydrationModel m(profile(0.0), 1, 1001);
    double previousPeak = 1e9;
    for (int sensor = 0; sensor < 7; ++sensor) { // 1# core .. 7# just below the surface
        SCOPED_TRACE(sensor + 1);
        double peak = 0;
        const std::int64_t h = peakHour(m, sensor, &peak);
        EXPECT_GE(h, 36) << "peak too early";
        EXPECT_LE(h, 4 * 24);
        // previousPeak starts above any temperature, so the core passes. Each later sensor must
        // peak strictly cooler than the one before it.
        EXPECT_LT(peak, previousPeak) << "a shallower sensor must be cooler at its peak";
        previousPeak = peak;
    }
    double corePeak = 0;
    peakHour(m, 0, &corePeak);
    EXPECT_NEAR(corePeak, 20.0 + 30.0, 6.0) << "core: placement plus most of the rise";
}

TEST(HydrationModel, StartsAtPlacementTemperatureAndCoolsSlowlyAfterThePeak)
{
    const HydrationModel m(profile(0.0), 1, 1001);
    EXPECT_NEAR(m.smoothTemperature(0, Pour), 20.0, 0.01);
    double peak = 0;
    const std::int64_t h = peakHour(m, 0, &peak);
    double last = peak;
    for (std::int64_t day = 1; day <= 14; ++day) {
        const double t = m.smoothTemperature(0, Pour + h * Hour + day * Day);
        EXPECT_LT(t, last) << "day " << day << " after the peak";
        // Steps a whole day at a time from the peak hour, so each difference is one day's cooling.
        EXPECT_LT(last - t, 4.0) << "cooling faster than 4 °C a day";
        last = t;
    }
    EXPECT_GT(last, 15.0) << "still above ambient two weeks later";
}

TEST(HydrationModel, SurfaceSwingsWithTheAirAndTheCoreDoesNot)
{
    const HydrationModel m(profile(6.0), 1, 1001);
    const std::int64_t day10 = Pour + 10 * Day - 10 * Hour; // midnight, ten days on
    const auto range = [&](int sensor) {
        double lo = 1e9, hi = -1e9;
        for (int h = 0; h < 24; ++h) {
            const double t = m.smoothTemperature(sensor, day10 + h * Hour);
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        return hi - lo;
    };
    // With a 6 °C swing the surface spans more than 10 °C across the 24 hourly samples.
    EXPECT_GT(range(7), 10.0);
    // The core only cools, hour by hour, whatever the air does.
    for (int h = 1; h < 24; ++h)
        EXPECT_LT(m.smoothTemperature(0, day10 + h * Hour),
                  m.smoothTemperature(0, day10 + (h - 1) * Hour));
    // Warmest in the afternoon, coldest before dawn.
    EXPECT_GT(m.smoothTemperature(7, day10 + 15 * Hour), m.smoothTemperature(7, day10 + 3 * Hour));
    // At 15:00 the surface sits within 2 °C of ambient plus swing, which is 21 °C.
    EXPECT_NEAR(m.smoothTemperature(7, day10 + 15 * Hour), 15.0 + 6.0, 2.0);
}

TEST(HydrationModel, BeforeThePourEverySensorReadsTheAir)
{
    const HydrationModel m(profile(5.0), 1, 1001);
    const std::int64_t before = Pour - 5 * Hour; // 05:00
    for (int s = 0; s < 8; ++s)
        EXPECT_DOUBLE_EQ(m.smoothTemperature(s, before), m.smoothTemperature(7, before));
    // At 05:00 all eight sensors read exactly the air, which before dawn is below the 15 °C
    // ambient.
    EXPECT_LT(m.smoothTemperature(0, before), 15.0);
}

TEST(HydrationModel, NoiseIsSmallFixedPerMinuteAndFollowsTheSeed)
{
    const HydrationModel a(profile(5.0), 7, 1001);
    const HydrationModel sameSeed(profile(5.0), 7, 1001);
    const HydrationModel otherSeed(profile(5.0), 8, 1001);
    const HydrationModel otherDevice(profile(5.0), 7, 1002);
    const std::int64_t t = Pour + 2 * Day;
    int differs = 0, devicesDiffer = 0;
    for (int minute = 0; minute < 50; ++minute) {
        const std::int64_t at = t + minute * 60000;
        // Noise stays within 0.05 °C, repeats exactly for the same seed and device, and holds one
        // value for the whole minute, checked at its first and 59th second. Changing either the
        // seed or the device must change it in more than 40 of the 50 minutes.
        EXPECT_NEAR(a.temperature(3, at), a.smoothTemperature(3, at), 0.05);
        EXPECT_EQ(a.temperature(3, at), sameSeed.temperature(3, at));
        const std::int64_t sameMinute = at + 59000;
        EXPECT_NEAR(a.temperature(3, at) - a.smoothTemperature(3, at),
                    a.temperature(3, sameMinute) - a.smoothTemperature(3, sameMinute), 1e-9);
        differs += a.temperature(3, at) != otherSeed.temperature(3, at);
        devicesDiffer += a.temperature(3, at) != otherDevice.temperature(3, at);
    }
    EXPECT_GT(differs, 40);
    EXPECT_GT(devicesDiffer, 40);
}
