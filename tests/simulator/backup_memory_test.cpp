/*
 * Checks the backup memory of a simulated collector, where each day of the month owns 48 half-hour
 * slots of 22 bytes. readBackup sends the memory-read frame and trims the single answer, while
 * record and empty build the expected answers. The tests cover which past half hour a slot holds,
 * slots left blank by recording limits or lost power, unaligned and out-of-range reads, and stamps
 * taken from the adapter clock.
 */
#include "sim_fixture.h"

#include "common/text_number.h"
#include "device/simulator/sim_time.h"

namespace {

using V = std::vector<int>;

// Reads `count` records from a memory address of collector 1234 and returns the
// answer's first 2 + 22 * count values.
V readBackup(SimBus& bus, int address, int count = 1)
{
    // Clearing first lets the size check count only this answer.
    bus.reports.clear();
    // ID 12 34, then the address as high and low byte (25696 goes out as 100, 96), then the record
    // count.
    bus.send({240, 241, 242, 12, 34, address / 256, address % 256, count});
    bus.clock.advance(1000);
    EXPECT_EQ(bus.reports.size(), 1u);
    if (bus.reports.empty())
        return {};
    // Keeps the two ID bytes plus 22 bytes per record.
    return SimBus::head(bus.reports[0].bytes, std::size_t(2 + 22 * count));
}

int addressOf(int day, int slot)
{
    // Days are 1-based: day 25, slot 16 gives 22 * (16 + 48 * 24) = 25696, and day 31, slot 47
    // gives 32714, the last record.
    return 22 * (slot + 48 * (day - 1));
}

CollectorConfig backupCollector()
{
    return fixedCollector("1234", 250, {25.3, -24.5, 0.0, 20.0, 20.0, 20.0, 20.0, 20.0});
}

const V FixedValues{80, 30, 55, 75, 75, 75, 75, 75, 3, 5, 0, 0, 0, 0, 0, 0};

V record(int yy, int mm, int dd, int hh, int nn)
{
    // ID, the record mark 220, then two-digit year, month, day, hour and minute.
    V r{12, 34, 220, yy, mm, dd, hh, nn};
    r.insert(r.end(), FixedValues.begin(), FixedValues.end());
    return r;
}

V empty()
{
    V r{12, 34};
    // A slot without a record is 22 bytes of 255, so it has no 220 mark.
    r.insert(r.end(), 22, 255);
    return r;
}

} // namespace

TEST(SimulatorBackup, EachSlotHoldsTheLatestPastHalfHourOfItsDayOfTheMonth)
{
    SimBus bus(busWith({backupCollector()})); // Monday 2026-03-02 08:00:00
    const struct {
        int day, slot;
        V expected;
    } cases[] = {
        {25, 16, record(26, 2, 25, 8, 0)}, // address 25696: last month
        {2, 16, record(26, 3, 2, 8, 0)},   // this very half hour
        {2, 17, record(26, 2, 2, 8, 30)},  // not yet today: a month back
        {1, 0, record(26, 3, 1, 0, 0)},      {1, 47, record(26, 3, 1, 23, 30)},
        {31, 47, record(26, 1, 31, 23, 30)}, // February has no 31st
        {30, 10, record(26, 1, 30, 5, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " slot " << c.slot);
        EXPECT_EQ(readBackup(bus, addressOf(c.day, c.slot)), c.expected);
        const auto r = bus.sim->backupRecord(QStringLiteral("1234"), c.day, c.slot);
        ASSERT_TRUE(r && r->present);
        EXPECT_EQ(r->time, QDateTime(QDate(2000 + c.expected[3], c.expected[4], c.expected[5]),
                                     QTime(c.expected[6], c.expected[7])));
        EXPECT_EQ(r->texts[0], QStringLiteral("025.30"));
        EXPECT_EQ(r->texts[1], QStringLiteral("-025.50"));
    }
    // One frame is sent per readBackup call.
    EXPECT_EQ(bus.sim->frameCount(FrameKind::ReadBackupRecord), int(std::size(cases)));
}

TEST(SimulatorBackup, SlotsWithoutARecordAnswerWithoutTheMark)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0, 0));
    CollectorConfig c = backupCollector();
    // Recording starts 2026-02-10 12:00, so every earlier slot stays blank.
    c.recordingSinceMs = localMsOf(2026, 2, 10, 12, 0);
    // A no-record time blanks the slot containing it: 09:10 falls in slot 18, which starts at
    // 09:00.
    c.noRecordMs = {localMsOf(2026, 3, 1, 8, 0), localMsOf(2026, 3, 1, 9, 10)};
    SimBus bus(busWith({c}), start);

    EXPECT_EQ(readBackup(bus, addressOf(1, 16)), empty()); // erased half hour
    EXPECT_EQ(readBackup(bus, addressOf(1, 18)), empty()); // 09:00, holds 09:10
    EXPECT_EQ(readBackup(bus, addressOf(1, 17)), record(26, 3, 1, 8, 30));
    EXPECT_EQ(readBackup(bus, addressOf(10, 23)), empty()); // 2026-02-10 11:30
    EXPECT_EQ(readBackup(bus, addressOf(10, 24)), record(26, 2, 10, 12, 0));
    EXPECT_EQ(readBackup(bus, addressOf(31, 0)), empty()); // January: too early
    // An empty slot still yields a record, only with present false.
    EXPECT_FALSE(bus.sim->backupRecord(QStringLiteral("1234"), 31, 0)->present);
}

TEST(SimulatorBackup, NoRecordsAreKeptWhileTheCollectorsHaveNoPower)
{
    SimBus bus(busWith({backupCollector()}));
    bus.clock.advance(10 * 60000);                                 // 08:10
    // The sixth byte of frame 114 92 switches collector power, 0 off and 1 on.
    bus.send({240, 241, 242, 114, 92, 0, 0, 0, 0, 0, 0, 0, 0, 0}); // power off
    bus.clock.advance(90 * 60000);                                 // 09:40
    bus.send({240, 241, 242, 114, 92, 1, 0, 0, 0, 0, 0, 0, 0, 0}); // power on
    bus.clock.advance(60 * 60000);                                 // 10:40
    EXPECT_EQ(readBackup(bus, addressOf(2, 16)), record(26, 3, 2, 8, 0));
    // Slots 17 to 19 (08:30 to 09:30) pass while power is off, while slot 16 was written at 08:00
    // before the cut.
    EXPECT_EQ(readBackup(bus, addressOf(2, 17)), empty());
    EXPECT_EQ(readBackup(bus, addressOf(2, 18)), empty());
    EXPECT_EQ(readBackup(bus, addressOf(2, 19)), empty());
    EXPECT_EQ(readBackup(bus, addressOf(2, 20)), record(26, 3, 2, 10, 0));
}

TEST(SimulatorBackup, MemoryIsReadFromAnyAddressAndForTwoRecords)
{
    SimBus bus(busWith({backupCollector()}));
    // Two bytes into the record of day 1, slot 0.
    V shifted = record(26, 3, 1, 0, 0);
    // Address 2 skips the mark and year of slot 0, so the answer ends with those two bytes of slot
    // 1.
    shifted.erase(shifted.begin() + 2, shifted.begin() + 4);
    const V next = record(26, 3, 1, 0, 30);
    shifted.insert(shifted.end(), next.begin() + 2, next.begin() + 4);
    EXPECT_EQ(readBackup(bus, 2), shifted);

    V two = record(26, 3, 1, 0, 0);
    two.insert(two.end(), next.begin() + 2, next.end());
    EXPECT_EQ(readBackup(bus, 0, 2), two);

    V beyond{12, 34};
    beyond.insert(beyond.end(), 22, 255);
    // 31 * 48 * 22 = 32736 is the first address past day 31; it and any higher address read as
    // 255.
    EXPECT_EQ(readBackup(bus, 32736), beyond);
    EXPECT_EQ(readBackup(bus, 65535), beyond);
}

TEST(SimulatorBackup, RecordsCarryTheAdapterClockAndTheModelValuesOfTheirTime)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(8, 0, 0));
    BusConfig cfg = defaultBus(localMsOf(start));
    cfg.adapter.clockOffsetS = 3600; // the adapter runs an hour ahead
    SimBus bus(cfg, start);
    bus.reports.clear();
    bus.send({240, 241, 242, 10, 3, addressOf(2, 18) / 256, addressOf(2, 18) % 256, 1});
    bus.clock.advance(1000);
    ASSERT_EQ(bus.reports.size(), 1u);
    const HidPayload& p = bus.reports[0].bytes;
    // At the 08:00 start the adapter clock reads 09:00, so the 09:00 slot is already written and
    // carries that stamp.
    EXPECT_EQ(SimBus::head(p, 8), (V{10, 3, 220, 26, 3, 2, 9, 0}));
    const auto rec = bus.sim->backupRecord(QStringLiteral("1003"), 2, 18);
    ASSERT_TRUE(rec && rec->present);
    for (int k = 0; k < 8; ++k) {
        // Stamped 09:00 by the adapter, measured at 08:00 true time.
        const double model = *bus.sim->modelTemperature(QStringLiteral("1003"), k + 1, start);
        const double value = leadingNumber(rec->texts[std::size_t(k)]);
        // The stored text may differ from the model by up to 0.05; 1e-9 absorbs floating-point
        // error.
        EXPECT_NEAR(value, model, 0.05 + 1e-9) << "sensor " << k + 1;
        // Report byte i is memory byte i - 2, because the two ID bytes come first.
        EXPECT_EQ(p[std::size_t(8 + k)], rec->memory[std::size_t(6 + k)]);
        EXPECT_EQ(p[std::size_t(16 + k)], rec->memory[std::size_t(14 + k)]);
    }
}
