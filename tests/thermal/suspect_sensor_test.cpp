#include "thermal/thermal_evaluator.h"
#include "thermal_fixture.h"

#include <gtest/gtest.h>

namespace {

struct SuspectLog {
    int reading;
    ThermalEvent event;
};

std::vector<SuspectLog> suspects(const std::vector<SimulatedPour::Sample>& samples)
{
    ThermalEvaluator evaluator({}); // the watch covers stations outside pours too
    std::vector<SuspectLog> log;
    for (size_t i = 0; i < samples.size(); ++i) {
        for (const ThermalEvent& e : evaluator.add(7, samples[i].seconds, samples[i].values)) {
            if (e.kind == ThermalEvent::Kind::SuspectStarted ||
                e.kind == ThermalEvent::Kind::SuspectEnded)
                log.push_back({static_cast<int>(i), e});
        }
    }
    return log;
}

TEST(SuspectSensors, HealthyCollectorWithNoiseRaisesNothing)
{
    SimulatedPour sim;
    EXPECT_TRUE(suspects(sim.read(20 * 48)).empty());
}

TEST(SuspectSensors, FixedValueIsStuckAfterSixHoursUntilItMovesAgain)
{
    SimulatedPour sim;
    // 3# reads a fixed 25 °C from reading 10 to reading 39.
    const auto samples = sim.read(60, [](CollectorConfig& c, int i) {
        c.fixedC[2] = i >= 10 && i < 40 ? std::optional<double>(25.0) : std::nullopt;
    });
    const auto log = suspects(samples);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].event.kind, ThermalEvent::Kind::SuspectStarted);
    EXPECT_EQ(log[0].event.suspect, ThermalEvent::Suspect::Stuck);
    EXPECT_EQ(log[0].event.sensor, 3);
    // Unchanged since reading 10: six hours later is reading 22.
    EXPECT_EQ(log[0].reading, 22);
    EXPECT_EQ(log[1].event.kind, ThermalEvent::Kind::SuspectEnded);
    EXPECT_EQ(log[1].reading, 40);
}

TEST(SuspectSensors, WholeStationStandingStillIsNotStuck)
{
    // A collector whose sensors all read fixed values (e.g. in a store room):
    // nothing changes anywhere, so no single sensor is suspect.
    SimulatedPour sim;
    const auto samples = sim.read(48, [](CollectorConfig& c, int) {
        for (int k = 0; k < 8; ++k)
            c.fixedC[k] = 18.0 + k;
    });
    EXPECT_TRUE(suspects(samples).empty());
}

TEST(SuspectSensors, JumpOfMoreThanTenDegrees)
{
    struct Case {
        double offset;
        bool flagged;
    };
    const Case cases[] = {{15.0, true}, {-12.0, true}, {9.5, false}};
    for (const Case& c : cases) {
        SimulatedPour sim;
        // 5# spikes by `offset` at reading 20 only.
        SimCollector reference(sim.config, sim.placedMs, 7);
        const double at20 = reference.temperature(4, sim.placedMs + 20 * 1800 * 1000LL);
        const auto samples = sim.read(40, [&](CollectorConfig& cfg, int i) {
            cfg.fixedC[4] = i == 20 ? std::optional<double>(at20 + c.offset) : std::nullopt;
        });
        const auto log = suspects(samples);
        if (!c.flagged) {
            EXPECT_TRUE(log.empty()) << c.offset;
            continue;
        }
        // The spike and the return are both jumps: one episode, ended by the
        // first ordinary step after it.
        ASSERT_EQ(log.size(), 2u) << c.offset;
        EXPECT_EQ(log[0].event.kind, ThermalEvent::Kind::SuspectStarted);
        EXPECT_EQ(log[0].event.suspect, ThermalEvent::Suspect::Jump);
        EXPECT_EQ(log[0].event.sensor, 5);
        EXPECT_EQ(log[0].reading, 20);
        EXPECT_EQ(log[1].event.kind, ThermalEvent::Kind::SuspectEnded);
        EXPECT_EQ(log[1].reading, 22);
    }
}

TEST(SuspectSensors, FaultMarksAreSkippedNotCompared)
{
    ThermalEvaluator evaluator({});
    auto reading = [](std::array<std::string_view, 8> t) { return sensorValues(t); };
    const qint64 t0 = 1'000'000'000;
    EXPECT_TRUE(evaluator.add(2, t0, reading({"20.00", "20", "20", "20", "20", "20", "20", "20"})).empty());
    // "E1", "202" and "--" in between do not count as a change, nor as a jump.
    EXPECT_TRUE(evaluator.add(2, t0 + 1800, reading({"E1", "202", "--", "201", "", "20", "20", "20"})).empty());
    EXPECT_TRUE(evaluator.add(2, t0 + 3600, reading({"20.10", "20", "20", "20", "20", "20", "20", "20"})).empty());
}

} // namespace
