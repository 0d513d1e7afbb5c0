/*
 * Runs simulated pours through ThermalEvaluator and checks its breach events against expectations
 * worked out from the same readings. It covers when a core-surface or 24-hour cooling breach
 * starts, that an episode starts once per run of breaching readings and ends when the value is
 * back within the limit, and which rules each rule set checks. It also checks that readings before
 * placement or of other stations are ignored, that surface and air readings from other stations
 * count only while recent, and the text of an active breach. Readings are half-hourly, 48 a day,
 * and feed collects the events of each add in order.
 */
#include "thermal/thermal_evaluator.h"
#include "thermal_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

constexpr int kDays = 20;
// 960 readings, the last one 479.5 h after the first.
constexpr int kReadings = kDays * 48;

std::vector<ThermalEvent> feed(ThermalEvaluator& evaluator, int station,
                               const std::vector<SimulatedPour::Sample>& samples)
{
    std::vector<ThermalEvent> all;
    for (const auto& s : samples) {
        const auto events = evaluator.add(station, s.seconds, s.values);
        all.insert(all.end(), events.begin(), events.end());
    }
    return all;
}

// With no rule given, every rule of the kind matches.
std::vector<ThermalEvent> only(const std::vector<ThermalEvent>& events, ThermalEvent::Kind kind,
                               std::optional<ThermalRule> rule = {})
{
    std::vector<ThermalEvent> out;
    std::copy_if(events.begin(), events.end(), std::back_inserter(out), [&](const ThermalEvent& e) {
        return e.kind == kind && (!rule || e.rule == *rule);
    });
    return out;
}

// The first reading whose core-surface difference exceeds the limit, worked
// out from the readings themselves.
int firstDifferenceAbove(const std::vector<SimulatedPour::Sample>& s, double limit)
{
    for (size_t i = 0; i < s.size(); ++i) {
        // Index 0 is sensor 1#, taken as the core, and index 7 is sensor 8#, taken as the surface.
        if (*s[i].values[0] - *s[i].values[7] > limit)
            return static_cast<int>(i);
    }
    return -1;
}

// The first reading whose core fell by more than `limit` over the 24 h before it.
int firstDailyFallAbove(const std::vector<SimulatedPour::Sample>& s, double limit)
{
    // Starts at 48 because the reading 48 places back is 24 h earlier; before that there is no
    // full day to compare.
    for (size_t i = 48; i < s.size(); ++i) {
        if (*s[i - 48].values[0] - *s[i].values[0] > limit)
            return static_cast<int>(i);
    }
    return -1;
}

TEST(RuleEvaluation, LargeRiseBreachesDifferenceAndCoolingAtTheRightReading)
{
    SimulatedPour sim(60.0);
    const auto samples = sim.read(kReadings);
    ThermalEvaluator evaluator({sim.pour(3, RuleSetId::Gb50496)});
    const auto events = feed(evaluator, 3, samples);

    const auto difference = only(events, ThermalEvent::Kind::BreachStarted, ThermalRule::CoreSurface);
    const int expectedDifference = firstDifferenceAbove(samples, 25.0);
    // Greater than zero makes sure the simulated pour does breach, and not already at the first
    // reading.
    ASSERT_GT(expectedDifference, 0);
    ASSERT_FALSE(difference.empty());
    // The event must carry the time of that exact reading, not of a later one.
    EXPECT_EQ(difference.front().at, samples[expectedDifference].seconds);
    EXPECT_EQ(difference.front().station, 3);
    EXPECT_DOUBLE_EQ(difference.front().limit, 25.0);
    EXPECT_GT(difference.front().value, 25.0);

    const auto cooling = only(events, ThermalEvent::Kind::BreachStarted, ThermalRule::Cooling);
    const int expectedCooling = firstDailyFallAbove(samples, 2.0);
    ASSERT_GT(expectedCooling, 0);
    ASSERT_FALSE(cooling.empty());
    EXPECT_EQ(cooling.front().at, samples[expectedCooling].seconds);
    // The core peaks after about four days: the cooling breach comes after it.
    const StationFigures* f = evaluator.figures(0, 3);
    ASSERT_NE(f, nullptr);
    EXPECT_GT(cooling.front().at, f->peakAt);
    EXPECT_GE(f->peakAt - samples.front().seconds, 3 * 86400);
    // The worst 24-hour fall over all readings, starting from 0 so a core that never falls gives
    // 0.
    EXPECT_NEAR(*f->maxCooling, [&] {
        double worst = 0;
        for (size_t i = 48; i < samples.size(); ++i)
            worst = std::max(worst, *samples[i - 48].values[0] - *samples[i].values[0]);
        return worst;
    }(), 1e-9);
}

TEST(RuleEvaluation, EpisodesStartOnceAndEndWhenBackWithinTheLimit)
{
    SimulatedPour sim(60.0);
    const auto samples = sim.read(kReadings);
    ThermalEvaluator evaluator({sim.pour(3, RuleSetId::Gb50496)});
    const auto events = feed(evaluator, 3, samples);

    // Episodes of the core-surface rule, counted from the readings: one per run
    // of readings above the limit.
    int runs = 0;
    bool above = false;
    for (const auto& s : samples) {
        const bool now = *s.values[0] - *s.values[7] > 25.0;
        // Counts only rising edges: a reading above the limit that follows one below it.
        runs += now && !above;
        above = now;
    }
    const auto started = only(events, ThermalEvent::Kind::BreachStarted, ThermalRule::CoreSurface);
    const auto ended = only(events, ThermalEvent::Kind::BreachEnded, ThermalRule::CoreSurface);
    EXPECT_EQ(static_cast<int>(started.size()), runs);
    // If the last reading is still above the limit, the last episode stays open with no end event.
    EXPECT_EQ(ended.size() + (above ? 1 : 0), started.size());
    const StationFigures* f = evaluator.figures(0, 3);
    int episodes = 0;
    for (const BreachEpisode& e : f->episodes) {
        if (e.rule != ThermalRule::CoreSurface)
            continue;
        ++episodes;
        EXPECT_LE(e.started, e.lastBreach);
        if (e.ended) {
            // An ended episode ends on a reading after its last breaching one.
            EXPECT_GT(e.ended, e.lastBreach);
        }
        EXPECT_GT(e.worst, 25.0);
    }
    EXPECT_EQ(episodes, runs);
}

TEST(RuleEvaluation, RuleSetsCheckOnlyTheirLimits)
{
    SimulatedPour sim(60.0);
    const auto samples = sim.read(kReadings);
    struct Case {
        RuleSetId rules;
        std::vector<ThermalRule> breached;
        std::vector<ThermalRule> never;
    };
    const Case cases[] = {
        // Core-surface over 25 and cooling over 2/day; no maximum in GB 50496.
        {RuleSetId::Gb50496, {ThermalRule::CoreSurface, ThermalRule::Cooling}, {ThermalRule::Maximum}},
        // ACI: maximum 70 (the core reaches about 75) and 19 core-surface; no cooling rule.
        {RuleSetId::Aci, {ThermalRule::Maximum, ThermalRule::CoreSurface},
         {ThermalRule::Cooling, ThermalRule::Rise, ThermalRule::SurfaceAir}},
        {RuleSetId::Custom, {}, {ThermalRule::Rise, ThermalRule::Maximum, ThermalRule::CoreSurface,
                                 ThermalRule::Cooling, ThermalRule::SurfaceAir}},
    };
    for (const Case& c : cases) {
        // A fresh evaluator per rule set, so events of one case cannot carry over into the next.
        ThermalEvaluator evaluator({sim.pour(1, c.rules)});
        const auto events = feed(evaluator, 1, samples);
        for (ThermalRule r : c.breached)
            EXPECT_FALSE(only(events, ThermalEvent::Kind::BreachStarted, r).empty())
                << ruleCaption(r).toStdString();
        for (ThermalRule r : c.never)
            EXPECT_TRUE(only(events, ThermalEvent::Kind::BreachStarted, r).empty())
                << ruleCaption(r).toStdString();
    }
}

TEST(RuleEvaluation, ReadingsBeforePlacementAndOfOtherStationsAreNotEvaluated)
{
    SimulatedPour sim(60.0);
    const auto samples = sim.read(kReadings);
    ResolvedPour pour = sim.pour(1, RuleSetId::Gb50496);
    pour.config.placedAt = pour.config.placedAt.addDays(kDays); // after every reading
    ThermalEvaluator evaluator({pour});
    EXPECT_TRUE(only(feed(evaluator, 1, samples), ThermalEvent::Kind::BreachStarted).empty());
    // With nothing evaluated, no peak is recorded either.
    EXPECT_FALSE(evaluator.figures(0, 1)->peak);

    // The pour is on station 1 but the readings are fed as station 2, so no rule applies to them.
    ThermalEvaluator other({sim.pour(1, RuleSetId::Gb50496)});
    EXPECT_TRUE(only(feed(other, 2, samples), ThermalEvent::Kind::BreachStarted).empty());
}

TEST(RuleEvaluation, SurfaceAndAirComeFromOtherStationsWhileFresh)
{
    // Station 1 core 1#, its surface is 2# of station 5, the air 1# of station 9.
    ResolvedPour pour;
    pour.config.name = QStringLiteral("P");
    pour.config.ruleSet = RuleSetId::Gb50496;
    // The entry holds the station, then core and surface as station and sensor: core 1# of station
    // 1, surface 2# of station 5.
    pour.stations = {{1, {1, 1}, {5, 2}}};
    pour.air = {9, 1};
    ThermalEvaluator evaluator({pour});
    auto values = [](double v1, double v2) {
        SensorValues v;
        v[0] = v1;
        v[1] = v2;
        return v;
    };
    const qint64 t0 = 1'000'000'000;
    evaluator.add(9, t0, values(0, 0));      // air 0
    evaluator.add(5, t0, values(0, 26));     // surface 26: 26 above the air
    auto events = evaluator.add(1, t0 + 60, values(40, 0)); // core 40: 14 above the surface
    // Only the surface-air rule breaches: the 14 °C core-surface difference is within the 25 °C
    // limit, so the 26 °C surface-air difference is the single event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rule, ThermalRule::SurfaceAir);
    EXPECT_DOUBLE_EQ(events[0].value, 26.0);
    // Three hours later the surface and air readings are too old to compare.
    events = evaluator.add(1, t0 + 3 * 3600, values(60, 0));
    EXPECT_TRUE(only(events, ThermalEvent::Kind::BreachStarted, ThermalRule::CoreSurface).empty());
    // The rule's current slot is empty, not just free of a new event.
    EXPECT_FALSE(evaluator.figures(0, 1)->current[static_cast<int>(ThermalRule::CoreSurface)]);
}

TEST(RuleEvaluation, ActiveTextNamesRuleValueAndLimit)
{
    ResolvedPour pour;
    pour.config.ruleSet = RuleSetId::Gb50496;
    pour.stations = {{4, {4, 1}, {4, 8}}};
    ThermalEvaluator evaluator({pour});
    SensorValues v;
    v[0] = 60.0;
    // 60 - 30 = 30 is above the 25 limit, so the station's active text names the rule, value and
    // limit.
    v[7] = 30.0;
    evaluator.add(4, 1'000'000'000, v);
    EXPECT_EQ(evaluator.activeText(4), QString::fromUtf8("里表温差 30.0℃ > 25.0℃"));
    v[7] = 40.0;
    evaluator.add(4, 1'000'001'800, v);
    // At 60 - 40 = 20 the breach is over and the text is empty.
    EXPECT_EQ(evaluator.activeText(4), QString());
}

} // namespace
