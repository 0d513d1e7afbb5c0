// Every frame of the command set, sent the way the program sends it, to the
// simulated devices; the replies are checked with the program's recognisers.
#include "device/command_set.h"
#include "device/replies.h"
#include "device/simulator/sim_time.h"
#include "device/simulator/simulator_backend.h"
#include "device/usb_link.h"

#include "common/virtual_clock.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The virtual clock starts at this moment, and defaultBus is given the same moment in local
// milliseconds.
const QDateTime Start(QDate(2026, 3, 2), QTime(8, 0, 0));

// A link over the simulated bus, with the plug-in already handled.
class SimLinkTest : public ::testing::Test {
protected:
    void build(BusConfig config)
    {
        link.reset(); // the link lets go of the old bus first
        // The simulator and the link share one virtual clock, so WaitSeconds moves simulated time,
        // and the durations the tests check are exact.
        sim = std::make_unique<SimulatorBackend>(clock, std::move(config));
        link = std::make_unique<UsbLink>(clock, *sim, home.context());
        link->StartLink();
        link->processEvents();
    }
    void buildDefault() { build(defaultBus(localMsOf(Start))); }

    // The waits of a U frame that expects a reply: one second, then one-second
    // steps while the text grows, until it holds `values` values.
    void waitForValues(int values, int firstWaits)
    {
        for (int i = 0; i < firstWaits; ++i)
            link->WaitSeconds(1);
        // seen starts at -1 so the first count is never taken for a stall; the loop stops once the
        // count reaches `values` or stays the same over one second, e.g. counts 10, 18, 18 stop at
        // the repeat.
        int seen = -1;
        while (true) {
            const int v = receivedValueCount(link->myIndt_Str());
            if (v >= values || v == seen)
                break;
            seen = v;
            link->WaitSeconds(1);
        }
    }

    // ReadCollector or SetRelays as the station reader sends it; returns the
    // milliseconds the exchange took including the two seconds after it.
    std::int64_t exchange(const Frame& frame)
    {
        const std::int64_t start = clock.monotonicMs();
        // A prompt reply makes the whole exchange 3000 ms; when nothing answers it takes 8000 ms,
        // which leaves 6000 ms spent inside Usb_SendReceiveDt before the two extra seconds.
        link->Usb_SendReceiveDt(static_cast<int>(frame.size()), frame, 24);
        link->WaitSeconds(2);
        return clock.monotonicMs() - start;
    }

    TempHome home;
    VirtualClock clock{Start};
    std::unique_ptr<SimulatorBackend> sim;
    // Declared after sim, so on fixture teardown the link is destroyed before the bus it uses;
    // build() keeps that order by hand.
    std::unique_ptr<UsbLink> link;
};

TEST_F(SimLinkTest, ReadCollectorGetsTheCollectorsOwnReading)
{
    buildDefault();
    // Each collector of the default bus is read in turn, and its recognised values must equal the
    // reading the simulator recorded for it.
    for (const QString& id : sim->collectorIds()) {
        SCOPED_TRACE(id.toStdString());
        const HardwareId hw = *hardwareIdFromText(id);
        EXPECT_EQ(exchange(frames::readCollector(hw)), 3000)
            << "the first second boundary after the reply, then 2 s";
        const CollectorReply r = recogniseCollectorReply(link->myIndt_Str(), hw);
        ASSERT_TRUE(r.valid());
        const auto reading = sim->lastReading(id);
        ASSERT_TRUE(reading);
        EXPECT_EQ(r.values, reading->reply);
    }
}

TEST_F(SimLinkTest, SilentLateOrAbsentCollectors)
{
    struct Case {
        const char* name;
        int collector; // index in the bus, -1 = an ID nobody has
        FaultSpec fault;
        std::int64_t durationMs;
        bool recognised;
    };
    // Each fault goes to a different collector, indexes 0 to 3, so one bus carries every case.
    FaultSpec silent, late7, late9, secondAttempt;
    silent.silent = true;
    late7.lateMs = 7000;
    late9.lateMs = 9000;
    secondAttempt.answerOnAttempt = 2;
    // Every case takes the full 8000 ms: the 7 s answer arrives during the caller's two seconds
    // after the 6 s reply wait, while a 9 s answer arrives after both.
    const std::vector<Case> cases = {
        {"silent", 0, silent, 8000, false},
        {"nobody with that ID", -1, {}, 8000, false},
        {"late by 7 s: caught in the caller's two seconds", 1, late7, 8000, true},
        {"late by 9 s: missed", 2, late9, 8000, false},
        {"answers only the second attempt", 3, secondAttempt, 8000, false},
    };
    BusConfig bus = defaultBus(localMsOf(Start));
    // The faults are set before build() because build takes the config by value; changing bus
    // afterwards would not reach the simulator.
    for (const Case& c : cases) {
        if (c.collector >= 0)
            bus.collectors[static_cast<std::size_t>(c.collector)].fault = c.fault;
    }
    build(bus);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = c.collector >= 0
                               ? bus.collectors[static_cast<std::size_t>(c.collector)].id
                               : QStringLiteral("4321");
        const HardwareId hw = *hardwareIdFromText(id);
        EXPECT_EQ(exchange(frames::readCollector(hw)), c.durationMs);
        EXPECT_EQ(recogniseCollectorReply(link->myIndt_Str(), hw).valid(), c.recognised);
        clock.advance(10000); // late answers land before the next case
    }
    // The retry of the collector that answers every second attempt.
    const HardwareId retried = *hardwareIdFromText(bus.collectors[3].id);
    // Collector 3 let its first request go unanswered in the loop, so this second request gets a
    // normal reply in 3000 ms.
    EXPECT_EQ(exchange(frames::readCollector(retried)), 3000);
    EXPECT_TRUE(recogniseCollectorReply(link->myIndt_Str(), retried).valid());
}

TEST_F(SimLinkTest, ForeignAnswerIsRejectedByTheAddressCheck)
{
    BusConfig bus = defaultBus(localMsOf(Start));
    // With foreignId set the answer carries 9999 instead of the requested ID, so the address check
    // finds no reply.
    bus.collectors[0].fault.foreignId = QStringLiteral("9999");
    build(bus);
    const HardwareId hw = *hardwareIdFromText(bus.collectors[0].id);
    exchange(frames::readCollector(hw));
    EXPECT_FALSE(recogniseCollectorReply(link->myIndt_Str(), hw).valid());
}

TEST_F(SimLinkTest, SetRelaysIsEchoedAndKept)
{
    buildDefault();
    // 0x81 has bits 0 and 7 set, which the simulator shows as the first and the last of the eight
    // relays set.
    EXPECT_EQ(exchange(frames::setRelays({2, 22}, 0x81)), 3000);
    // The echo is recognised as a collector reply of ID 0222, that is hi 2 and lo 22.
    EXPECT_TRUE(recogniseCollectorReply(link->myIndt_Str(), {2, 22}).valid());
    const std::array<bool, 8> expected{true, false, false, false, false, false, false, true};
    EXPECT_EQ(sim->relayStates(QStringLiteral("0222")), expected);
}

TEST_F(SimLinkTest, ReadBackupRecordGetsTheRecordOfTheSlot)
{
    buildDefault();
    const QString id = sim->collectorIds().front();
    const HardwareId hw = *hardwareIdFromText(id);
    const int address = *backupRecordAddress(16, 1); // 1 March 08:00-08:30
    link->ReconnectLink();
    link->WaitSeconds(1);
    // The received text is emptied first, so waitForValues counts only values of this reply.
    link->setMyIndt_Str(QString());
    ASSERT_TRUE(link->UsbSend(commandText(frames::readBackupRecord(hw, address))));
    // One second of waiting, then more seconds until 25 values have arrived or the count stops
    // growing.
    waitForValues(25, 1);
    const BackupReply r = recogniseBackupReply(link->myIndt_Str(), hw);
    ASSERT_EQ(r.outcome, BackupReply::Outcome::Record);
    const auto record = sim->backupRecord(id, 1, 16);
    ASSERT_TRUE(record && record->present);
    // Values 2 to 23 are the 22 stored bytes; positions 3 to 6 then hold 26, 3, 1 and 8, matching
    // 1 March 2026 at 08:00.
    for (std::size_t k = 0; k < 22; ++k)
        EXPECT_EQ(r.values[k + 2], record->memory[k]) << "position " << k + 2;
    EXPECT_EQ(r.values[3], 26);
    EXPECT_EQ(r.values[4], 3);
    EXPECT_EQ(r.values[5], 1);
    EXPECT_EQ(r.values[6], 8);
}

TEST_F(SimLinkTest, AdapterSwitchesReachTheAdapter)
{
    buildDefault();
    // The four switch frames go out back to back; one second of waiting lets the simulator take
    // them all in.
    SendKeepAwake(*link);
    SendAdapterRelayOff(*link);
    SetBuzzer(*link, 0);
    SetCollectorPower(*link, 0);
    link->WaitSeconds(1);
    EXPECT_EQ(sim->frameCount(FrameKind::KeepAwake), 1);
    EXPECT_EQ(sim->frameCount(FrameKind::AdapterRelayOff), 1);
    EXPECT_TRUE(sim->adapterState().relayReleased);
    EXPECT_EQ(sim->adapterState().buzzer, 0);
    EXPECT_EQ(sim->adapterState().collectorPower, 0);

    // Without supply the collectors are silent; with it they answer again.
    const HardwareId hw = *hardwareIdFromText(sim->collectorIds().front());
    // With collector power at 0 nothing answers, so the exchange runs the full 8000 ms.
    EXPECT_EQ(exchange(frames::readCollector(hw)), 8000);
    SetCollectorPower(*link, 1);
    link->WaitSeconds(1);
    exchange(frames::readCollector(hw));
    EXPECT_TRUE(recogniseCollectorReply(link->myIndt_Str(), hw).valid());
}

TEST_F(SimLinkTest, AdapterClockIsSetAndReadBack)
{
    BusConfig bus = defaultBus(localMsOf(Start));
    // The adapter clock starts 3600 s behind the virtual clock, so the first read must be about an
    // hour off.
    bus.adapter.clockOffsetS = -3600;
    build(bus);
    auto readClock = [this] {
        link->ReconnectLink();
        link->WaitSeconds(1);
        link->setMyIndt_Str(QString());
        link->UsbSend(commandText(frames::readAdapterClock()));
        waitForValues(17, 2);
        return recogniseAdapterClockReply(link->myIndt_Str());
    };
    auto secondsOff = [this](const AdapterClockReply& r) {
        const QDateTime adapter =
            QDateTime::fromString(r.text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return adapter.secsTo(clock.now());
    };
    AdapterClockReply before = readClock();
    ASSERT_EQ(before.outcome, AdapterClockReply::Outcome::Valid);
    // The tolerance of 3 s covers the seconds that pass inside readClock before the reply is
    // parsed.
    EXPECT_NEAR(secondsOff(before), 3600, 3);

    SetAdapterClock(*link);
    AdapterClockReply after = readClock();
    ASSERT_EQ(after.outcome, AdapterClockReply::Outcome::Valid);
    EXPECT_NEAR(secondsOff(after), 0, 3);
}

TEST_F(SimLinkTest, QueryAdapterIsAnsweredWithItsIdentity)
{
    buildDefault();
    // Emptied so the recogniser sees only the adapter's answer to this query.
    link->setMyIndt_Str(QString());
    SendQueryAdapter(*link);
    link->WaitSeconds(1);
    link->WaitSeconds(2);
    EXPECT_TRUE(recogniseAdapterReply(link->myIndt_Str()).valid());

    BusConfig none = defaultBus(localMsOf(Start));
    none.adapter.present = false;
    build(none);
    link->setMyIndt_Str(QString());
    SendQueryAdapter(*link);
    // With no adapter the same three seconds pass and the text holds no recognisable answer.
    link->WaitSeconds(3);
    EXPECT_EQ(recogniseAdapterReply(link->myIndt_Str()).outcome, AdapterReply::Outcome::NotFound);
}

TEST_F(SimLinkTest, WriteAdapterIdGoesOutInTwoReports)
{
    buildDefault();
    // The eight digits are kept as four values of two digits each, 12, 34, 56 and 78.
    const Frame frame = *frames::writeAdapterId(u"12345678");
    // A last argument of 0 waits for no reply, so the test waits one second itself before
    // checking.
    link->Usb_SendReceiveDt(static_cast<int>(frame.size()), frame, 0);
    link->WaitSeconds(1);
    const std::array<std::uint8_t, 4> expected{12, 34, 56, 78};
    EXPECT_EQ(sim->adapterState().id, expected);
}

TEST_F(SimLinkTest, CollectorBroadcastsOnTheFactoryBench)
{
    BusConfig bench = defaultBus(localMsOf(Start));
    // A single collector and no relays, so the broadcast frames reach only one device.
    bench.collectors.resize(1);
    bench.relays.clear();
    build(bench);
    const QString oldId = bench.collectors[0].id;

    const Frame test = frames::testCollector();
    link->Usb_SendReceiveDt(static_cast<int>(test.size()), test, 16);
    EXPECT_TRUE(recogniseBroadcastAnswer(link->myIndt_Str()));

    const Frame setId = *frames::setCollectorId(1234);
    link->Usb_SendReceiveDt(static_cast<int>(setId.size()), setId, 16);
    EXPECT_TRUE(recogniseBroadcastAnswer(link->myIndt_Str()));
    // Setting the ID replaces the only collector's ID with 1234.
    EXPECT_EQ(sim->collectorIds(), std::vector<QString>{QStringLiteral("1234")});

    const Frame rate = *frames::setCollectorRate(4800);
    link->Usb_SendReceiveDt(static_cast<int>(rate.size()), rate, 0);
    link->WaitSeconds(1);
    // A rate of 4800 is kept as 48 in the collector.
    EXPECT_EQ(sim->collectorRate(QStringLiteral("1234")), 48);
    EXPECT_NE(oldId, QStringLiteral("1234"));
}

TEST_F(SimLinkTest, UsbLineIsInitialisedOnPlugInAndTellsItsVersion)
{
    buildDefault();
    EXPECT_EQ(link->connectionText(), QString::fromUtf8("已连接"));
    // Plug-in during build() sends exactly one line-initialisation frame.
    EXPECT_EQ(sim->frameCount(FrameKind::InitUsbLine), 1);

    link->ReconnectLink();
    link->WaitSeconds(1);
    link->setMyIndt_Str(QString());
    link->UsbSend(commandText(frames::queryUsbLine()));
    link->WaitSeconds(1);
    const UsbLineReply r = recogniseUsbLineReply(link->myIndt_Str());
    EXPECT_TRUE(r.answered);
    EXPECT_EQ(r.versionText(), QStringLiteral("3.1.0.7"));
    EXPECT_EQ(sim->frameCount(FrameKind::InitUsbLine), 2) << "the reopened line again";
}

TEST_F(SimLinkTest, KeepAlivePingsAreAnsweredInsideExchanges)
{
    BusConfig bus = defaultBus(localMsOf(Start));
    // With a ping every 2500 ms at least one ping falls inside an exchange of about 3000 ms.
    bus.pingPeriodMs = 2500;
    build(bus);
    const HardwareId hw = *hardwareIdFromText(bus.collectors[0].id);
    exchange(frames::readCollector(hw));
    EXPECT_GE(sim->frameCount(FrameKind::PingAnswer), 1);
    // Every ping the simulator sent must have been answered by the link.
    EXPECT_EQ(sim->frameCount(FrameKind::PingAnswer), sim->pingsSent());
    EXPECT_TRUE(recogniseCollectorReply(link->myIndt_Str(), hw).valid());
    // The ping's own values must be answered but never appended to the received text.
    EXPECT_FALSE(link->myIndt_Str().contains(QStringLiteral("1,2,3,4,5,6,7,8,")));
}

TEST_F(SimLinkTest, UnplugAndReplugOfTheLine)
{
    buildDefault();
    sim->unplug();
    // Each change of the line is taken in within one second of waiting.
    link->WaitSeconds(1);
    EXPECT_EQ(link->connectionText(), QString::fromUtf8("已断开"));
    sim->replug();
    link->WaitSeconds(1);
    EXPECT_EQ(link->connectionText(), QString::fromUtf8("已连接"));
}

} // namespace
