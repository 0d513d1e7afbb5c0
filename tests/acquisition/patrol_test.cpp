/*
 * Tests Acquisition::Patrol on the simulated bus in virtual time. It covers what is stored and
 * shown, which frames go out and how long a patrol takes. It also covers retries and failures,
 * unusable or disabled stations, power saving, the pause setting, a StationTable as source, and
 * 255 stations. In these tests Patrol(-1) stores readings while Patrol(0) only displays them.
 * Durations are asserted as exact sums of the constants below, so a change in any wait or retry
 * count shows up as a timing mismatch.
 */
#include <QFile>
#include "acquisition_fixture.h"

#include "config/station_table.h"

namespace {

class PatrolTest : public AcquisitionFixture {};

// Time of one patrol: the adapter clock set (1 s reconnect wait, 10 ms for the
// line's initialisation frame at the reconnect, 10 ms after the send), then per read 1 s (reply
// within the first second) or 6 s (no reply), plus 2 s, and the pause after each enabled station.
constexpr std::int64_t kClockSetMs = 1020;
// A collector power switch: reconnect, 1 s, initialisation frame, the frame.
constexpr std::int64_t kPowerSwitchMs = 1020;
// A read answered in the first second, 1000 ms, plus the 2000 ms after it.
constexpr std::int64_t kAnsweredReadMs = 3000;
// A read with no reply, 6000 ms, plus the 2000 ms after it.
constexpr std::int64_t kSilentReadMs = 8000;
// The pause after each enabled station under the default setting.
constexpr std::int64_t kPauseMs = 3000;

TEST_F(PatrolTest, TwoAnsweringStationsAreStoredExactlyAsTheCollectorsReported)
{
    setStations({record(1, "1001"), record(2, "1005")});
    startSite();

    const std::int64_t took = timed([&] { acquisition->Patrol(-1); });

    // 1020 + 2 × (3000 + 3000) = 13020 ms, which matches the closing log line at 08:00:13.
    EXPECT_EQ(took, kClockSetMs + 2 * (kAnsweredReadMs + kPauseMs));
    const std::vector<MeasurementRow> rows = storedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].collectorId, "1001");
    EXPECT_EQ(rows[0].stationNumber, "1");
    EXPECT_EQ(rows[0].t, collectorTexts("1001"));
    EXPECT_EQ(rows[1].collectorId, "1005");
    EXPECT_EQ(rows[1].stationNumber, "2");
    EXPECT_EQ(rows[1].t, collectorTexts("1005"));
    EXPECT_TRUE(rows[1].t[0].contains('.')) << "layout 55 keeps two decimals";
    // MyId, date and time are the moment of the reading.
    EXPECT_EQ(rows[0].myId, "20260302080004");
    EXPECT_EQ(rows[0].date, "2026-03-02");
    EXPECT_EQ(rows[0].time, "08:00:04");

    EXPECT_EQ(model.statusText(), u8("通讯正常，空闲状态"));
    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], u8("2026-03-02 08:00:13，查询过程完成。"));

    EXPECT_EQ(frames(FrameKind::SetAdapterClock), 1);
    EXPECT_EQ(frames(FrameKind::ReadCollector), 2);
    // Two KeepAwake frames for each station visited, and the relay-off frame closes the patrol.
    EXPECT_EQ(frames(FrameKind::KeepAwake), 4);
    EXPECT_EQ(frames(FrameKind::AdapterRelayOff), 1);
    EXPECT_EQ(frames(FrameKind::CollectorPower), 0);
    EXPECT_EQ(frameSequence({FrameKind::InitUsbLine}).back(), FrameKind::AdapterRelayOff);

    for (int slot : {1, 2}) {
        const auto& view = model.station(slot);
        EXPECT_TRUE(view.popupVisible);
        EXPECT_EQ(view.popupColour, MainScreenModel::blue());
        EXPECT_EQ(view.labelTextColour, MainScreenModel::black());
    }
    QStringList lines;
    for (const QString& t : collectorTexts("1001"))
        lines << t;
    EXPECT_EQ(model.station(1).popupCaption, lines.join("\r\n"));
    EXPECT_FALSE(model.label1Visible());
    EXPECT_EQ(model.label1Text(), QString());
}

TEST_F(PatrolTest, StationBeingReadIsNamedAndMarkedRed)
{
    setStations({record(1, "1001"), record(7, "1002")});
    startSite();
    struct Seen {
        QString status;
        QString label1;
        bool label1Visible;
    };
    // Filled from stationChanged on each change that leaves slot 2's label red.
    std::vector<Seen> whileRed; // what the screen showed while slot 2 was red
    QObject::connect(&model, &MainScreenModel::stationChanged, [&](int slot) {
        if (slot == 2 && model.station(2).labelTextColour == MainScreenModel::red())
            whileRed.push_back({model.statusText(), model.label1Text(), model.label1Visible()});
    });

    acquisition->Patrol(0);

    ASSERT_FALSE(whileRed.empty());
    EXPECT_EQ(whileRed[0].status, u8("正在查看7＃站数据..."));
    // Slot 2 holds station number 7, and the label names the station number rather than the slot.
    EXPECT_EQ(whileRed[0].label1, "7#");
    EXPECT_TRUE(whileRed[0].label1Visible);
    EXPECT_EQ(model.station(2).labelTextColour, MainScreenModel::black());
    EXPECT_TRUE(storedRows().empty()) << "the menu patrol only displays";
}

TEST_F(PatrolTest, DisabledStationIsNeitherQueriedNorPausedFor)
{
    setStations({record(1, "1001"), record(2, "1002", "11111111", "0"), record(3, "1003")});
    startSite();

    const std::int64_t took = timed([&] { acquisition->Patrol(-1); });

    // Same sum as two stations: the disabled one costs neither a read nor a pause.
    EXPECT_EQ(took, kClockSetMs + 2 * (kAnsweredReadMs + kPauseMs));
    EXPECT_EQ(readsOf("1002"), 0);
    EXPECT_EQ(frames(FrameKind::KeepAwake), 4);
    EXPECT_EQ(storedRows().size(), 2u);
    EXPECT_EQ(model.statusText(), u8("通讯正常，空闲状态"));
    EXPECT_FALSE(model.station(2).popupVisible);
}

TEST_F(PatrolTest, StationAnsweringOnItsThirdAttemptIsStoredOnceAndNotRetried)
{
    setStations({record(1, "1001"), record(2, "1002")});
    BusConfig bus = defaultBusConfig();
    // Index 1 is collector 1002. It stays silent twice and answers on the third read, all within
    // the first pass, so there is no second pass.
    bus.collectors[1].fault.answerOnAttempt = 3;
    startSite(bus);

    const std::int64_t took = timed([&] { acquisition->Patrol(-1); });

    EXPECT_EQ(readsOf("1002"), 3);
    // 1020 + (3000 + 3000) + 2 × 8000 + (3000 + 3000) = 29020 ms.
    EXPECT_EQ(took, kClockSetMs + kAnsweredReadMs + kPauseMs + 2 * kSilentReadMs + kAnsweredReadMs +
                        kPauseMs);
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].t, collectorTexts("1002"));
    EXPECT_EQ(logLines().size(), 1) << "only the closing line";
    EXPECT_EQ(model.statusText(), u8("通讯正常，空闲状态"));
}

TEST_F(PatrolTest, StationSilentInBothPassesIsReportedAndMarkedRed)
{
    setStations({record(1, "1001"), record(2, "1002")});
    BusConfig bus = defaultBusConfig();
    bus.collectors[1].fault.silent = true;
    startSite(bus);

    const std::int64_t took = timed([&] { acquisition->Patrol(-1); });

    // Five reads of 1002: three in the first pass and two in the second.
    EXPECT_EQ(readsOf("1002"), 5);
    EXPECT_EQ(took, kClockSetMs + (kAnsweredReadMs + kPauseMs) + (3 * kSilentReadMs + kPauseMs) +
                        (2 * kSilentReadMs + kPauseMs));
    EXPECT_EQ(frames(FrameKind::KeepAwake), 6);
    EXPECT_EQ(storedRows().size(), 1u);
    // The first pass fails at 1020 + 6000 + 24000 = 31020 ms (08:00:31). The second fails at 31020
    // + 3000 + 16000 = 50020 ms (08:00:50). The close comes 3000 ms later, at 08:00:53.
    EXPECT_EQ(logLines(), QStringList({u8("2026-03-02 08:00:31，2#站点，HID方式查询失败。"),
                                       u8("2026-03-02 08:00:50，2#站点，HID方式重新查询失败。"),
                                       u8("2026-03-02 08:00:53，查询过程完成。")}));
    EXPECT_EQ(model.statusText(), u8("2026年03月02日08:00\r\n2#站通讯故障；\r\n"));
    EXPECT_EQ(model.station(2).popupColour, MainScreenModel::red());
    EXPECT_TRUE(model.station(2).popupVisible);
}

TEST_F(PatrolTest, AStationThatCannotBeReadIsNamedInTheSummaryAndTheLog)
{
    // Six fields: the enabled flag is missing. A collector ID that is not an ID
    // counts the same way and is never sent.
    const QString sixFields = "5;1003;1200;800;;11111111";
    const QString disabledBadId = "8;12345;1200;800;;11111111;0"; // disabled: skipped quietly
    for (const char* id : {"10x3", "abc", "99999", "-1"}) {
        const QString badId = QString("6;%1;1200;800;;11111111;1").arg(id);
        // Removing the log makes logLines see only this iteration's lines; TearDown at the end of
        // the loop clears the site.
        QFile::remove(home.path("log/HID_.log"));
        setStations({record(1, "1001"), sixFields, badId, disabledBadId});
        startSite();
        acquisition->Patrol(-1);
        EXPECT_EQ(model.statusText().section("\r\n", 1), u8("5#站配置有误；\r\n6#站配置有误；\r\n"))
            << id;
        EXPECT_EQ(frames(FrameKind::ReadCollector), 1) << id;
        EXPECT_EQ(frames(FrameKind::KeepAwake), 2) << id;
        const QStringList log = logLines();
        // Two configuration lines and the closing line. The disabled slot with a bad ID adds
        // nothing.
        ASSERT_EQ(log.size(), 3) << id;
        EXPECT_EQ(log[0].section(u8("，"), 1), u8("5#站点，站点配置有误，未查询：") + sixFields);
        EXPECT_EQ(log[1].section(u8("，"), 1), u8("6#站点，站点配置有误，未查询：") + badId);
        TearDown();
    }
    {
        const QString badId = "6;10x3;1200;800;;11111111;1";
        setStations({record(1, "1001"), sixFields, record(3, "1002"), badId, disabledBadId});
        BusConfig bus = defaultBusConfig();
        bus.collectors[1].fault.silent = true;
        startSite(bus);
        acquisition->Patrol(-1);
        // The configuration errors are listed before the communication failure, even though slot 3
        // comes before slot 4.
        EXPECT_EQ(model.statusText().section("\r\n", 1),
                  u8("5#站配置有误；\r\n6#站配置有误；\r\n3#站通讯故障；\r\n"));
    }
}

TEST_F(PatrolTest, PowerSavingSwitchesTheCollectorsOnFirstAndOffLast)
{
    setStations({record(1, "1001")});
    startSite();
    setApp(keys::PowerSave, "1");
    QStringList statuses;
    QObject::connect(&model, &MainScreenModel::statusChanged, [&] {
        if (statuses.isEmpty() || statuses.last() != model.statusText())
            statuses << model.statusText();
    });

    const std::int64_t took = timed([&] { acquisition->Patrol(-1); });

    // 1020 + 1020 (power on) + 3000 + 3000 + 3000 + 1020 (power off) = 12060 ms.
    EXPECT_EQ(took,
              kClockSetMs + kPowerSwitchMs + 3000 + kAnsweredReadMs + kPauseMs + kPowerSwitchMs);
    const auto kinds = frameSequence({FrameKind::InitUsbLine});
    const std::vector<FrameKind> expected{FrameKind::SetAdapterClock, FrameKind::CollectorPower,
                                          FrameKind::ReadCollector,   FrameKind::KeepAwake,
                                          FrameKind::KeepAwake,       FrameKind::AdapterRelayOff,
                                          FrameKind::CollectorPower};
    EXPECT_EQ(kinds, expected);
    std::vector<int> power;
    for (const auto& f : sim->receivedFrames())
        if (f.kind == FrameKind::CollectorPower)
            power.push_back(f.bytes[5]);
    // The byte at index 5 of the power frames is 1 when switching on and 0 when switching off.
    EXPECT_EQ(power, std::vector<int>({1, 0}));
    EXPECT_EQ(statuses.first(), u8("正在接通电源..."));
    EXPECT_EQ(storedRows().size(), 1u);
}

TEST_F(PatrolTest, PauseSettingIsReadOncePerPatrol)
{
    setStations({record(1, "1001"), record(2, "1002")});
    startSite();
    const struct {
        const char* pause;
        std::int64_t perStationMs;
    } cases[] = {{"0", 0}, {"10", 10000}, {"abc", 0}, {"-4", 0}, {"400", 327000}};
    for (const auto& c : cases) {
        setApp(keys::StationPause, c.pause);
        const std::int64_t took = timed([&] { acquisition->Patrol(0); });
        EXPECT_EQ(took, kClockSetMs + 2 * (kAnsweredReadMs + c.perStationMs)) << c.pause;
    }
}

TEST_F(PatrolTest, PatrolWalksTheStationTableSkippingDeletedSlots)
{
    StationTable table;
    for (int n = 1; n <= 3; ++n)
        table.append(*StationRecord::parse(record(n, QString::number(1000 + n))));
    // Slot 2 is removed, so the walk visits the records of 1001 and 1003 only.
    table.removeSlot(2);
    const StationTableSource source(table);
    startSite();
    // Built straight on the table source, without an offsets argument, apart from the fixture's
    // own acquisition.
    Acquisition onTable(clock, *link, home.context(), model, host, source);
    model.resetStations(table.count());

    onTable.Patrol(-1);

    EXPECT_EQ(readsOf("1001"), 1);
    EXPECT_EQ(readsOf("1002"), 0);
    EXPECT_EQ(readsOf("1003"), 1);
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 2u);
    // The second row keeps the station number 3 from the record, not its position.
    EXPECT_EQ(rows[1].stationNumber, "3");
    EXPECT_EQ(model.statusText(), u8("通讯正常，空闲状态"));
}

TEST_F(PatrolTest, PatrolOf255StationsStoresEveryCollectorsReading)
{
    BusConfig bus = defaultBusConfig();
    bus.collectors.clear();
    std::vector<QString> records;
    for (int n = 1; n <= 255; ++n) {
        // n % 6 cycles through the six default collector configurations, including the layouts of
        // 1005 and 1006, under new IDs from 1001 to 1255.
        CollectorConfig c = defaultBusConfig().collectors[static_cast<std::size_t>(n % 6)];
        c.id = QString::number(1000 + n);
        bus.collectors.push_back(c);
        records.push_back(record(n, c.id));
    }
    setStations(records);
    startSite(bus);

    const std::int64_t took = timed([&] { acquisition->Patrol(-1); });

    // 1020 + 255 × 6000 = 1531020 ms.
    EXPECT_EQ(took, kClockSetMs + 255 * (kAnsweredReadMs + kPauseMs));
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 255u);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const CollectorConfig& c = bus.collectors[k];
        ASSERT_EQ(rows[k].collectorId, c.id);
        ASSERT_EQ(rows[k].stationNumber, QString::number(k + 1));
        ASSERT_EQ(rows[k].t, collectorTexts(c.id)) << c.id.toStdString();
    }
    // Two KeepAwake frames for each of the 255 stations.
    EXPECT_EQ(frames(FrameKind::KeepAwake), 510);
    EXPECT_EQ(model.statusText(), u8("通讯正常，空闲状态"));
}

} // namespace
