/*
 * Covers the device command layer in two halves. The first half is the pure functions that turn
 * hardware ids, slots, days and settings into byte frames and addresses. The second half is the
 * senders that push those frames through a USB link over a scripted transport. That transport
 * records each 64-byte payload with the virtual time of the write, so a test checks both the bytes
 * and the waits without hardware or real time.
 */
#include "device/command_set.h"
#include "device/scripted_transport.h"
#include "device/usb_link.h"

#include "common/virtual_clock.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

struct IdCase {
    QString text;
    std::optional<HardwareId> id;
};

TEST(HardwareIdTest, TextsBecomeTwoBytesOfTwoDigitsEach)
{
    // Texts are trimmed, must hold one to four digits, and are left-padded to four: "222" reads as
    // 0222, which gives bytes 2 and 22.
    const std::vector<IdCase> cases = {
        {"1234", HardwareId{12, 34}}, {"0222", HardwareId{2, 22}},    {"0005", HardwareId{0, 5}},
        {"222", HardwareId{2, 22}},   {" 9999 ", HardwareId{99, 99}}, {"0000", HardwareId{0, 0}},
        {"", std::nullopt},           {"12345", std::nullopt},        {"12a4", std::nullopt},
        {"-123", std::nullopt},       {"12.3", std::nullopt},         {"   ", std::nullopt},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(hardwareIdFromText(c.text), c.id);
    }
    // Numbers must lie in 0..9999.
    EXPECT_EQ(hardwareIdFromNumber(1234), (HardwareId{12, 34}));
    EXPECT_EQ(hardwareIdFromNumber(10000), std::nullopt);
    EXPECT_EQ(hardwareIdFromNumber(-1), std::nullopt);
    EXPECT_EQ(hardwareIdText(2, 22), QStringLiteral("0222"));
    EXPECT_EQ(hardwareIdText(HardwareId{0, 5}), QStringLiteral("0005"));
}

struct FrameCase {
    const char* name;
    Frame frame;
    std::vector<int> bytes;
};

TEST(CommandSetTest, EveryFrameOfTheTable)
{
    const HardwareId id{12, 34};
    // Collector and adapter frames start 240,241,242, and line frames start 240,241,243; adapter
    // frames carry 114 as the fourth byte. Relay mask 0x81 is 129, and address 25696 splits into
    // 100 and 96. The clock frame sends the year as 13 or 26 and the weekday last, Monday 1 to
    // Sunday 7. Collector ids add the sum of their two bytes (99 + 99 = 198, 2 + 5 = 7). Rates are
    // sent divided by 100, and an adapter id's eight digits go out in four pairs inside 16 bytes.
    const std::vector<FrameCase> cases = {
        {"ReadCollector", frames::readCollector(id), {240, 241, 242, 12, 34, 0}},
        {"SetRelays, relays 1# and 8# closed",
         frames::setRelays({2, 22}, 0x81),
         {240, 241, 242, 2, 22, 129}},
        {"ReadBackupRecord day 25 slot 16",
         frames::readBackupRecord(id, 25696),
         {240, 241, 242, 12, 34, 100, 96, 1}},
        {"KeepAwake", frames::keepAwake(), {240, 241, 242, 114, 95, 0, 0, 0}},
        {"AdapterRelayOff", frames::adapterRelayOff(), {240, 241, 242, 114, 91, 0}},
        {"CollectorPower on", frames::collectorPower(1), {240, 241, 242, 114, 92, 1}},
        {"BuzzerSwitch silent", frames::buzzerSwitch(0), {240, 241, 242, 114, 90, 0}},
        {"SetAdapterClock, a Tuesday",
         frames::setAdapterClock(QDateTime(QDate(2013, 6, 25), QTime(8, 5, 9))),
         {240, 241, 242, 114, 116, 13, 6, 25, 8, 5, 9, 2}},
        {"SetAdapterClock, a Sunday",
         frames::setAdapterClock(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58))),
         {240, 241, 242, 114, 116, 26, 3, 1, 23, 59, 58, 7}},
        {"ReadAdapterClock", frames::readAdapterClock(), {240, 241, 242, 114, 117, 0, 0, 0, 0}},
        {"QueryAdapter", frames::queryAdapter(), {240, 241, 242, 114, 97, 0, 0, 0}},
        {"WriteAdapterId",
         *frames::writeAdapterId(u"12345678"),
         {240, 241, 242, 114, 94, 12, 34, 56, 78, 0, 0, 0, 0, 0, 0, 0}},
        {"TestCollector", frames::testCollector(), {240, 241, 242, 255, 255, 0, 0, 0}},
        {"SetCollectorId 9999",
         *frames::setCollectorId(9999),
         {240, 241, 242, 253, 254, 99, 99, 198}},
        {"SetCollectorId 205", *frames::setCollectorId(205), {240, 241, 242, 253, 254, 2, 5, 7}},
        {"SetCollectorRate 2400",
         *frames::setCollectorRate(2400),
         {240, 241, 242, 252, 24, 0, 0, 0}},
        {"SetCollectorRate 4800",
         *frames::setCollectorRate(4800),
         {240, 241, 242, 252, 48, 0, 0, 0}},
        {"InitUsbLine", frames::initUsbLine(), {240, 241, 243, 102, 24, 0, 0, 0}},
        {"QueryUsbLine", frames::queryUsbLine(), {240, 241, 243, 100, 0, 0, 0, 0}},
        {"PingAnswer", frames::pingAnswer(), {240, 241, 243, 200, 0, 0, 0, 0}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as whole int vectors, so a wrong length fails as well as a wrong byte.
        EXPECT_EQ(std::vector<int>(c.frame.begin(), c.frame.end()), c.bytes);
    }
}

TEST(CommandSetTest, FramesRefuseValuesThatDoNotFit)
{
    // Adapter ids need exactly eight digits. Collector ids must be 0..9999, and a rate over 100
    // must fit one byte: 25600 would need 256, and negative rates are refused.
    EXPECT_EQ(frames::writeAdapterId(u"1234567"), std::nullopt);
    EXPECT_EQ(frames::writeAdapterId(u"1234567a"), std::nullopt);
    EXPECT_EQ(frames::writeAdapterId(u"123456789"), std::nullopt);
    EXPECT_EQ(frames::setCollectorId(10000), std::nullopt);
    EXPECT_EQ(frames::setCollectorId(-1), std::nullopt);
    EXPECT_EQ(frames::setCollectorRate(25600), std::nullopt);
    EXPECT_EQ(frames::setCollectorRate(-100), std::nullopt);
}

TEST(CommandSetTest, CommandTextIsTheBytesJoinedByCommas)
{
    EXPECT_EQ(commandText(frames::readAdapterClock()),
              QStringLiteral("240,241,242,114,117,0,0,0,0"));
    // An empty frame gives an empty string.
    EXPECT_EQ(commandText({}), QString());
}

struct AddressCase {
    int slot;
    int day;
    std::optional<int> address;
};

TEST(CommandSetTest, BackupRecordAddresses)
{
    // address = slot × 22 + (day − 1) × 1056, and 1056 is 48 slots of 22. Slots run 0..47 and days
    // 1..31, so the highest is 47 × 22 + 30 × 1056 = 32714.
    const std::vector<AddressCase> cases = {
        {0, 1, 0},
        {1, 1, 22},
        {47, 1, 1034},
        {0, 2, 1056},
        {16, 25, 25696},
        {47, 31, 32714},
        {48, 1, std::nullopt},
        {-1, 1, std::nullopt},
        {0, 0, std::nullopt},
        {0, 32, std::nullopt},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " day " << c.day);
        EXPECT_EQ(backupRecordAddress(c.slot, c.day), c.address);
    }
    // 32714 = 127 × 256 + 202.
    EXPECT_EQ(addressHighByte(32714), 127);
    EXPECT_EQ(addressLowByte(32714), 202);
    EXPECT_EQ(addressHighByte(25696), 100);
    EXPECT_EQ(addressLowByte(25696), 96);
}

// The senders, over a scripted line on a virtual clock.
class SendersTest : public ::testing::Test {
protected:
    SendersTest() : line(clock), link(clock, line, home.context())
    {
        // The link is started and its start-up events are run, and those writes are cleared, so
        // each test sees its own writes from index 0.
        link.StartLink();
        link.processEvents();
        line.writes.clear();
    }

    std::vector<int> written(std::size_t i) const
    {
        // at() throws when the write at that index is missing.
        const HidPayload& p = line.writes.at(i).payload;
        return {p.begin(), p.end()};
    }
    static std::vector<int> padded(std::vector<int> head)
    {
        // Every HID payload is 64 bytes, so expected frames are padded with zeros to compare.
        head.resize(64, 0);
        return head;
    }

    TempHome home;
    VirtualClock clock{QDateTime(QDate(2013, 6, 25), QTime(8, 5, 8))};
    ScriptedTransport line;
    UsbLink link;
};

TEST_F(SendersTest, AdapterSwitchesReconnectWaitAndSendFourteenValues)
{
    const int connects = line.connects;
    const std::int64_t start = clock.monotonicMs();
    // A non-empty text set before a switch command is emptied by the reconnect.
    link.setMyIndt_Str(QStringLiteral("1,2,"));
    SetCollectorPower(link, 1);
    EXPECT_EQ(line.connects, connects + 1);
    EXPECT_EQ(link.myIndt_Str(), QString());
    // The reopened line is initialised inside the wait, then the frame goes out.
    ASSERT_EQ(line.writes.size(), 2u);
    EXPECT_EQ(written(1), padded({240, 241, 242, 114, 92, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // One second of rounds, plus the 10-ms sleep of the initialisation inside it.
    EXPECT_EQ(line.writes[1].atMs - start, 1010);

    SetBuzzer(link, 0);
    EXPECT_EQ(written(3), padded({240, 241, 242, 114, 90, 0}));

    // A switch value that does not fit a byte sends nothing.
    line.writes.clear();
    SetBuzzer(link, 256);
    ASSERT_EQ(line.writes.size(), 1u);
    // The reconnect still happens: its init frame, 240,241,243,102,24, is the only write.
    EXPECT_EQ(written(0), padded({240, 241, 243, 102, 24}));
}

TEST_F(SendersTest, AdapterClockTakesTheTimeAfterTheReconnectWait)
{
    SetAdapterClock(link);
    ASSERT_EQ(line.writes.size(), 2u);
    // The clock starts at 08:05:08, and 1010 ms later the frame's seconds byte reads 9.
    EXPECT_EQ(written(1), padded({240, 241, 242, 114, 116, 13, 6, 25, 8, 5, 9, 2}));
}

TEST_F(SendersTest, KeepAwakeAndQueryAdapterAreWrittenDirectly)
{
    // A ten-value send fills the payload first. The expected keep-awake payload keeps that send's
    // 55 and 66 in bytes 8 and 9, past the frame's own eight bytes.
    link.UsbSend(QStringLiteral("0,0,0,0,0,0,0,0,55,66"));
    line.writes.clear();
    const std::int64_t before = clock.monotonicMs();
    SendKeepAwake(link);
    EXPECT_EQ(clock.monotonicMs(), before) << "no sleep";
    ASSERT_EQ(line.writes.size(), 1u);
    EXPECT_EQ(written(0), padded({240, 241, 242, 114, 95, 0, 0, 0, 55, 66}));

    SendQueryAdapter(link);
    EXPECT_EQ(written(1), padded({240, 241, 242, 114, 97, 0, 0, 0}));
}

TEST_F(SendersTest, AdapterRelayOffDoesNotWait)
{
    const std::int64_t start = clock.monotonicMs();
    SendAdapterRelayOff(link);
    // The virtual time is unchanged, so there was neither a reconnect wait nor a sleep.
    EXPECT_EQ(clock.monotonicMs(), start);
    ASSERT_EQ(line.writes.size(), 1u);
    EXPECT_EQ(written(0), padded({240, 241, 242, 114, 91, 0}));
}

} // namespace
