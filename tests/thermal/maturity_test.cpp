/*
 * Pins MaturityAccumulator to hand-worked answers: readings are fed in time order, and it sums the
 * temperature-time factor M and the equivalent age te interval by interval, listing the gaps it
 * will not bridge. The file also checks how stored text becomes SensorValues, the least-squares
 * strength fit on log10(M) and the 14-digit time parser myIdSeconds. It then checks that
 * ThermalEvaluator's hourly maturity series ends at the same values a lone accumulator reaches
 * from the core readings.
 */
#include "thermal/maturity.h"
#include "thermal/thermal_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr qint64 kHour = 3600;

struct Sample {
    double hour;
    double celsius;
};

struct MaturityCase {
    const char* name;
    std::vector<Sample> history;
    MaturityParameters parameters;
    double expectedM;  // °C·h
    double expectedTe; // h
    // Number of entries gaps() should hold once the whole history is in.
    size_t expectedGaps;
};

// Samples run from 0 to `hours` inclusive; the 1e-9 keeps the last hour despite rounding in the
// stepped sum, so 24 h at 0.5 h gives 49 samples.
std::vector<Sample> constant(double celsius, double hours, double stepHours)
{
    std::vector<Sample> s;
    for (double h = 0; h <= hours + 1e-9; h += stepHours)
        s.push_back({h, celsius});
    return s;
}

std::vector<Sample> stepped()
{
    // 10 °C for the first 12 h, 30 °C from 13 h on, one reading an hour: the
    // interval 12 h..13 h has the mean 20 °C.
    std::vector<Sample> s;
    for (int h = 0; h <= 24; ++h)
        s.push_back({double(h), h <= 12 ? 10.0 : 30.0});
    return s;
}

MaturityParameters withDatum(double datum)
{
    MaturityParameters p;
    p.datumC = datum;
    return p;
}

MaturityParameters withEnergy(double e)
{
    MaturityParameters p;
    p.activationKJPerMol = e;
    return p;
}

// Values worked out by hand: M = sum (Ta - T0)·dt; te = sum exp(-E/R (1/(273.15+Ta)
// - 1/293.15))·dt with R = 8.314 J/(mol·K); f(30 °C, 40 kJ/mol) = 1.718377,
// f(10 °C) = 0.560111, f(5 °C) = 0.412690,
// f(30 °C, 50 kJ/mol) = 1.967425.
const MaturityCase kCases[] = {
    {"20C for 24h", constant(20, 24, 0.5), {}, 480.0, 24.0, 0},
    {"30C for 24h", constant(30, 24, 0.5), {}, 720.0, 41.241053, 0},
    {"30C for 24h at 50 kJ/mol", constant(30, 24, 1), withEnergy(50), 720.0, 47.218194, 0},
    {"stepped 10C then 30C", stepped(), {}, 470.0, 26.623482, 0},
    {"datum 10C", constant(20, 24, 1), withDatum(10), 240.0, 24.0, 0},
    {"colder than the datum adds nothing", constant(5, 10, 1), withDatum(10), 0.0,
     4.126898, 0},
    {"gap of 3h not bridged", {{0, 20}, {1, 20}, {4, 20}, {5, 20}}, {}, 40.0, 2.0, 1},
    {"gap of exactly 2h bridged", {{0, 20}, {2, 20}, {3, 20}}, {}, 60.0, 3.0, 0},
    {"reading out of order ignored", {{0, 20}, {2, 20}, {1, 50}, {3, 20}}, {}, 60.0, 3.0, 0},
};

// Each interval uses the mean of its two ends. In the stepped case M = 12·10 + 20 + 11·30 = 470
// and te = 12·0.560111 + 1 + 11·1.718377 ≈ 26.6235. A 3 h gap adds nothing and counts once,
// exactly 2 h is bridged, and a reading older than the last accepted one is dropped.
TEST(Maturity, KnownAnswers)
{
    for (const MaturityCase& c : kCases) {
        MaturityAccumulator acc(c.parameters);
        for (const Sample& s : c.history)
            acc.add(static_cast<qint64>(std::llround(s.hour * kHour)), s.celsius);
        EXPECT_NEAR(acc.temperatureTimeFactor(), c.expectedM, 1e-6) << c.name;
        EXPECT_NEAR(acc.equivalentAgeHours(), c.expectedTe, 1e-5) << c.name;
        EXPECT_EQ(acc.gaps().size(), c.expectedGaps) << c.name;
    }
}

TEST(Maturity, GapIsReportedWithItsEnds)
{
    MaturityAccumulator acc;
    acc.add(0, 20);
    acc.add(kHour, 20);
    acc.add(4 * kHour, 20);
    ASSERT_EQ(acc.gaps().size(), 1u);
    // The gap runs from the last reading before it to the first reading after it.
    EXPECT_EQ(acc.gaps()[0].fromSeconds, kHour);
    EXPECT_EQ(acc.gaps()[0].toSeconds, 4 * kHour);
}

TEST(Maturity, StoredMarksAreNotTemperatures)
{
    const std::array<std::string_view, 8> texts = {"21.5", "E1", "--", "202", "201", "", "-3.25", "12abc"};
    const SensorValues v = sensorValues(texts);
    const SensorValues expected = {21.5, std::nullopt, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, -3.25, std::nullopt};
    EXPECT_EQ(v, expected);
}

TEST(Maturity, StrengthFitOnLogMaturity)
{
    // S = -10 + 10·log10(M), exactly.
    const auto fit = fitStrength({{100, 10}, {1000, 20}, {10000, 30}});
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->a, -10.0, 1e-9);
    EXPECT_NEAR(fit->b, 10.0, 1e-9);
    // -10 + 10·log10(5000) = -10 + 36.98970 = 26.98970.
    EXPECT_NEAR(*fit->estimate(5000), 26.989700, 1e-6);
    // No estimate where log10(M) is undefined.
    EXPECT_FALSE(fit->estimate(0));

    // Least squares through scattered pairs: the mean of the strengths at the
    // mean of log10(M).
    const auto scattered = fitStrength({{100, 9}, {100, 11}, {1000, 21}, {1000, 19}});
    ASSERT_TRUE(scattered);
    EXPECT_NEAR(scattered->a, -10.0, 1e-9);
    EXPECT_NEAR(scattered->b, 10.0, 1e-9);

    EXPECT_FALSE(fitStrength({}));
    EXPECT_FALSE(fitStrength({{500, 12}}));
    EXPECT_FALSE(fitStrength({{500, 12}, {500, 14}}));      // one maturity only
    EXPECT_FALSE(fitStrength({{0, 1}, {-5, 2}, {100, 3}})); // M <= 0 are left out
}

TEST(Maturity, MyIdTimes)
{
    EXPECT_EQ(myIdSeconds("19700101000000"), 0);
    // 2024 is a leap year, so noon on 28 February to noon on 1 March is two days.
    EXPECT_EQ(myIdSeconds("20240301120000").value() - myIdSeconds("20240228120000").value(),
              2 * 86400); // leap day
    // 30 February does not exist, a 10-digit text is too short, and a letter is not a digit: all
    // three give nothing.
    EXPECT_FALSE(myIdSeconds("20240230120000"));
    EXPECT_FALSE(myIdSeconds("2024031512"));
    EXPECT_FALSE(myIdSeconds("2024031512x000"));
    EXPECT_EQ(secondsText(*myIdSeconds("20260302083005")), QStringLiteral("2026-03-02 08:30:05"));
}

} // namespace

#include "thermal_fixture.h"

namespace {

TEST(Maturity, CurveOfThePourIsHourlyAndEndsAtTheCurrentFactor)
{
    // 145 half-hourly readings span 72 h, which gives 73 hourly points.
    SimulatedPour sim(40.0);
    const auto samples = sim.read(3 * 48 + 1); // three days, the last on the hour
    ThermalEvaluator evaluator({sim.pour(3, RuleSetId::Gb50496)});
    MaturityAccumulator alone;
    for (const auto& s : samples) {
        evaluator.add(3, s.seconds, s.values);
        // The lone accumulator gets only sensor 1#, so it can be compared against the evaluator's
        // core figures.
        alone.add(s.seconds, *s.values[0]);
    }
    const StationFigures* f = evaluator.figures(0, 3);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->maturitySeries.size(), 73u); // one point an hour, both ends included
    for (size_t i = 1; i < f->maturitySeries.size(); ++i) {
        EXPECT_EQ(f->maturitySeries[i].first - f->maturitySeries[i - 1].first, 3600);
        EXPECT_GT(f->maturitySeries[i].second, f->maturitySeries[i - 1].second);
    }
    EXPECT_DOUBLE_EQ(f->maturitySeries.back().second, alone.temperatureTimeFactor());
    EXPECT_DOUBLE_EQ(f->coreMaturity.equivalentAgeHours(), alone.equivalentAgeHours());
}

} // namespace
