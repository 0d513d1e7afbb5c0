/*
 * Drives the simulated bus with raw frames and checks the answers of collectors and relay
 * controllers. Each test builds a SimBus from a BusConfig, sends frames beginning 240 241 242,
 * advances the simulated clock so latencies elapse, then inspects the collected reports and the
 * simulator's queries such as lastReading, relayStates, collectorIds and frameCount. The broadcast
 * IDs 255 255, 253 254 and 252 ask for an answer, rename a collector and change its uplink rate,
 * and the state they change persists for later frames. A garbled answer is recognised by the
 * missing 248 of a valid reply head.
 */
#include "sim_fixture.h"

#include "common/text_number.h"
#include "device/simulator/sim_time.h"

namespace {

using V = std::vector<int>;

// Turns literals into QStrings so expected texts compare with textsOf.
std::vector<QString> texts(std::initializer_list<const char*> list)
{
    std::vector<QString> out;
    for (const char* t : list)
        out.push_back(QString::fromUtf8(t));
    return out;
}

// Copies the fixed array into the vector type that texts returns.
std::vector<QString> textsOf(const std::array<QString, 8>& a)
{
    return {a.begin(), a.end()};
}

// Every valid reply here starts 246 247 248, so a report without any 248 counts as garbled.
bool contains248(const HidPayload& p)
{
    return std::find(p.begin(), p.end(), 248) != p.end();
}

} // namespace

// Each layout has its own 22-byte reply, whose last byte names the layout, and its own text
// format: layout 55 pads to three digits with two decimals, and layout 0 rounds to whole degrees
// (-5.6 gives -6).
TEST(SimulatorCollector, AnswersReadCollectorInItsLayoutAfterTheLatency)
{
    const struct {
        int layout;
        std::array<std::optional<double>, 8> fixed;
        V reply;
        std::vector<QString> texts;
    } cases[] = {
        {250,
         {23.5, -5.5, 0.0, 129.99, 23.07, 24.0, 25.0, 26.0},
         {246, 247, 248, 12, 34, 23, 195, 0, 129, 23, 24, 25, 26, 50, 50, 0, 99, 7, 0, 0, 0, 250},
         texts({"23.5", "-5.5", "0", "129.99", "23.07", "24", "25", "26"})},
        {55,
         {25.3, -24.5, 0.0, 153.9, 10.0, 11.0, 12.0, 13.0},
         {246, 247, 248, 12, 34, 80, 30, 55, 208, 65, 66, 67, 68, 3, 5, 0, 9, 0, 0, 0, 0, 55},
         texts({"025.30", "-024.50", "000.00", "153.90", "010.00", "011.00", "012.00", "013.00"})},
        {0,
         {23.4, -5.6, 0.0, 99.0, 1.0, 2.0, 3.0, 4.0},
         {246, 247, 248, 12,  34,  23,  194, 0,   99,  1,   2,
          3,   4,   250, 250, 250, 250, 250, 250, 250, 250, 0},
         texts({"23", "-6", "0", "99", "1", "2", "3", "4"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        BusConfig cfg = busWith({fixedCollector("1234", c.layout, c.fixed)});
        // With a 400 ms latency the reply must come at exactly 400 ms, not at 399.
        cfg.latencyMs = 400;
        SimBus bus(cfg);
        bus.send({240, 241, 242, 12, 34, 0});
        bus.clock.advance(399);
        EXPECT_TRUE(bus.reports.empty());
        // No reading is recorded until the reply is delivered.
        EXPECT_FALSE(bus.sim->lastReading(QStringLiteral("1234")));
        bus.clock.advance(1);
        ASSERT_EQ(bus.reports.size(), 1u);
        EXPECT_EQ(SimBus::head(bus.reports[0].bytes, 22), c.reply);
        // The report is 64 bytes: the 22-byte reply followed by 42 zeros.
        EXPECT_EQ(V(bus.reports[0].bytes.begin() + 22, bus.reports[0].bytes.end()), V(42, 0));
        const auto last = bus.sim->lastReading(QStringLiteral("1234"));
        ASSERT_TRUE(last);
        EXPECT_EQ(textsOf(last->texts), c.texts);
        // The reading is stamped with the simulated time of delivery, 400 ms.
        EXPECT_EQ(last->monotonicMs, 400);
        EXPECT_EQ(bus.sim->frameCount(FrameKind::ReadCollector), 1);
    }
}

TEST(SimulatorCollector, BrokenAndSwitchedOffSensorsSendTheirMarks)
{
    CollectorConfig c =
        fixedCollector("1234", 250, {20.0, 20.0, 20.0, 20.0, 20.0, 20.0, 20.0, 20.0});
    // Sensor 3 is faulty and sensor 8 switched off from the config; the setters below take 1-based
    // sensor numbers.
    c.faulty[2] = true;
    c.switchedOff[7] = true;
    SimBus bus(busWith({c}));
    ASSERT_TRUE(bus.sim->setSensorFaulty(QStringLiteral("1234"), 5, true));
    // Sensor 9 and an unknown collector are refused with false.
    EXPECT_FALSE(bus.sim->setSensorFaulty(QStringLiteral("1234"), 9, true));
    EXPECT_FALSE(bus.sim->setSensorFaulty(QStringLiteral("9999"), 1, true));
    bus.send({240, 241, 242, 12, 34, 0});
    bus.clock.advance(1000);
    ASSERT_EQ(bus.reports.size(), 1u);
    // Faulty sensors 3 and 5 send 201 and the switched-off sensor 8 sends 200, yet all of them
    // show the text E1.
    EXPECT_EQ(SimBus::head(bus.reports[0].bytes, 13),
              (V{246, 247, 248, 12, 34, 20, 20, 201, 20, 201, 20, 20, 200}));
    EXPECT_EQ(textsOf(bus.sim->lastReading(QStringLiteral("1234"))->texts),
              texts({"20", "20", "E1", "20", "E1", "20", "20", "E1"}));

    bus.sim->setSensorFaulty(QStringLiteral("1234"), 3, false);
    bus.sim->setSensorSwitchedOff(QStringLiteral("1234"), 8, false);
    bus.sim->setFixedTemperature(QStringLiteral("1234"), 1, 31.25);
    bus.send({240, 241, 242, 12, 34, 0});
    bus.clock.advance(1000);
    // Only sensor 5 stays faulty, and sensor 1 now reads its new fixed value.
    EXPECT_EQ(textsOf(bus.sim->lastReading(QStringLiteral("1234"))->texts),
              texts({"31.25", "20", "20", "20", "E1", "20", "20", "20"}));
}

TEST(SimulatorCollector, CurveReadingsMatchTheModelAndTheirTexts)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0, 0));
    SimBus bus(defaultBus(localMsOf(start)), start);
    bus.clock.advance(3600000);
    for (const QString& id : bus.sim->collectorIds()) {
        SCOPED_TRACE(id.toStdString());
        // ID 1003 splits into the bytes 10 and 3.
        const int hi = id.left(2).toInt(), lo = id.right(2).toInt();
        bus.send({240, 241, 242, hi, lo, 0});
        // The reading is compared with the model at the time of the request, not at the delivery a
        // second later.
        const QDateTime asked = bus.clock.now();
        bus.clock.advance(1000);
        const auto last = bus.sim->lastReading(id);
        ASSERT_TRUE(last);
        // The allowed text error follows the layout byte, 0.005 for 250, 0.05 for 55 and 0.5 for
        // 0, in step with the precision of each text format.
        const double tolerance = last->reply[21] == 250  ? 0.005
                                 : last->reply[21] == 55 ? 0.05
                                                         : 0.5;
        for (int k = 0; k < 8; ++k) {
            const double model = *bus.sim->modelTemperature(id, k + 1, asked);
            EXPECT_DOUBLE_EQ(last->temperatureC[std::size_t(k)], model);
            EXPECT_NEAR(leadingNumber(last->texts[std::size_t(k)]), model, tolerance + 1e-9)
                << "sensor " << k + 1 << " text " << last->texts[std::size_t(k)].toStdString();
            EXPECT_GT(model, -5.0);
            EXPECT_LT(model, 80.0);
        }
    }
    // 1003 was poured 55 hours ago: the core is well above the surface.
    const auto r = bus.sim->lastReading(QStringLiteral("1003"));
    EXPECT_GT(r->temperatureC[0], r->temperatureC[7] + 15.0);
    // One reply arrives per default collector.
    EXPECT_EQ(bus.reports.size(), 6u);
}

TEST(SimulatorCollector, UnknownIdsAndUnpoweredCollectorsDoNotAnswer)
{
    // Neither 12 35 nor 112 34 names a device, so both frames stay unanswered.
    SimBus bus(busWith({fixedCollector("1234", 250, {20.0})}, {relayController("0222")}));
    bus.send({240, 241, 242, 12, 35, 0});
    bus.send({240, 241, 242, 112, 34, 0});
    bus.clock.advance(10000);
    EXPECT_TRUE(bus.reports.empty());

    // With collector power off, the read, the backup read and the test broadcast all go
    // unanswered.
    bus.send({240, 241, 242, 114, 92, 0, 0, 0, 0, 0, 0, 0, 0, 0}); // collector power off
    bus.send({240, 241, 242, 12, 34, 0});
    bus.send({240, 241, 242, 12, 34, 0, 0, 1});
    bus.send({240, 241, 242, 255, 255, 0, 0, 0});
    bus.clock.advance(10000);
    EXPECT_TRUE(bus.reports.empty());
    // Value 3 sent to relay controller 0222 is still answered.
    bus.send({240, 241, 242, 2, 22, 3});
    bus.clock.advance(1000);
    EXPECT_EQ(bus.reports.size(), 1u) << "relay controllers have their own supply";

    bus.send({240, 241, 242, 114, 92, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    bus.send({240, 241, 242, 12, 34, 0});
    bus.clock.advance(1000);
    EXPECT_EQ(bus.reports.size(), 2u);
}

TEST(SimulatorRelay, SetRelaysIsEchoedAndRemembered)
{
    SimBus bus(busWith(
        {}, {relayController("0222"),
             relayController("0223", {true, true, false, false, false, false, false, false})}));
    EXPECT_EQ(bus.sim->relayStates(QStringLiteral("0223")),
              (std::array<bool, 8>{true, true, false, false, false, false, false, false}));
    EXPECT_FALSE(bus.sim->relayStates(QStringLiteral("0224")));

    // Value 129 switches relays 1 and 8 of 0222; the echo lists the eight states from byte 5 and
    // repeats the value in byte 21, while 0223 keeps its own states.
    bus.send({240, 241, 242, 2, 22, 129});
    bus.clock.advance(1000);
    ASSERT_EQ(bus.reports.size(), 1u);
    EXPECT_EQ(SimBus::head(bus.reports[0].bytes, 22),
              (V{246, 247, 248, 2, 22, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 129}));
    EXPECT_EQ(bus.sim->relayStates(QStringLiteral("0222")),
              (std::array<bool, 8>{true, false, false, false, false, false, false, true}));
    EXPECT_EQ(bus.sim->relayStates(QStringLiteral("0223")),
              (std::array<bool, 8>{true, true, false, false, false, false, false, false}));

    bus.send({240, 241, 242, 2, 23, 0}); // release all
    bus.clock.advance(1000);
    EXPECT_EQ(bus.sim->relayStates(QStringLiteral("0223")), (std::array<bool, 8>{}));
    // Both relay frames count as SetRelays, even the one with value 0, because the ID belongs to a
    // relay controller.
    EXPECT_EQ(bus.sim->frameCount(FrameKind::SetRelays), 2);
    EXPECT_EQ(bus.sim->frameCount(FrameKind::ReadCollector), 0);
}

TEST(SimulatorBroadcast, TestCollectorIsAnsweredByALoneCollectorAndGarbledByMany)
{
    // A lone collector answers the test broadcast with its ID behind a valid head.
    SimBus one(busWith({fixedCollector("1234", 250, {20.0})}));
    one.send({240, 241, 242, 255, 255, 0, 0, 0});
    one.clock.advance(1000);
    ASSERT_EQ(one.reports.size(), 1u);
    EXPECT_EQ(SimBus::head(one.reports[0].bytes, 6), (V{246, 247, 248, 12, 34, 20}));

    // Two collectors answer at once, and their replies merge into one report without a valid head.
    SimBus two(busWith({fixedCollector("1234", 250, {20.0}), fixedCollector("4321", 250, {20.0})}));
    two.send({240, 241, 242, 255, 255, 0, 0, 0});
    two.clock.advance(1000);
    ASSERT_EQ(two.reports.size(), 1u);
    EXPECT_FALSE(contains248(two.reports[0].bytes));
}

TEST(SimulatorBroadcast, SetCollectorIdGivesTheCollectorItsNewId)
{
    SimBus bus(busWith({fixedCollector("1234", 250, {20.0})}));
    bus.send({240, 241, 242, 253, 254, 0, 1, 2}); // wrong check byte
    bus.clock.advance(1000);
    EXPECT_TRUE(bus.reports.empty());
    EXPECT_EQ(bus.sim->collectorIds(), std::vector<QString>{QStringLiteral("1234")});

    // In the accepted frames the check byte is the sum of the new ID bytes: 99 + 99 = 198 and 12 +
    // 34 = 46.
    bus.send({240, 241, 242, 253, 254, 99, 99, 198});
    bus.clock.advance(1000);
    ASSERT_EQ(bus.reports.size(), 1u);
    EXPECT_EQ(SimBus::head(bus.reports[0].bytes, 5), (V{246, 247, 248, 99, 99}));
    EXPECT_EQ(bus.sim->collectorIds(), std::vector<QString>{QStringLiteral("9999")});

    bus.send({240, 241, 242, 12, 34, 0});
    bus.clock.advance(1000);
    EXPECT_EQ(bus.reports.size(), 1u) << "the old ID is gone";
    bus.send({240, 241, 242, 99, 99, 0});
    bus.clock.advance(1000);
    EXPECT_EQ(bus.reports.size(), 2u);
    EXPECT_TRUE(bus.sim->lastReading(QStringLiteral("9999")));
}

TEST(SimulatorBroadcast, TwoCollectorsGivenOneIdCollideWhenRead)
{
    SimBus bus(busWith({fixedCollector("1234", 250, {20.0}), fixedCollector("4321", 250, {20.0})}));
    // Both collectors take the ID 1234, so each later frame for it is answered by both.
    bus.send({240, 241, 242, 253, 254, 12, 34, 46});
    bus.clock.advance(1000);
    EXPECT_EQ(bus.sim->collectorIds(),
              (std::vector<QString>{QStringLiteral("1234"), QStringLiteral("1234")}));
    bus.send({240, 241, 242, 12, 34, 0});
    bus.send({240, 241, 242, 12, 34, 0, 0, 1});
    bus.clock.advance(1000);
    // There are three reports, for the rename broadcast, the read and the backup read, and each of
    // them is garbled.
    ASSERT_EQ(bus.reports.size(), 3u);
    EXPECT_FALSE(contains248(bus.reports[0].bytes)) << "both answered the broadcast";
    EXPECT_FALSE(contains248(bus.reports[1].bytes));
    // The backup answer lacks the record mark 220 in its third byte.
    EXPECT_NE(bus.reports[2].bytes[2], 220);
}

TEST(SimulatorBroadcast, AnUplinkRateOtherThan2400ReachesTheAdapterAsGarbage)
{
    SimBus bus(busWith({fixedCollector("1234", 250, {20.0})}));
    bus.send({240, 241, 242, 252, 30, 0, 0, 0}); // no such rate: ignored
    // The rate reads back as 24 until a valid change arrives.
    EXPECT_EQ(bus.sim->collectorRate(QStringLiteral("1234")), 24);
    bus.send({240, 241, 242, 252, 48, 0, 0, 0});
    EXPECT_EQ(bus.sim->collectorRate(QStringLiteral("1234")), 48);
    bus.send({240, 241, 242, 255, 255, 0, 0, 0});
    bus.clock.advance(1000);
    bus.send({240, 241, 242, 12, 34, 0});
    bus.clock.advance(1000);
    // At rate 48 both the broadcast answer and the read answer arrive garbled.
    ASSERT_EQ(bus.reports.size(), 2u);
    EXPECT_FALSE(contains248(bus.reports[0].bytes));
    EXPECT_FALSE(contains248(bus.reports[1].bytes));

    bus.send({240, 241, 242, 252, 24, 0, 0, 0});
    bus.send({240, 241, 242, 255, 255, 0, 0, 0});
    bus.clock.advance(1000);
    ASSERT_EQ(bus.reports.size(), 3u);
    EXPECT_TRUE(contains248(bus.reports[2].bytes));
    // The ignored frame with 30 is counted as well.
    EXPECT_EQ(bus.sim->frameCount(FrameKind::SetCollectorRate), 3);
}

TEST(SimulatorCollector, RunsAreDeterministicForASeed)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0, 0));
    // Each run uses the given seed and one lead fault, with three rounds ten minutes apart, and
    // each round holds six reads and a colliding broadcast.
    const auto run = [&start](std::uint64_t seed) {
        BusConfig cfg = defaultBus(localMsOf(start));
        cfg.seed = seed;
        cfg.collectors[1].fault.leadExtra = true;
        SimBus bus(cfg, start);
        for (int round = 0; round < 3; ++round) {
            for (int lo = 1; lo <= 6; ++lo)
                bus.send({240, 241, 242, 10, lo, 0});
            bus.send({240, 241, 242, 255, 255, 0, 0, 0}); // collision garbage
            bus.clock.advance(600000);
        }
        return bus.values();
    };
    const auto a = run(7);
    // 3 rounds of 7 reports of 64 bytes each.
    EXPECT_EQ(a.size(), 3u * 7u * 64u);
    EXPECT_EQ(a, run(7));
    // A different seed must change at least one byte.
    EXPECT_NE(a, run(8));
}
