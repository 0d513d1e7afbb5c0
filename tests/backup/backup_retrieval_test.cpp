/*
 * Checks backup retrieval, which reads half-hour records back from a collector's memory into the
 * measurement store. The pure helpers come first: slotsOfDay lists a day's 48 half-hour slots with
 * their memory addresses, alongside the date choice texts. recogniseBackupReply and
 * backupRecordRow turn one raw answer into a row. The fixture tests then run BackupRetrieval over
 * the simulated bus: the slot address goes out as two bytes, slots are asked latest first,
 * outcomes are counted into label texts, and alarms are listed. Records already stored or from
 * another month are not stored again, and the gaps of an unplugged line are found with storedSlots
 * and filled.
 */
#include "acquisition/acquisition_fixture.h"

#include "backup/backup_opening.h"
#include "backup/backup_retrieval.h"
#include "backup/backup_slots.h"
#include "backup/backup_texts.h"
#include "device/replies.h"

namespace T = backup_texts;

namespace {

// Builds collector 1234 with layout 55; each set entry of fixed pins that sensor's temperature.
CollectorConfig collector1234(std::array<std::optional<double>, 8> fixed)
{
    CollectorConfig c;
    c.id = "1234";
    c.layout = 55;
    c.fixedC = fixed;
    return c;
}

// The demo start: Monday 2026-03-02 08:00:00.
class BackupRetrievalTest : public AcquisitionFixture {
protected:
    // Puts only this collector on the bus, then binds station 7 to it.
    void startWith(CollectorConfig c)
    {
        BusConfig bus;
        bus.collectors = {std::move(c)};
        startSite(bus);
        setStations({record(7, "1234")});
    }
    // Builds a new BackupRetrieval over the acquisition's context and scheduler on each call.
    BackupRetrieval retrieval() { return BackupRetrieval(acquisition->context(), acquisition->scheduler()); }
    // Takes day then slot, while backupRecordAddress takes slot then day. The optional is
    // dereferenced, so both must name a slot it accepts.
    static int address(int day, int slot) { return *backupRecordAddress(slot, day); }
    // The ReadBackupRecord frames the bus received: address high, low.
    std::vector<std::pair<int, int>> backupFrames() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& f : sim->receivedFrames()) {
            if (f.kind == FrameKind::ReadBackupRecord)
                out.emplace_back(f.bytes[5], f.bytes[6]);
        }
        return out;
    }
    QStringList storedIds(int station = 7) const
    {
        QStringList ids;
        // Each row is listed as myId/collectorId; back-filled rows carry the collector id with an
        // A appended.
        for (const MeasurementRow& r : MeasurementStore(home.context()).stationRows(station))
            ids << r.myId + "/" + r.collectorId;
        return ids;
    }
};

TEST(BackupSlots, TodayListsTheSlotsThatStartedAtLeastFifteenMinutesAgo)
{
    const QDate day(2026, 3, 25);
    const struct {
        QTime now;
        int count;
        QString last;
    } cases[] = {
        {QTime(8, 20), 17, "08时00分～08时30分"},
        {QTime(8, 10), 16, "07时30分～08时00分"},
        {QTime(8, 15), 17, "08时00分～08时30分"},
        {QTime(0, 5), 1, "00时00分～00时30分"},
        {QTime(23, 50, 59), 48, "23时30分～00时00分"},
    };
    // At 08:20 the 08:00 slot is 20 minutes old and listed, giving 17 slots (indices 0 to 16). At
    // 08:10 it is 10 minutes old, giving 16, and at exactly 08:15 it counts. The 00:05 case still
    // expects its first slot.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        // With false, the slot text carries no address.
        const auto listed = slotsOfDay(day, QDateTime(day, c.now), false);
        ASSERT_EQ(int(listed.size()), c.count);
        EXPECT_EQ(listed.back().text, c.last);
    }
    // A past day lists all 48; the factory login sees the addresses.
    const auto past = slotsOfDay(day, QDateTime(day.addDays(3), QTime(0, 0)), true);
    ASSERT_EQ(past.size(), 48u);
    // Index 16 is 08:00 because each slot is 30 minutes; with the factory flag, the address is
    // appended to the text.
    EXPECT_EQ(past[16].text, "08时00分～08时30分[地址=25696]");
    EXPECT_EQ(past[16].address, 25696);
    EXPECT_EQ(past[16].start, QDateTime(day, QTime(8, 0)));

    // The choices run back from the given day: 32 entries, that day first and the day 31 days
    // earlier last. dateOfItemText parses an item text back to its date.
    const auto dates = dateChoices(QDate(2026, 3, 2));
    ASSERT_EQ(dates.size(), 32u);
    EXPECT_EQ(dateItemText(dates.front()), "2026年03月02日");
    EXPECT_EQ(dateItemText(dates.back()), "2026年01月30日");
    EXPECT_EQ(dateOfItemText("2026年01月30日"), QDate(2026, 1, 30));
}

// Answers as received, the record they give (nothing when not stored).
TEST(BackupRecords, RepairsChecksAndValuesOfARecord)
{
    // Collector 1234 has the id bytes 12 and 34.
    const HardwareId id{12, 34};
    // Turns the byte list into the comma-terminated text the recogniser takes.
    auto text = [](std::vector<int> v) {
        QString s;
        for (int x : v)
            s += QString::number(x) + ",";
        return s;
    };
    // An answer is the head (id bytes, marker 220, then year, month, day, hour and minute),
    // followed by eight integer bytes and eight fraction bytes.
    auto withValues = [](std::vector<int> head, std::vector<int> ints, std::vector<int> fracs) {
        head.insert(head.end(), ints.begin(), ints.end());
        head.insert(head.end(), fracs.begin(), fracs.end());
        return head;
    };
    // 80 with 25 gives 025.25 (80.25 - 55), 75 with 99 gives 020.99, and 209 is read as E1.
    const std::vector<int> ints{80, 30, 55, 209, 75, 75, 75, 75};
    const std::vector<int> fracs{25, 5, 0, 0, 0, 0, 0, 99};
    // Losing the leading id byte or gaining a stray byte in front is still recognised. An
    // impossible minute or day gives a Record but no row, all 255 after the id is NoRecord, and a
    // short answer or another id is a communication error.
    const struct {
        const char* name;
        std::vector<int> answer;
        BackupReply::Outcome outcome;
        QString myId; // empty: not stored
    } cases[] = {
        {"first value lost", withValues({34, 220, 13, 6, 25, 8, 0}, ints, fracs),
         BackupReply::Outcome::Record, "20130625080000"},
        {"stray value in front", withValues({7, 12, 34, 220, 26, 3, 1, 23, 30}, ints, fracs),
         BackupReply::Outcome::Record, "20260301233000"},
        {"minute 75", withValues({12, 34, 220, 26, 3, 1, 8, 75}, ints, fracs),
         BackupReply::Outcome::Record, ""},
        {"31 June", withValues({12, 34, 220, 26, 6, 31, 8, 0}, ints, fracs),
         BackupReply::Outcome::Record, ""},
        {"no mark", {12, 34, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                     255, 255, 255, 255, 255, 255, 255, 255},
         BackupReply::Outcome::NoRecord, ""},
        {"too short", {12, 34, 220, 26, 3, 1, 8, 0, 80}, BackupReply::Outcome::CommunicationError, ""},
        {"foreign", withValues({12, 35, 220, 26, 3, 1, 8, 0}, ints, fracs),
         BackupReply::Outcome::CommunicationError, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BackupReply reply = recogniseBackupReply(text(c.answer), id);
        ASSERT_EQ(reply.outcome, c.outcome);
        if (c.outcome != BackupReply::Outcome::Record)
            continue;
        // The row is empty when the date and time fields do not form a valid moment.
        const auto row = backupRecordRow(reply.values, "7");
        ASSERT_EQ(row.has_value(), !c.myId.isEmpty());
        if (!row)
            continue;
        EXPECT_EQ(row->myId, c.myId);
        // Date and time are rebuilt from myId, whose digits hold year, month, day, hour, minute
        // and seconds.
        EXPECT_EQ(row->date, c.myId.left(4) + "-" + c.myId.mid(4, 2) + "-" + c.myId.mid(6, 2));
        EXPECT_EQ(row->time, c.myId.mid(8, 2) + ":" + c.myId.mid(10, 2) + ":00");
        EXPECT_EQ(row->collectorId, "1234A");
        EXPECT_EQ(row->stationNumber, "7");
        // Negative values as the live decoder has them: 30.5 - 55 = -24.5.
        EXPECT_EQ(row->t, (std::array<QString, 8>{"025.25", "-024.50", "000.00", "E1", "020.00",
                                                  "020.00", "020.00", "020.99"}));
    }
}

TEST_F(BackupRetrievalTest, TheSlotAddressTravelsAsTwoBytes)
{
    startWith(collector1234({25.3, -24.5, 0, 20, 20, 20, 20, 20}));
    // 100 and 96 are the two bytes of 25696, since 100 * 256 + 96 = 25696, the address of day 25,
    // slot 16.
    const BackupFetch fetch = retrieval().FetchBackupRecord({12, 34}, 100, 96, "7", QDate(2026, 2, 25));
    EXPECT_EQ(fetch, BackupFetch::Stored);
    EXPECT_EQ(backupFrames(), (std::vector<std::pair<int, int>>{{100, 96}}));
    EXPECT_EQ(address(25, 16), 25696);
    // Slot 16 is stored as 08:00 on the date given to the fetch.
    EXPECT_EQ(storedIds(), QStringList{"20260225080000/1234A"});
    EXPECT_EQ(model.statusText(), T::idleStatus());
}

TEST_F(BackupRetrievalTest, ABackFilledReadingEqualsTheLiveReadingOfTheSameBytes)
{
    startWith(collector1234({25.3, -24.5, -0.5, 0, 80.2, 20, -10.1, 33.3}));
    // Reads the collector live first, so its texts can be compared with the back-filled row built
    // from the same fixed values.
    acquisition->QueryOneStation(1);
    const auto live = collectorTexts("1234");
    const BackupRunResult result =
        retrieval().run("7#", "1234", QDate(2026, 3, 2), {address(2, 16)});
    ASSERT_EQ(result.storedRows.size(), 1u);
    EXPECT_EQ(result.storedRows[0].t, live);
    // Sensor 2 at -24.5 shows that negative values get the same padded form on both paths.
    EXPECT_EQ(result.storedRows[0].t[1], "-024.50");
}

TEST_F(BackupRetrievalTest, ThreeSlotsOneWithoutRecordOneTimingOut)
{
    CollectorConfig c = collector1234({20, 20, 20, 20, 20, 20, 20, 20});
    // The 08:30 record, slot 17, is absent from the collector's memory.
    c.noRecordMs = {localMsOf(2026, 3, 1, 8, 30)};
    startWith(c);
    QStringList progress;
    const BackupRunResult result = retrieval().run(
        "7#", "1234", QDate(2026, 3, 1), {address(1, 16), address(1, 17), address(1, 18)},
        [&](const QString& text) {
            progress << text;
            // The earliest slot, asked last, gets no answer.
            if (text == T::runningItem(3, 3))
                sim->setFault("1234", fault([](FaultSpec& f) { f.silent = true; }));
        });
    EXPECT_EQ(progress, (QStringList{"正在通讯.....", "共3项，正在执行第 1 项", "共3项，正在执行第 2 项",
                                     "共3项，正在执行第 3 项", "执行完毕。3项中共有1个有效数据项。"}));
    EXPECT_EQ(result.label2, "执行完毕。3项中共有1个有效数据项。");
    EXPECT_EQ(result.label3, "其中：该时段无备份数据[1]个，通讯错误[1]个。");
    EXPECT_TRUE(result.label3Visible);
    EXPECT_EQ(result.noRecord, 1);
    EXPECT_EQ(result.communicationErrors, 1);
    // Latest slot first.
    EXPECT_EQ(backupFrames(), (std::vector<std::pair<int, int>>{
                                  {address(1, 18) / 256, address(1, 18) % 256},
                                  {address(1, 17) / 256, address(1, 17) % 256},
                                  {address(1, 16) / 256, address(1, 16) % 256}}));
    // Only the 09:00 slot, 18, is stored: slot 17 had no record and slot 16 got no answer.
    EXPECT_EQ(storedIds(), QStringList{"20260301090000/1234A"});
    EXPECT_EQ(model.statusText(), T::tooFewValuesStatus());
}

TEST_F(BackupRetrievalTest, AllSlotsGoodThenAgainNothingIsStoredTwice)
{
    startWith(collector1234({20, 20, 20, 20, 20, 20, 20, 20}));
    // Timers run so the test can see the patrol tick held during the run and running again
    // afterwards.
    acquisition->startTimers();
    const std::vector<int> listed{address(1, 0), address(1, 1), address(1, 47)};
    bool tickRanDuringRun = false;
    BackupRunResult result =
        retrieval().run("7#", "1234", QDate(2026, 3, 1), listed, [&](const QString&) {
            // Notes whether the tick was running at any progress report.
            tickRanDuringRun |= acquisition->scheduler().tickRunning();
        });
    EXPECT_FALSE(tickRanDuringRun);
    EXPECT_TRUE(acquisition->scheduler().tickRunning());
    EXPECT_EQ(result.label2, "执行完毕。校验正确。");
    EXPECT_FALSE(result.label3Visible);
    EXPECT_EQ(result.label3, "");
    // Slots 0, 1 and 47 are stored as 00:00, 00:30 and 23:30.
    EXPECT_EQ(storedIds(), (QStringList{"20260301000000/1234A", "20260301003000/1234A",
                                        "20260301233000/1234A"}));

    // Running the same slots again stores nothing new and counts all three as already stored.
    result = retrieval().run("7#", "1234", QDate(2026, 3, 1), listed);
    EXPECT_EQ(result.label2, "执行完毕。校验正确。");
    EXPECT_EQ(result.alreadyStored, 3);
    EXPECT_EQ(result.label3, T::alreadyStoredDetail(3));
    EXPECT_TRUE(result.label3Visible);
    EXPECT_EQ(storedIds().size(), 3);
}

// The memory address of a day is shared by that day of every month: a record
// of another month is not stored as the day asked for.
TEST_F(BackupRetrievalTest, ARecordOfAnotherMonthIsNotStored)
{
    startWith(collector1234({20, 20, 20, 20, 20, 20, 20, 20}));
    // February 1st asked: day 1 of the memory holds 1 March by now.
    const BackupRunResult result =
        retrieval().run("7#", "1234", QDate(2026, 2, 1), {address(1, 16), address(1, 17)});
    // Records of the wrong month count as no record, not as communication errors.
    EXPECT_EQ(result.noRecord, 2);
    EXPECT_EQ(result.label2, "执行完毕。2项中共有0个有效数据项。");
    EXPECT_EQ(result.label3, "其中：该时段无备份数据[2]个，通讯错误[0]个。");
    EXPECT_TRUE(storedIds().isEmpty());
}

TEST_F(BackupRetrievalTest, BackFilledReadingsThatWouldHaveAlarmedAreListed)
{
    // Sensor 1 at 60 against the minimum 20 gives 60 - 20 = 40, above the threshold 25. Of the
    // sensors at 20, the alarm names 7#.
    startWith(collector1234({60, 20, 20, 20, 20, 20, 20, 31}));
    setApp(keys::AlarmEnabled, "1");
    setApp(keys::AlarmThreshold, "25");
    const BackupRunResult result =
        retrieval().run("7#", "1234", QDate(2026, 3, 1), {address(1, 20)});
    ASSERT_EQ(result.alarms.size(), 1);
    EXPECT_EQ(result.alarms[0], "2026-03-01 10:00:00 1#和7#传感器温差=40>25℃");
    EXPECT_EQ(result.label2, "执行完毕。校验正确。");
    // label3 is the alarm heading, a CRLF, then the alarm lines.
    EXPECT_EQ(result.label3, T::alarmsDetail() + "\r\n" + result.alarms[0]);
    EXPECT_TRUE(result.label3Visible);
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_TRUE(logLines().last().endsWith("7#站点，补取备份数据报警，" + result.alarms[0]))
        << logLines().last().toStdString();

    // Alarm off: nothing listed.
    setApp(keys::AlarmEnabled, "0");
    // Slot 21 is asked, so the run reads a record not yet stored.
    EXPECT_TRUE(retrieval().run("7#", "1234", QDate(2026, 3, 1), {address(1, 21)}).alarms.isEmpty());
}

// The demo: the line is unplugged for two hours; the gaps are found and filled
// from the collector, and the day then has a reading in every slot, none twice.
TEST_F(BackupRetrievalTest, TheGapOfAnUnpluggedLineIsFoundAndFilled)
{
    startWith(collector1234({20, 21, 22, 23, 24, 25, 26, 27}));
    MeasurementStore store(home.context());
    const QDate day(2026, 3, 1);
    std::vector<MeasurementRow> patrols;
    for (int slot = 0; slot < 48; ++slot) {
        if (slot >= 20 && slot < 24)
            continue; // 10:00 to 12:00: the line was unplugged
        // Each patrol row lies 10 minutes into its slot: slot 5 gives 02:40.
        const QDateTime at(day, QTime(slot / 2, (slot % 2) * 30 + 10));
        patrols.push_back(measurementRowAt(at, "1234", "7", {"20", "21", "22", "23", "24", "25", "26", "27"}));
    }
    ASSERT_TRUE(store.insert(patrols));
    // storedSlots marks which of the 48 slots already hold a row of station 7 on that day.
    auto held = storedSlots(store, 7, day);
    std::vector<int> missing;
    // The fixture clock is already past this day, so all 48 slots are listed.
    for (const BackupSlot& slot : slotsOfDay(day, clock.now(), false)) {
        if (!held[std::size_t(slot.index)])
            missing.push_back(slot.address);
    }
    EXPECT_EQ(missing, (std::vector<int>{address(1, 20), address(1, 21), address(1, 22),
                                         address(1, 23)}));
    const BackupRunResult result = retrieval().run("7#", "1234", day, missing);
    EXPECT_EQ(result.storedRows.size(), 4u);
    held = storedSlots(store, 7, day);
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](bool b) { return b; }));
    EXPECT_EQ(store.stationRowsOn(7, day).size(), 48u);
    // Readings of other stations or days do not mark a slot.
    store.insert(measurementRowAt(QDateTime(day.addDays(1), QTime(1, 0)), "1234", "7", {}));
    store.insert(measurementRowAt(QDateTime(day, QTime(1, 0)), "1234", "8", {}));
    EXPECT_EQ(storedSlots(store, 8, day)[2], true);
    EXPECT_EQ(storedSlots(store, 8, day)[3], false);
    EXPECT_EQ(storedSlots(store, 7, day.addDays(1))[2], true);
    EXPECT_EQ(storedSlots(store, 7, day.addDays(1))[1], false);
}

TEST_F(BackupRetrievalTest, OpeningNeedsAnEnabledWellFormedStation)
{
    startWith(collector1234({20, 20, 20, 20, 20, 20, 20, 20}));
    // Slots 1 to 4 in order: station 7, a raw record the opening reports as misconfigured, station
    // 9, which it reports as stopped, and station 12 on collector 0034.
    setStations({record(7, "1234"), "3;0012;1;1;;1", record(9, "12", "11111111", "0"),
                 record(12, "0034")});
    const struct {
        int slot;
        QString message;
        QString title;
    } refusals[] = {
        {0, "请先在图形中选定站点", ""},
        {2, "本站配置有误！", "提示："},
        {3, "本站已经停用！", "提示："},
    };
    for (const auto& r : refusals) {
        // Slot 0 means nothing is selected and gets no title.
        const BackupOpening o = openBackupRetrieval(stations, r.slot);
        EXPECT_EQ(o.message, r.message);
        EXPECT_EQ(o.title, r.title);
    }
    const BackupOpening o = openBackupRetrieval(stations, 4);
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(o.caption, "从采集器中获取备份数据：站点编号12，采集器硬件ID：0034");
    EXPECT_EQ(o.collectorId, "0034");
    // The choice list holds 3 stations. Station 9 stays listed with its id padded to 0012, and
    // chosen is the index of station 12.
    ASSERT_EQ(o.stations.size(), 3u);
    EXPECT_EQ(o.stations[1].item, "9#");
    EXPECT_EQ(o.stations[1].collectorId, "0012");
    EXPECT_EQ(o.chosen, 2);
}

// The demo as a site engineer tries it: patrols every 30 minutes, the USB line
// unplugged from 09:10 to 11:10, then the gaps are ticked and read back. Every
// half hour of the morning then holds exactly one reading of the station.
TEST_F(BackupRetrievalTest, TwoHoursUnpluggedThenTheGapsAreFilledWithoutDuplicates)
{
    startWith(collector1234({20, 21, 22, 23, 24, 25, 26, 27}));
    model.setIntervalCaption(u8("30 分钟"));
    acquisition->startTimers();
    clock.advance(70 * 60000LL); // 09:10
    sim->unplug();
    clock.advance(120 * 60000LL); // 11:10
    sim->replug();
    clock.advance(80 * 60000LL); // 12:30
    // Stopping the timers keeps further patrols from adding rows while the gaps are searched.
    acquisition->stopTimers();

    MeasurementStore store(home.context());
    const QDate day = clock.now().date();
    auto held = storedSlots(store, 7, day);
    std::vector<int> missing;
    QStringList missingTimes;
    for (const BackupSlot& slot : slotsOfDay(day, clock.now(), false)) {
        // Only slots from 16, 08:00, onwards are searched, because earlier slots precede the
        // fixture's start.
        if (slot.index >= 16 && !held[std::size_t(slot.index)]) {
            missing.push_back(slot.address);
            missingTimes << slot.start.toString("HH:mm");
        }
    }
    // The half hours the line was away, and 08:00 (the first patrol was at 08:30).
    EXPECT_EQ(missingTimes.mid(0, 4), (QStringList{"08:00", "09:30", "10:00", "10:30"}));
    const BackupRunResult result = retrieval().run("7#", "1234", day, missing);
    EXPECT_EQ(result.label2, u8("执行完毕。校验正确。"));
    // Every missing slot yields one stored row.
    EXPECT_EQ(result.storedRows.size(), missing.size());

    // Every half hour from 08:00 to 12:00 holds exactly one reading: a live one
    // where the line was there, one read back in the gaps.
    std::array<int, 48> perSlot{};
    int readBack = 0;
    for (const MeasurementRow& r : store.stationRowsOn(7, day)) {
        // slotOfTime maps each row's time to its slot index, so rows are counted per slot.
        ++perSlot[std::size_t(slotOfTime(r.time))];
        // Back-filled rows are told apart by the collector id with A appended.
        readBack += r.collectorId == "1234A" ? 1 : 0;
    }
    for (int slot = 16; slot < 24; ++slot)
        EXPECT_EQ(perSlot[std::size_t(slot)], 1) << "slot " << slot;
    EXPECT_EQ(readBack, int(missing.size()));
}

} // namespace
