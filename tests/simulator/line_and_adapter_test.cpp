/*
 * Exercises the simulated USB line and adapter through SimBus: their answers and timing, periodic
 * pings, adapter state set by frames, and what plugging, unplugging and reconnecting do to events
 * and to reports in flight. Reports carry the monotonic time at which they were delivered. The
 * tests therefore separate advance, which runs due events, from sleepMs, which only moves time
 * until processEvents runs them.
 */
#include "sim_fixture.h"

namespace {

using V = std::vector<int>;

// Returns the index of the first byte equal to value, or -1 when none matches.
int indexOf(const HidPayload& p, int value)
{
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == value)
            return int(i);
    }
    return -1;
}

} // namespace

TEST(SimulatorLine, UsbLineAnswersItsVersionAfterThe254MarkOnlyWhenEventsRun)
{
    BusConfig cfg;
    cfg.usbLine.version = {4, 2, 0, 9};
    SimBus bus(cfg);
    // advance(0) delivers the queued plug event, which is then cleared so that only the answer is
    // checked.
    bus.clock.advance(0);
    bus.events.clear();

    bus.send({240, 241, 243, 100, 0, 0, 0, 0});
    bus.clock.sleepMs(100); // time passes, but no event runs
    EXPECT_TRUE(bus.reports.empty());
    bus.clock.processEvents();
    ASSERT_EQ(bus.reports.size(), 1u);
    // The recorded time is that of delivery by processEvents at 100, not the time the answer fell
    // due.
    EXPECT_EQ(bus.reports[0].atMs, 100);
    const HidPayload& p = bus.reports[0].bytes;
    const int k = indexOf(p, 254);
    ASSERT_GE(k, 0);
    // The four version bytes sit five places after the first 254.
    EXPECT_EQ(V(p.begin() + k + 5, p.begin() + k + 9), (V{4, 2, 0, 9}));

    bus.send({240, 241, 243, 102, 24, 0, 0, 0});
    bus.clock.advance(5000);
    EXPECT_EQ(bus.reports.size(), 1u) << "InitUsbLine has no answer";
    EXPECT_EQ(bus.sim->frameCount(FrameKind::QueryUsbLine), 1);
    EXPECT_EQ(bus.sim->frameCount(FrameKind::InitUsbLine), 1);
}

TEST(SimulatorLine, UsbLineAnswerArrivesAfterItsLatency)
{
    BusConfig cfg;
    cfg.usbLine.latencyMs = 20;
    SimBus bus(cfg);
    bus.send({240, 241, 243, 100, 0, 0, 0, 0});
    bus.clock.advance(19);
    EXPECT_TRUE(bus.reports.empty());
    bus.clock.advance(1);
    ASSERT_EQ(bus.reports.size(), 1u);
    EXPECT_EQ(bus.reports[0].atMs, 20);
}

TEST(SimulatorLine, AdapterPingsAtItsPeriodAndCountsTheAnswers)
{
    BusConfig cfg;
    cfg.pingPeriodMs = 5000;
    SimBus bus(cfg);
    bus.clock.advance(15000);
    ASSERT_EQ(bus.reports.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Each ping is a report whose first nine bytes are 1 to 8 and a zero, sent at every
        // multiple of the 5000 ms period.
        EXPECT_EQ(SimBus::head(bus.reports[i].bytes, 9), (V{1, 2, 3, 4, 5, 6, 7, 8, 0}));
        EXPECT_EQ(bus.reports[i].atMs, std::int64_t(5000 * (i + 1)));
    }
    EXPECT_EQ(bus.sim->pingsSent(), 3);
    bus.send({240, 241, 243, 200, 0, 0, 0, 0});
    // A frame with 243 and 200 is counted as a ping answer as soon as it is written, with no clock
    // advance.
    EXPECT_EQ(bus.sim->frameCount(FrameKind::PingAnswer), 1);

    SimBus quiet(BusConfig{});
    quiet.clock.advance(600000);
    EXPECT_TRUE(quiet.reports.empty()) << "pings are off unless a period is set";
}

TEST(SimulatorAdapter, AnswersItsIdentityAndTakesANewIdInTwoReports)
{
    BusConfig cfg;
    cfg.adapter.id = {10, 0, 0, 1};
    cfg.adapter.firmware = {2, 6};
    SimBus bus(cfg);
    bus.send({240, 241, 242, 114, 97, 0, 0, 0});
    bus.clock.advance(1000);
    ASSERT_EQ(bus.reports.size(), 1u);
    EXPECT_EQ(SimBus::head(bus.reports[0].bytes, 13),
              (V{246, 247, 248, 99, 96, 10, 0, 0, 1, 2, 6, 1, 1}));

    // A new id takes two writes: the frame holds three id bytes, and the next payload's first byte
    // supplies the fourth, giving 12, 34, 56, 78.
    bus.send({240, 241, 242, 114, 94, 12, 34, 56});
    bus.send({78, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(bus.sim->adapterState().id, (std::array<std::uint8_t, 4>{12, 34, 56, 78}));

    // A tail that comes too late belongs to no frame.
    bus.send({240, 241, 242, 114, 94, 99, 99, 99});
    // After 1500 ms the pending frame has lapsed, so the 99 payload is logged as Unknown and the
    // id keeps its earlier value.
    bus.clock.advance(1500);
    bus.send({99, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(bus.sim->adapterState().id, (std::array<std::uint8_t, 4>{12, 34, 56, 78}));
    EXPECT_EQ(bus.sim->frameCount(FrameKind::AdapterIdTail), 1);
    EXPECT_EQ(bus.sim->frameCount(FrameKind::Unknown), 1);
}

TEST(SimulatorAdapter, ClockStartsAtItsOffsetRunsWithTheClockAndIsSetByTheFrame)
{
    BusConfig cfg;
    cfg.adapter.clockOffsetS = -95;
    // A -95 s offset puts the adapter clock at 07:58:25, which the first answer shows as 26, 3, 2,
    // 7, 58, 25.
    SimBus bus(cfg); // Monday 2026-03-02 08:00:00
    // Each read advances the clock by 2000 ms, so every read moves the adapter clock two seconds
    // on.
    const auto readClock = [&bus] {
        bus.reports.clear();
        bus.send({240, 241, 242, 114, 117, 0, 0, 0, 0});
        bus.clock.advance(2000);
        EXPECT_EQ(bus.reports.size(), 1u);
        return bus.reports.empty() ? V{} : SimBus::head(bus.reports[0].bytes, 12);
    };
    EXPECT_EQ(readClock(), (V{246, 247, 248, 114, 117, 26, 3, 2, 7, 58, 25, 1}));

    bus.send({240, 241, 242, 114, 116, 13, 6, 25, 8, 5, 9, 2});
    bus.clock.advance(65000);
    // The clock is set to 08:05:09 after the first read's 2000 ms, then runs 65 s to 08:06:14. The
    // last byte keeps the 2 that was sent.
    EXPECT_EQ(readClock(), (V{246, 247, 248, 114, 117, 13, 6, 25, 8, 6, 14, 2}));

    // An impossible date leaves the clock as it is; moving the PC clock does not move it.
    bus.send({240, 241, 242, 114, 116, 13, 13, 25, 8, 5, 9, 2});
    bus.clock.setWallTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    // Month 13 is rejected and the wall-time change is ignored. The clock has only run on by the
    // previous read's two seconds, and this read adds two more, giving 08:06:18.
    EXPECT_EQ(readClock(), (V{246, 247, 248, 114, 117, 13, 6, 25, 8, 6, 16, 2}));
    EXPECT_EQ(bus.sim->adapterState().clock, QDateTime(QDate(2013, 6, 25), QTime(8, 6, 18)));
}

TEST(SimulatorAdapter, RemembersBuzzerPowerRelayAndKeepAwakeFrames)
{
    SimBus bus(BusConfig{});
    EXPECT_EQ(bus.sim->adapterState().buzzer, 1);
    EXPECT_EQ(bus.sim->adapterState().collectorPower, 1);

    // Frame 90 sets the buzzer and 92 the collector power from byte 5. Frame 91 sets
    // relayReleased, which reads false again after the 95 keep-awake frame.
    const struct {
        std::initializer_list<int> frame;
        int buzzer, power;
        bool released;
    } steps[] = {
        {{240, 241, 242, 114, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, false},
        {{240, 241, 242, 114, 92, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, false},
        {{240, 241, 242, 114, 91, 0}, 0, 0, true},
        {{240, 241, 242, 114, 95, 0, 0, 0}, 0, 0, false},
        {{240, 241, 242, 114, 92, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, false},
        {{240, 241, 242, 114, 90, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1, false},
    };
    for (const auto& s : steps) {
        // State is read right after each direct write, so each step shows the effect of its own
        // frame.
        bus.sim->write(SimBus::payload(s.frame));
        const auto st = bus.sim->adapterState();
        EXPECT_EQ(st.buzzer, s.buzzer);
        EXPECT_EQ(st.collectorPower, s.power);
        EXPECT_EQ(st.relayReleased, s.released);
    }
    for (int i = 0; i < 3; ++i)
        bus.send({240, 241, 242, 114, 95, 0, 0, 0});
    // The counts include the step frames: one keep-awake there plus three here, two of each
    // switch, and one relay release.
    EXPECT_EQ(bus.sim->frameCount(FrameKind::KeepAwake), 4);
    EXPECT_EQ(bus.sim->frameCount(FrameKind::BuzzerSwitch), 2);
    EXPECT_EQ(bus.sim->frameCount(FrameKind::CollectorPower), 2);
    EXPECT_EQ(bus.sim->frameCount(FrameKind::AdapterRelayOff), 1);
    bus.clock.advance(10000);
    EXPECT_TRUE(bus.reports.empty()) << "none of these frames has an answer";

    const auto& log = bus.sim->receivedFrames();
    // Six step frames plus three keep-awake frames make nine, logged in order. No time has passed,
    // so the first carries the start time.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[0].kind, FrameKind::BuzzerSwitch);
    EXPECT_EQ(SimBus::head(log[0].bytes, 6), (V{240, 241, 242, 114, 90, 0}));
    EXPECT_EQ(log[0].time, QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)));
    bus.sim->clearLogs();
    EXPECT_TRUE(bus.sim->receivedFrames().empty());
    // clearLogs empties the frame log and resets the per-kind counts.
    EXPECT_EQ(bus.sim->frameCount(FrameKind::KeepAwake), 0);
}

TEST(SimulatorAdapter, WithoutAnAdapterOnlyTheUsbLineAnswers)
{
    BusConfig cfg = busWith({fixedCollector("1234", 250, {20.0})});
    cfg.adapter.present = false;
    cfg.pingPeriodMs = 1000;
    SimBus bus(cfg);
    bus.send({240, 241, 242, 114, 97, 0, 0, 0});
    bus.send({240, 241, 242, 114, 117, 0, 0, 0, 0});
    bus.send({240, 241, 242, 12, 34, 0});
    // With no adapter, the adapter frames, the collector request and the 1000 ms pings all give no
    // report; only the line's query below is answered.
    bus.clock.advance(10000);
    EXPECT_TRUE(bus.reports.empty());
    bus.send({240, 241, 243, 100, 0, 0, 0, 0});
    bus.clock.advance(1000);
    EXPECT_EQ(bus.reports.size(), 1u);
}

TEST(SimulatorLine, UnplugAndReplugAtConfiguredTimes)
{
    BusConfig cfg;
    cfg.usbLine.unplugged = {{1000, 3000}};
    SimBus bus(cfg);
    bus.clock.advance(0);
    // The first plug event has no changed event after it, unlike the later plug changes.
    EXPECT_EQ(bus.events, (std::vector<std::string>{"plugged@0"}));
    bus.events.clear();

    bus.clock.advance(900);
    bus.send({240, 241, 243, 100, 0, 0, 0, 0}); // answered at 920
    bus.clock.advance(100);
    EXPECT_EQ(bus.reports.size(), 1u);
    EXPECT_FALSE(bus.sim->devicePresent());
    EXPECT_EQ(bus.events, (std::vector<std::string>{"unplugged@1000", "changed"}));
    bus.send({240, 241, 243, 100, 0, 0, 0, 0});
    // A write while unplugged is counted as lost and never reaches the frame log.
    EXPECT_EQ(bus.sim->lostWrites(), 1);
    EXPECT_EQ(bus.sim->frameCount(FrameKind::QueryUsbLine), 1) << "a lost write is not received";

    bus.clock.advance(2000);
    EXPECT_TRUE(bus.sim->devicePresent());
    EXPECT_EQ(bus.events,
              (std::vector<std::string>{"unplugged@1000", "changed", "plugged@3000", "changed"}));
    bus.send({240, 241, 243, 100, 0, 0, 0, 0});
    bus.clock.advance(100);
    EXPECT_EQ(bus.reports.size(), 2u);
}

TEST(SimulatorLine, AnswerInFlightIsLostWhenTheLineLeaves)
{
    BusConfig cfg = busWith({fixedCollector("1234", 250, {20.0})});
    SimBus bus(cfg);
    bus.send({240, 241, 242, 12, 34, 0}); // answer due at 300
    bus.clock.advance(100);
    bus.sim->unplug();
    // The answer due at 300 is dropped by the unplug, even though the line is back at 200.
    bus.clock.advance(100);
    bus.sim->replug();
    bus.clock.advance(1000);
    EXPECT_TRUE(bus.reports.empty());
    bus.send({240, 241, 242, 12, 34, 0});
    bus.clock.advance(1000);
    EXPECT_EQ(bus.reports.size(), 1u);
}

TEST(SimulatorLine, EventsReachOnlyAConnectedProgram)
{
    BusConfig cfg;
    cfg.usbLine.latencyMs = 300;
    SimBus bus(cfg);
    EXPECT_TRUE(bus.events.empty()) << "the plug event is queued, not delivered at once";
    bus.clock.processEvents();
    EXPECT_EQ(bus.events, (std::vector<std::string>{"plugged@0"}));

    // Disconnected: queued events are dropped and reports arriving meanwhile are lost.
    bus.sim->disconnect();
    bus.connect();
    bus.sim->disconnect();
    bus.send({240, 241, 243, 100, 0, 0, 0, 0});
    bus.clock.advance(1000);
    EXPECT_EQ(bus.events.size(), 1u);
    EXPECT_TRUE(bus.reports.empty());

    // A reconnect while the answer is on its way does not lose it.
    bus.connect();
    bus.send({240, 241, 243, 100, 0, 0, 0, 0});
    bus.clock.advance(100);
    bus.sim->disconnect();
    bus.connect();
    bus.clock.advance(1000);
    EXPECT_EQ(bus.reports.size(), 1u);

    // An answer that fell due before a reconnect was queued for the old link.
    bus.send({240, 241, 243, 100, 0, 0, 0, 0});
    // sleepMs passes the 300 ms due time without running events, so the answer is still queued
    // when the link is replaced, and the count stays at 1.
    bus.clock.sleepMs(400);
    bus.sim->disconnect();
    bus.connect();
    bus.clock.processEvents();
    EXPECT_EQ(bus.reports.size(), 1u);
}

TEST(SimulatorLine, ALineAbsentAtStartIsNotAnnouncedUntilPlugged)
{
    BusConfig cfg;
    cfg.usbLine.present = false;
    SimBus bus(cfg);
    bus.clock.advance(100);
    EXPECT_TRUE(bus.events.empty());
    EXPECT_FALSE(bus.sim->devicePresent());
    bus.sim->replug();
    // Replugging at 100 queues the plug and changed events, and advance(0) delivers them.
    bus.clock.advance(0);
    EXPECT_EQ(bus.events, (std::vector<std::string>{"plugged@100", "changed"}));
}
