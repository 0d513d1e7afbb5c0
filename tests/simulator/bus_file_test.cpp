/*
 * Tests the parser that turns INI-style bus text into a BusConfig: every section and key it
 * accepts, default devices extended by sections, the exact error text with its line number for
 * each kind of mistake, loading from a file, and the default bus. Relative times such as -36h are
 * resolved against a given start, so parse pins that start and expected values can be computed
 * from StartMs.
 */
#include "device/simulator/bus_file.h"
#include "device/simulator/sim_time.h"

#include <gtest/gtest.h>

namespace {

const QDateTime Start(QDate(2026, 3, 2), QTime(8, 0, 0));
// The same moment as Start in local milliseconds, the base for relative times.
const std::int64_t StartMs = localMsOf(2026, 3, 2, 8, 0);
constexpr std::int64_t Hour = 3600000;

std::optional<BusConfig> parse(const char* text, QString* error = nullptr)
{
    return parseBusText(QString::fromUtf8(text), Start, error);
}

} // namespace

TEST(BusFile, ReadsEverySectionAndKey)
{
    QString error;
    // Section and key names appear in mixed case (Bus, usbline, LAYOUT), and comments start a line
    // with # or follow a value after ;, all of which must be accepted.
    const auto bus = parse(R"(
# comment
[Bus]
seed = 42
latency_ms = 250   ; trailing comment
ping_period_ms = 5000
frame_log_limit = 500

[usbline]
present = 0
version = 4.2.0.9
latency_ms = 5
unplug = 60000-90000, 200000-
fault = silent

[adapter]
present = 1
id = 12345678
firmware = 3.1
clock_offset_s = -95
latency_ms = 80
fault = attempt:2

[collector 0105]
LAYOUT = 55
pour = -36h
placement = 24.5
ambient = 12
swing = 7
rise = 41
depth = 1,1,0.5,0.5,0.2,0.2,0,0
faulty = 3, 7
off = 8
fixed = 23.5,,-5.5
rate = 4800
recording_since = 2026-02-20 00:00
no_record = 2026-03-01 08:00, 2026-03-01 08:40:00
latency_ms = 700
fault = late:7000, split:11:150, corrupt:5:209, foreign:0202, extra:2, noise:1, lead-lost, lead-extra

[relay 0222]
relays = 10000001
latency_ms = 50
fault = corrupt:3
)",
                           &error);
    ASSERT_TRUE(bus) << error.toStdString();
    EXPECT_EQ(bus->seed, 42u);
    EXPECT_EQ(bus->latencyMs, 250);
    EXPECT_EQ(bus->pingPeriodMs, 5000);
    EXPECT_EQ(bus->frameLogLimit, 500u);

    EXPECT_FALSE(bus->usbLine.present);
    // The version is four dot-separated numbers, each stored as one byte.
    EXPECT_EQ(bus->usbLine.version, (std::array<std::uint8_t, 4>{4, 2, 0, 9}));
    EXPECT_EQ(bus->usbLine.latencyMs, 5);
    ASSERT_EQ(bus->usbLine.unplugged.size(), 2u);
    // unplug holds FROM-TO periods in milliseconds; the open-ended period 200000- gets -1 as its
    // end.
    EXPECT_EQ(bus->usbLine.unplugged[0], std::make_pair(std::int64_t(60000), std::int64_t(90000)));
    EXPECT_EQ(bus->usbLine.unplugged[1].second, -1);
    EXPECT_TRUE(bus->usbLine.fault.silent);

    // The eight-digit ID is stored as four two-digit bytes.
    EXPECT_EQ(bus->adapter.id, (std::array<std::uint8_t, 4>{12, 34, 56, 78}));
    EXPECT_EQ(bus->adapter.firmware, (std::array<std::uint8_t, 2>{3, 1}));
    EXPECT_EQ(bus->adapter.clockOffsetS, -95);
    EXPECT_EQ(bus->adapter.latencyMs, 80);
    EXPECT_EQ(bus->adapter.fault.answerOnAttempt, 2);

    ASSERT_EQ(bus->collectors.size(), 1u);
    const CollectorConfig& c = bus->collectors[0];
    EXPECT_EQ(c.id, QStringLiteral("0105"));
    EXPECT_EQ(c.layout, 55);
    // -36h counts back from Start.
    EXPECT_EQ(c.pour.pourMs, StartMs - 36 * Hour);
    EXPECT_DOUBLE_EQ(c.pour.placementC, 24.5);
    EXPECT_DOUBLE_EQ(c.pour.ambientC, 12);
    EXPECT_DOUBLE_EQ(c.pour.swingC, 7);
    EXPECT_DOUBLE_EQ(c.pour.riseC, 41);
    EXPECT_DOUBLE_EQ(c.pour.depth[2], 0.5);
    // Sensor numbers in the file are 1-based, so 3 and 7 land on indexes 2 and 6.
    EXPECT_EQ(c.faulty,
              (std::array<bool, 8>{false, false, true, false, false, false, true, false}));
    EXPECT_TRUE(c.switchedOff[7]);
    EXPECT_EQ(c.fixedC[0], 23.5);
    // The empty field leaves sensor 2 without a fixed value, the same as for sensors not listed.
    EXPECT_FALSE(c.fixedC[1]);
    EXPECT_EQ(c.fixedC[2], -5.5);
    EXPECT_FALSE(c.fixedC[7]);
    // 4800 is stored divided by 100.
    EXPECT_EQ(c.rate, 48);
    EXPECT_EQ(c.recordingSinceMs, localMsOf(2026, 2, 20, 0, 0));
    // no_record accepts times with or without seconds.
    EXPECT_EQ(c.noRecordMs, (std::vector<std::int64_t>{localMsOf(2026, 3, 1, 8, 0),
                                                       localMsOf(2026, 3, 1, 8, 40)}));
    EXPECT_EQ(c.latencyMs, 700);
    // Faults are comma-separated, and their values follow the fault name after colons, as in
    // split:11:150.
    EXPECT_EQ(c.fault.lateMs, 7000);
    EXPECT_EQ(c.fault.splitAt, 11);
    EXPECT_EQ(c.fault.splitGapMs, 150);
    EXPECT_EQ(c.fault.corruptPos, 5);
    EXPECT_EQ(c.fault.corruptValue, 209);
    EXPECT_EQ(c.fault.foreignId, QStringLiteral("0202"));
    EXPECT_EQ(c.fault.extraReports, 2);
    EXPECT_EQ(c.fault.noiseReports, 1);
    EXPECT_TRUE(c.fault.leadLost);
    EXPECT_TRUE(c.fault.leadExtra);

    ASSERT_EQ(bus->relays.size(), 1u);
    EXPECT_EQ(bus->relays[0].relays,
              (std::array<bool, 8>{true, false, false, false, false, false, false, true}));
    EXPECT_EQ(bus->relays[0].latencyMs, 50);
    EXPECT_EQ(bus->relays[0].fault.corruptPos, 3);
    // corrupt with only a position leaves the value at -1.
    EXPECT_EQ(bus->relays[0].fault.corruptValue, -1);
}

TEST(BusFile, DefaultDevicesCanBeExtendedAndChanged)
{
    QString error;
    // devices = default loads the default collectors and relay controllers; a section with an
    // existing ID changes that device in place, and a new ID is appended after them.
    const auto bus = parse("[bus]\ndevices = default\n[collector 1003]\nlayout = 0\n"
                           "[collector 4321]\n[relay 0224]\n",
                           &error);
    ASSERT_TRUE(bus) << error.toStdString();
    QStringList ids;
    for (const CollectorConfig& c : bus->collectors)
        ids << c.id + QLatin1Char('/') + QString::number(c.layout);
    // The defaults have layout 250 except 1005 (55) and 1006 (0); 1003 is changed to 0 and 4321
    // comes last.
    EXPECT_EQ(ids.join(QLatin1Char(' ')),
              QStringLiteral("1001/250 1002/250 1003/0 1004/250 1005/55 1006/0 4321/250"));
    ASSERT_EQ(bus->relays.size(), 3u);
    EXPECT_EQ(bus->relays[0].id, QStringLiteral("0222"));
    EXPECT_EQ(bus->relays[1].id, QStringLiteral("0223"));
    EXPECT_EQ(bus->collectors.back().pour.pourMs, StartMs) << "a new collector is poured at start";
}

TEST(BusFile, MistakesAreReportedWithTheirLine)
{
    // Every case must fail to parse and give exactly this message, prefixed with the line where
    // the mistake stands. Values are range-checked per key, and one ID may not name both a
    // collector and a relay controller.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"seed = 1", "line 1: \"seed\" stands before the first section"},
        {"[bus]\nseed 1", "line 2: expected key = value"},
        {"[bus]\nspeed = 1", "line 2: unknown key \"speed\""},
        {"[buss]", "line 1: unknown section [buss]"},
        {"[bus", "line 1: a section header ends with \"]\""},
        {"[collector 12a4]", "line 1: \"12a4\" is no four-digit ID"},
        {"[collector 123]", "line 1: \"123\" is no four-digit ID"},
        {"[collector 1001]\nlayout = 77", "line 2: the layout is 250, 55 or 0"},
        {"[collector 1001]\nrate = 9600", "line 2: the rate is 2400 or 4800"},
        {"[collector 1001]\nfaulty = 9", "line 2: \"9\" is not a whole number from 1 to 8"},
        {"[collector 1001]\npour = yesterday",
         "line 2: \"yesterday\" is neither a relative time (-36h) nor yyyy-mm-dd hh:mm"},
        {"[collector 1001]\npour = -99999999999999999999d",
         "line 2: \"-99999999999999999999d\" is more than 100 years away"},
        {"[collector 1001]\ndepth = 1,2", "line 2: depth needs eight values"},
        {"[collector 1001]\nfault = sometimes", "line 2: unknown fault \"sometimes\""},
        {"[collector 1001]\nfault = extra", "line 2: the fault \"extra\" needs a value"},
        {"[collector 1001]\nfault = split:70", "line 2: \"70\" is not a whole number from 1 to 63"},
        {"[collector 1001]\nfault = silent:3", "line 2: too many values in the fault \"silent:3\""},
        {"[collector 1001]\n[relay 1001]",
         "line 2: the ID 1001 names a collector and a relay controller"},
        {"[relay 0222]\nrelays = 1010", "line 2: relays needs eight characters 0 or 1"},
        {"[usbline]\nversion = 1.2.3", "line 2: \"1.2.3\" needs 4 numbers joined by \".\""},
        {"[usbline]\nversion = 1.2.3.256", "line 2: \"256\" is not a whole number from 0 to 255"},
        {"[usbline]\nunplug = 5000", "line 2: \"5000\" is no period FROM-TO"},
        {"[usbline]\nunplug = 5000-4000", "line 2: the period 5000-4000 ends before it starts"},
        {"[adapter]\nid = 1234", "line 2: the adapter ID \"1234\" needs eight digits"},
        {"[adapter]\npresent = yes", "line 2: \"yes\" is not a whole number from 0 to 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        // A failed parse yields an empty optional and fills the error text.
        EXPECT_FALSE(parse(c.text, &error));
        EXPECT_EQ(error.toStdString(), c.error);
    }
}

TEST(BusFile, TheSampleBusFileIsValid)
{
    QString error;
    // SIMULATOR_TEST_DATA names the test data directory; the sample file there must keep parsing.
    const auto bus =
        loadBusFile(QStringLiteral(SIMULATOR_TEST_DATA "/sample_bus.ini"), Start, &error);
    ASSERT_TRUE(bus) << error.toStdString();
    EXPECT_EQ(bus->collectors.size(), 9u);
    EXPECT_EQ(bus->relays.size(), 2u);
    EXPECT_EQ(bus->pingPeriodMs, 5000);
    EXPECT_FALSE(
        loadBusFile(QStringLiteral(SIMULATOR_TEST_DATA "/no_such_bus.ini"), Start, &error));
    // A file that cannot be opened fails with an error starting "cannot read".
    EXPECT_TRUE(error.startsWith(QStringLiteral("cannot read"))) << error.toStdString();
}

TEST(BusFile, DefaultBusHasSixCollectorsAndTheTwoRelayControllers)
{
    const BusConfig bus = defaultBus(StartMs);
    QStringList ids;
    for (const CollectorConfig& c : bus.collectors) {
        ids << c.id;
        // Every default collector is poured before the start, but less than 11 days earlier.
        EXPECT_LT(c.pour.pourMs, StartMs);
        EXPECT_GT(c.pour.pourMs, StartMs - 11 * 24 * Hour);
    }
    EXPECT_EQ(ids.join(QLatin1Char(',')), QStringLiteral("1001,1002,1003,1004,1005,1006"));
    ASSERT_EQ(bus.relays.size(), 2u);
    EXPECT_EQ(bus.relays[0].id, QStringLiteral("0222"));
    EXPECT_EQ(bus.relays[1].id, QStringLiteral("0223"));
    // The default ping period is 0, unlike the sample file's 5000.
    EXPECT_EQ(bus.pingPeriodMs, 0);
}
