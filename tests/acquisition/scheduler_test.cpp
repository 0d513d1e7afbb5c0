/*
 * Tests the acquisition scheduler through AcquisitionFixture, which provides a simulated bus
 * (sim), host callbacks (host), MainScreenModel, a VirtualClock and a temporary home. Each test
 * sets stations and settings, calls open to start the site, sets the interval caption and starts
 * the timers, then advances the clock. It then checks the traffic log, stored rows, the frames the
 * simulator received, host calls and the model's texts. An automatic patrol shows in the log as a
 * line of "▼" plus its start time, followed by the automatic-query line; patrolStarts collects
 * those times. The tests cover patrol timing, manual mode, line and adapter faults, the relay
 * script, backups, soft restarts, dialogs, the flash timer, and commands queued during a patrol.
 */
#include "acquisition_fixture.h"

#include <QDir>
#include <QFile>

namespace {

class SchedulerTest : public AcquisitionFixture {
protected:
    // The start time can be passed in so subclasses can begin at another wall time, as the
    // midnight test does.
    explicit SchedulerTest(QDateTime start = defaultStart()) : AcquisitionFixture(start) {}

    void SetUp() override
    {
        AcquisitionFixture::SetUp();
        // Two active stations, 1001 and 1002, unless a test sets others.
        setStations({record(1, "1001"), record(2, "1002")});
    }
    // Starts the site and opens the "main window" with the interval caption.
    void open(const QString& caption, BusConfig bus)
    {
        // The caption is set after the site starts and before the timers start.
        startSite(std::move(bus));
        model.setIntervalCaption(caption);
        acquisition->startTimers();
    }
    void open(const QString& caption) { open(caption, defaultBusConfig()); }
    // Milliseconds as long long, so long spans such as two hours cannot overflow an int.
    void advanceSeconds(int seconds) { clock.advance(seconds * 1000LL); }

    // The times ("yyyy-mm-dd hh:nn:ss") of the automatic patrols started so far
    // (from TrafficLog line `fromLine` on).
    QStringList patrolStarts(int fromLine = 0) const
    {
        QStringList starts;
        const QStringList lines = logLines();
        for (int i = fromLine; i < lines.size(); ++i) {
            // Only "▼" lines start a patrol; the next line must be the automatic-query line.
            if (!lines[i].startsWith(u8("▼")))
                continue;
            EXPECT_EQ(lines.value(i + 1), u8("      自动定时查询开始"));
            // mid(1) drops the "▼", leaving "yyyy-MM-dd HH:mm:ss".
            starts << lines[i].mid(1);
        }
        return starts;
    }
};

TEST_F(SchedulerTest, ThirtyMinutesCountDownAndPatrolTimeCountsTowardsTheNextInterval)
{
    open(u8("30 分钟"));
    // The default start is 08:00:00, so one second later the clock panel shows 08:00:01 and 1799
    // seconds remain.
    advanceSeconds(1);
    EXPECT_EQ(model.panelText(7), u8("巡检间隔:1800秒。"));
    EXPECT_EQ(model.label6Text(), u8("离下次自动巡检还有：1799秒"));
    EXPECT_EQ(model.panelText(4), "2026-03-02");
    EXPECT_EQ(model.panelText(6), "08:00:01");

    // 1800 seconds after the start the first patrol begins, at 08:30:00, and not one tick sooner.
    advanceSeconds(1799 - 1);
    EXPECT_TRUE(patrolStarts().isEmpty());
    EXPECT_EQ(model.label6Text(), u8("离下次自动巡检还有：1秒"));

    advanceSeconds(1);
    EXPECT_EQ(patrolStarts(), QStringList{"2026-03-02 08:30:00"});
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 2u);
    // Each stored row carries the values the simulator reports for that collector.
    EXPECT_EQ(rows[0].t, collectorTexts("1001"));
    EXPECT_EQ(rows[1].t, collectorTexts("1002"));
    EXPECT_EQ(model.label5Text(), u8("上次自动巡检于：08时30分"));
    EXPECT_EQ(model.portText(), u8("已连接"));
    EXPECT_EQ(model.statusText(), u8("通讯正常，空闲状态"));
    // The adapter check came before the patrol, the buzzer first.
    const auto kinds = frameSequence({FrameKind::InitUsbLine});
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(std::vector<FrameKind>(kinds.begin(), kinds.begin() + 4),
              std::vector<FrameKind>({FrameKind::QueryUsbLine, FrameKind::BuzzerSwitch,
                                      FrameKind::QueryAdapter, FrameKind::SetAdapterClock}));

    // 20 s of the sequence (from the line check on) count towards the next interval.
    advanceSeconds(30 * 60);
    EXPECT_EQ(patrolStarts(), QStringList({"2026-03-02 08:30:00", "2026-03-02 09:00:02"}));
    EXPECT_EQ(storedRows().size(), 4u);
    EXPECT_TRUE(host.relayRuns.empty()) << "relay control is off";
}

TEST_F(SchedulerTest, AutomaticPatrolStoresWhatEveryCollectorReported)
{
    // All three reply layouts (1005: 55, 1006: 0), a broken and a switched-off sensor.
    setStations({record(1, "1001"), record(2, "1002"), record(3, "1003", "11111101"),
                 record(4, "1004"), record(5, "1005"), record(6, "1006")});
    // Station 1003's flags "11111101" switch sensor 7 off, and sensor 2 of 1004 is made faulty.
    open(u8("1 分钟"));
    sim->setSensorFaulty("1004", 2, true);
    advanceSeconds(60);

    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        const QString id = QString::number(1001 + k);
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(rows[k].collectorId, id);
        EXPECT_EQ(rows[k].stationNumber, QString::number(k + 1));
        std::array<QString, 8> expected = collectorTexts(id);
        if (id == "1003")
            expected[6] = "202"; // switched off in the station's sensor flags
        EXPECT_EQ(rows[k].t, expected);
    }
    EXPECT_EQ(rows[3].t[1], "E1");
    // Collector 1005 replies in layout 55, whose values are six characters, as in "025.25".
    EXPECT_EQ(rows[4].t[0].size(), 6) << "layout 55 values have the form 000.00";
    EXPECT_FALSE(rows[5].t[0].contains('.')) << "layout 0 values are whole degrees";
    EXPECT_EQ(model.statusText(), u8("通讯正常，空闲状态"));
}

TEST_F(SchedulerTest, ManualModeNeverPatrols)
{
    open(u8("手动"));
    // Two hours in manual mode pass without a single log line or bus frame; the clock panel still
    // advances to 10:00:00.
    advanceSeconds(2 * 3600);
    EXPECT_EQ(model.panelText(7), u8("巡检间隔:手动模式"));
    EXPECT_EQ(model.label6Text(), u8("巡检:手动模式"));
    EXPECT_EQ(model.panelText(6), "10:00:00");
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(sim->receivedFrames().empty());
}

TEST_F(SchedulerTest, IntervalShorterThanThePatrolRunsThemBackToBack)
{
    // With a pause of 30 s one sequence takes 77 s: 1 s, the line check 2 s, the
    // adapter check 4 s, 3 s, the patrol 1 s + 2 x (3 s + 30 s). That is more than
    // each of these intervals, so the next patrol starts at the tick after it.
    setApp(keys::StationPause, "30");
    for (const char* caption : {"10 秒", "", "1 分钟"}) {
        SCOPED_TRACE(caption);
        // Counting only log lines from this run on keeps earlier captions' patrols out.
        const int firstLine = static_cast<int>(logLines().size());
        open(u8(caption));
        advanceSeconds(400);
        const QStringList starts = patrolStarts(firstLine);
        ASSERT_GE(starts.size(), 4);
        for (int i = 1; i < starts.size(); ++i) {
            const auto gap = QDateTime::fromString(starts[i - 1], "yyyy-MM-dd HH:mm:ss")
                                 .secsTo(QDateTime::fromString(starts[i], "yyyy-MM-dd HH:mm:ss"));
            // 77 seconds of sequence, and the next start waits for the following whole-second
            // tick, so each gap is 77 or 78 seconds.
            EXPECT_GE(gap, 77);
            EXPECT_LE(gap, 78);
        }
        // Stops the site so the next caption opens a fresh one within the same test.
        TearDown();
    }
}

TEST_F(SchedulerTest, EmptyCaptionPatrolsAtTheFirstTick)
{
    open(QString());
    // With 0 seconds the patrol is due at once and begins at the first one-second tick, 08:00:01.
    advanceSeconds(1);
    EXPECT_EQ(model.panelText(7), u8("巡检间隔:0秒"));
    EXPECT_EQ(patrolStarts(), QStringList{"2026-03-02 08:00:01"});
}

TEST_F(SchedulerTest, SecondsCaptionPanelText)
{
    open(u8("10 秒"));
    advanceSeconds(1);
    EXPECT_EQ(model.panelText(7), u8("巡检间隔:10秒，该值被用于试验构件控制器。"));
    EXPECT_EQ(model.label6Text(), u8("离下次自动巡检还有：9秒"));
}

TEST_F(SchedulerTest, UsbLineUnpluggedWhileDueIsRetriedAtEveryTick)
{
    open(u8("1 分钟"));
    // Unplugged before the first patrol is due, at 08:01:00.
    sim->unplug();
    advanceSeconds(90);

    const QStringList lines = logLines();
    // Each attempt writes exactly three lines: the marker, the automatic-query line and the
    // offline message. Within 90 seconds there are at least five attempts.
    ASSERT_GE(lines.size(), 3 * 5);
    ASSERT_EQ(lines.size() % 3, 0);
    for (int i = 0; i < lines.size(); i += 3) {
        EXPECT_TRUE(lines[i].startsWith(u8("▼2026-03-02 08:0")));
        EXPECT_EQ(lines[i + 1], u8("      自动定时查询开始"));
        EXPECT_TRUE(lines[i + 2].endsWith(u8("，USB-HID器件脱线，查询无法进行。")));
    }
    EXPECT_EQ(lines.first(), u8("▼2026-03-02 08:01:00"));
    EXPECT_EQ(model.statusText(), u8("USB器件脱线，请检查..."));
    EXPECT_EQ(model.portText(), u8("已断开"));
    // One sound is played for each failed attempt.
    EXPECT_EQ(host.sounds.size(), static_cast<std::size_t>(lines.size() / 3));
    EXPECT_EQ(frames(FrameKind::ReadCollector), 0);
    EXPECT_TRUE(storedRows().empty());

    sim->replug();
    advanceSeconds(60);
    // Replugged, the next tick finds the line answering, and both stations are stored within the
    // minute.
    EXPECT_EQ(storedRows().size(), 2u) << "the patrol runs as soon as the line answers";
}

TEST_F(SchedulerTest, SilentAdapterSkipsThePatrolForOneInterval)
{
    BusConfig bus = defaultBusConfig();
    // The adapter never answers.
    bus.adapter.fault.silent = true;
    open(u8("1 分钟"), bus);

    advanceSeconds(60);
    EXPECT_EQ(patrolStarts(), QStringList{"2026-03-02 08:01:00"});
    // The adapter is asked twice before the patrol gives up, and no collector is read.
    EXPECT_EQ(frames(FrameKind::QueryAdapter), 2);
    EXPECT_EQ(frames(FrameKind::ReadCollector), 0);
    EXPECT_EQ(model.statusText(), u8("没有收到【数据适配器】的应答"));

    advanceSeconds(70);
    // After the failed patrol at 08:01:00 the next begins at 08:02:10, not at the next tick.
    EXPECT_EQ(patrolStarts(), QStringList({"2026-03-02 08:01:00", "2026-03-02 08:02:10"}));
    EXPECT_TRUE(storedRows().empty());
}

TEST_F(SchedulerTest, RelayScriptRunsAfterAPatrolWithoutFaults)
{
    // The relay script runs only with relay control switched on.
    setApp(keys::RelayControlUsed, "1");
    open(u8("1 分钟"));
    advanceSeconds(60);
    EXPECT_EQ(host.relayRuns.size(), 1u);

    // From now on 1002 stays silent, so its patrols have a failed station.
    sim->setFault("1002", fault([](FaultSpec& f) { f.silent = true; }));
    advanceSeconds(120);
    EXPECT_GE(patrolStarts().size(), 2);
    EXPECT_EQ(host.relayRuns.size(), 1u) << "no relay script after a patrol with a failed station";
}

TEST_F(SchedulerTest, BackupsAtMinuteTwoOfTheChosenHoursOncePerMinute)
{
    open(u8("手动"));
    // One stored row, so each backup has content to compare.
    MeasurementStore(home.context())
        .insert(measurementRowAt(clock.now(), "1001", "1", {"20.5", "E1", "202"}));
    const struct {
        const char* autoBakT;
        int hour;
        bool backup;
    } cases[] = {
        {"6", 0, true},   {"6", 3, false},   {"6", 6, true},   {"6", 12, true},   {"6", 18, true},
        {"12", 12, true}, {"12", 6, false},  {"0", 12, true},  {"0", 6, false},   {"1", 7, true},
        {"30", 0, true},  {"30", 12, false}, {"abc", 0, true}, {"abc", 4, false},
    };
    int day = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.autoBakT) + " at " + std::to_string(c.hour));
        setApp(keys::AutoBakT, c.autoBakT);
        // A new day for each case gives every backup a name not used before.
        const QDate date(2026, 3, day++);
        // Starting at HH:01:58 and advancing 10 seconds crosses HH:02:00, the minute in which
        // backups are made.
        clock.setWallTime(QDateTime(date, QTime(c.hour, 1, 58)));
        // Hiding the label first means a visible label can only come from this case's backup.
        model.setBackupLabel("", false);
        advanceSeconds(10);
        // The name is dataBAK/ + yyyyMMdd + the two-digit hour + "02.mdb".
        const QString name = "dataBAK/" + date.toString("yyyyMMdd") +
                             QStringLiteral("%1").arg(c.hour, 2, 10, QLatin1Char('0')) + "02.mdb";
        ASSERT_EQ(QFile::exists(home.path(name)), c.backup);
        if (!c.backup)
            continue;
        // A copy through the engine: the same readings, a sound file.
        QDir().mkpath(home.path("copy"));
        QFile::remove(home.path(u8("copy/砼温记录2K.mdb")));
        ASSERT_TRUE(QFile::copy(home.path(name), home.path(u8("copy/砼温记录2K.mdb"))));
        // The copy is opened under the store's file name in a separate folder, so the same
        // MeasurementStore code reads it.
        EXPECT_EQ(MeasurementStore(AppContext(home.path("copy/"))).allRows(), storedRows());
        EXPECT_TRUE(checkDatabase(home.path(name)).ok());
        EXPECT_TRUE(model.backupLabelVisible());
        EXPECT_EQ(model.backupLabelText(),
                  u8("数据备份于") + date.toString("MM.dd") +
                      QStringLiteral(" %1:02").arg(c.hour, 2, 10, QLatin1Char('0')));
        // Removed within the same minute, the copy is not made again.
        QFile::remove(home.path(name));
        // Forty more seconds stays within minute 2 (HH:02:08 to HH:02:48), so no second copy is
        // made.
        advanceSeconds(40);
        EXPECT_FALSE(QFile::exists(home.path(name)));
    }
    // Each copy was removed after its checks, and no case made a copy it should not have, so the
    // folder ends up empty.
    EXPECT_EQ(QDir(home.path("dataBAK")).entryList(QDir::Files).size(), 0);
}

TEST_F(SchedulerTest, BackupNeverOverwritesAnExistingCopy)
{
    open(u8("手动"));
    // A file already holds the name due at 00:02 on 2026-03-03.
    home.writeFile("dataBAK/202603030002.mdb", "an older copy");
    clock.setWallTime(QDateTime(QDate(2026, 3, 3), QTime(0, 1, 59)));
    // Five seconds from 00:01:59 crosses 00:02:00, yet the old content stays.
    advanceSeconds(5);
    EXPECT_EQ(home.readFile("dataBAK/202603030002.mdb"), "an older copy");
}

TEST_F(SchedulerTest, SoftRestartAfterTheConfiguredMinutes)
{
    const struct {
        const char* times;
        const char* restart;
        QTime jumpTo;          // wall time moved here first (null: no jump)
        const char* firstCall; // "" = never within the run
    } cases[] = {
        {"3", "1", QTime(), "08:06:00"}, // below 5 counts as 5: the first minute difference of 6
        {"7", "1", QTime(), "08:08:00"},
        {"7", "0", QTime(), ""},
        {"0", "1", QTime(20, 0, 30), "20:01:00"}, // 0 counts as 720
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        writeSetting(home.context(), keys::SoftResetTimes, c.times);
        writeSetting(home.context(), keys::SoftResetRestart, c.restart);
        // Calls left over from the previous case are cleared first.
        host.softResets.clear();
        open(u8("手动"));
        // The jump happens after open, so the restart time counts from the wall time after the
        // jump.
        if (c.jumpTo.isValid())
            clock.setWallTime(QDateTime(QDate(2026, 3, 2), c.jumpTo));
        advanceSeconds(10 * 60);
        if (std::string(c.firstCall).empty()) {
            EXPECT_TRUE(host.softResets.empty());
        } else {
            ASSERT_FALSE(host.softResets.empty());
            EXPECT_EQ(host.softResets.front().time().toString("HH:mm:ss"), c.firstCall);
        }
        // Stops the site and resets the wall time, so the next case counts from 08:00:00 again.
        TearDown();
        clock.setWallTime(defaultStart());
    }
}

TEST_F(SchedulerTest, QueryCommandDialogsWaitingForTheOperatorDoNotHoldUpTheTick)
{
    // A message box or the rights dialog of a query command left open for 90 s:
    // the automatic patrol due meanwhile is not held up.
    const struct {
        const char* name;
        int selectedSlot; // -1 = query all stations
        bool unplugged;
        bool rightsDialog; // the rights dialog waits, otherwise the message box
        const char* message;
    } cases[] = {
        {"no station selected", 0, false, false, "请先在图形中选定站点"},
        {"disabled station", 3, false, false, "本站已经停用！"},
        {"rights dialog", 1, false, true, ""},
        {"line missing, one station", 1, true, false, "USB器件脱线，请检查！"},
        {"line missing, all stations", -1, true, false, "USB器件脱线，请检查！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Station 3 is created with "0" as its last argument; the "disabled station" case expects
        // it never to be read.
        setStations({record(1, "1001"), record(2, "1002"), record(3, "1003", "11111111", "0")});
        open(u8("1 分钟"));
        // Halfway to the first patrol, due at 08:01:00.
        advanceSeconds(30);
        if (c.unplugged) {
            sim->unplug();
            // Lets the unplug be noticed before the command runs.
            clock.processEvents();
        }
        qsizetype startsWhileOpen = -1;
        // Refers to whichever host hook the dialog of this case calls, so assigning the lambda
        // installs it there.
        std::function<void()>& dialog =
            c.rightsDialog ? host.whileRightsAsked : host.whileMessageShown;
        dialog = [&] {
            dialog = nullptr;
            // Ninety seconds pass while the dialog is open, crossing the patrol due at 08:01:00.
            advanceSeconds(90);
            startsWhileOpen = patrolStarts().size();
        };

        if (c.selectedSlot < 0)
            acquisition->QueryAllStations();
        else
            acquisition->QueryOneStation(c.selectedSlot);

        // -1 means the hook never ran, so no dialog was shown.
        ASSERT_GE(startsWhileOpen, 0) << "the dialog was not shown";
        EXPECT_GE(startsWhileOpen, 1) << "no automatic patrol while the dialog was open";
        if (c.message[0] != '\0') {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, u8(c.message));
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
        if (!c.unplugged) {
            // 1001 is read by the patrol, and once more when slot 1 selects it; 1002 only by the
            // patrol; the disabled 1003 never.
            EXPECT_EQ(readsOf("1001"), c.selectedSlot == 1 ? 2 : 1);
            EXPECT_EQ(readsOf("1002"), 1);
            EXPECT_EQ(readsOf("1003"), 0);
        }
        // The tick timer is still running after the dialog closes.
        EXPECT_TRUE(acquisition->scheduler().tickRunning());
        TearDown();
        host.messages.clear();
        clock.setWallTime(defaultStart());
        // Clearing the log keeps patrolStarts from counting the previous case's patrols.
        QFile::remove(home.path("log/HID_.log"));
    }
}

class MidnightSchedulerTest : public SchedulerTest {
protected:
    // Starts 70 seconds before midnight, so the second patrol runs across the date change.
    MidnightSchedulerTest() : SchedulerTest(QDateTime(QDate(2026, 3, 2), QTime(23, 58, 50))) {}
};

TEST_F(MidnightSchedulerTest, PatrolAcrossMidnightDoesNotMakeTheNextOneDueAtOnce)
{
    open(u8("1 分钟"));
    advanceSeconds(3 * 60);
    const QStringList starts = patrolStarts();
    ASSERT_GE(starts.size(), 2);
    // 23:59:50 and then 00:00:52: the gap is the same as on any other day.
    EXPECT_EQ(starts[0], "2026-03-02 23:59:50");
    EXPECT_EQ(starts[1], "2026-03-03 00:00:52");
}

class FlashTimerTest : public SchedulerTest {};

TEST_F(FlashTimerTest, StatusBoxLampAndAlarmMarksBlink)
{
    open(u8("手动"));
    // Station 2 gets an alarm text, while station 1 has none.
    model.setPopupTag(2, u8("4#和7#传感器温差=15>12℃\r\n"));
    std::vector<QColor> status, lamp;
    std::vector<int> picture;
    for (int i = 0; i < 4; ++i) {
        // The flash timer ticks every 500 ms.
        clock.advance(500);
        status.push_back(model.statusColour());
        lamp.push_back(model.lampColour());
        picture.push_back(model.station(2).alarmMarkPicture);
        EXPECT_TRUE(model.station(2).alarmMarkVisible);
        EXPECT_EQ(model.station(2).alarmMarkToolTip, u8("有报警内容"));
        EXPECT_FALSE(model.station(1).alarmMarkVisible);
        EXPECT_EQ(model.station(1).alarmMarkToolTip, QString());
    }
    const QColor red = MainScreenModel::red(), blue = MainScreenModel::blue();
    // The status box alternates, red first. The lamp stays blue while idle, and the alarm mark's
    // picture alternates 1, 0.
    EXPECT_EQ(status, std::vector<QColor>({red, blue, red, blue}));
    EXPECT_EQ(lamp, std::vector<QColor>({blue, blue, blue, blue}));
    EXPECT_EQ(picture, std::vector<int>({1, 0, 1, 0}));

    // While busy the lamp flashes like the status box, and label 1 follows the lamp.
    model.setBusy(true);
    lamp.clear();
    for (int i = 0; i < 4; ++i) {
        clock.advance(500);
        lamp.push_back(model.lampColour());
        EXPECT_EQ(model.label1Colour(), model.lampColour());
    }
    EXPECT_EQ(lamp, std::vector<QColor>({red, blue, red, blue}));

    // Clearing the alarm text hides the mark and empties its tooltip at the next flash.
    model.setPopupTag(2, QString());
    clock.advance(500);
    EXPECT_FALSE(model.station(2).alarmMarkVisible);
    EXPECT_EQ(model.station(2).alarmMarkToolTip, QString());
}

TEST_F(FlashTimerTest, InternetIndicatorEveryFifthTickWhilePublishing)
{
    open(u8("手动"));
    // Ten flash ticks with publishing off make no connection check.
    clock.advance(5000);
    EXPECT_EQ(host.connectionChecks, 0) << "publishing is off";

    model.setWebMenuChecked(true);
    host.connectionLine = u8("site-pc，127.0.0.1，没有联网。");
    // 2500 ms is five flash ticks, which makes one check.
    clock.advance(2500);
    EXPECT_EQ(host.connectionChecks, 1);
    // A line saying "没有联网" shows "互联网 ×" with picture 0; one saying "已经联网" shows "√" with picture
    // 1.
    EXPECT_EQ(model.panelText(7), u8("互联网 ×"));
    EXPECT_EQ(model.panel7Picture(), 0);

    host.connectionLine = u8("site-pc，192.168.1.20，已经联网。");
    clock.advance(2500);
    EXPECT_EQ(host.connectionChecks, 2);
    EXPECT_EQ(model.panelText(7), u8("互联网 √"));
    EXPECT_EQ(model.panel7Picture(), 1);

    clock.advance(1000);
    EXPECT_EQ(model.panelText(7), u8("巡检间隔:手动模式")) << "the next second's tick rewrites it";
}

TEST_F(FlashTimerTest, AlarmMarkAppearsAfterAReadingWithAnAlarm)
{
    setApp(keys::AlarmEnabled, "1");
    // Alarms are on, with a 5 degree threshold.
    setApp(keys::AlarmThreshold, "5");
    open(u8("手动"));
    sim->setFixedTemperature("1001", 1, 40.0);
    // Sensor 1# at 40 and 8# at 10 differ by 30 > 5.
    sim->setFixedTemperature("1001", 8, 10.0);
    // A manual query of station 1 sets its alarm text, and the mark appears at the next flash
    // tick.
    acquisition->QueryOneStation(1);
    EXPECT_TRUE(model.station(1).popupTag.startsWith(u8("1#和8#传感器温差=30>5℃")));
    clock.advance(500);
    EXPECT_TRUE(model.station(1).alarmMarkVisible);
}

} // namespace

namespace {

// The query menu's device commands asked for while an automatic patrol runs
// are queued, said so, and run once each right after the patrol.
TEST_F(SchedulerTest, CommandsAskedDuringAPatrolRunRightAfterIt)
{
    open(u8("1 分钟"));
    QStringList busyTexts;
    bool asked = false;
    // Fires on every status change; the first change to reading station 2 falls inside the patrol.
    QObject::connect(&model, &MainScreenModel::statusChanged, [&] {
        if (!asked && model.statusText().startsWith(u8("正在查看2"))) {
            // asked makes the requests happen only once, even though the status changes again.
            asked = true;
            acquisition->QueryAllStations();
            // Each request made while busy sets a status text saying it will run after the current
            // query.
            busyTexts << model.statusText();
            acquisition->CheckUsbLine();
            busyTexts << model.statusText();
            acquisition->QueryAllStations(); // asked twice: runs once
        }
    });
    advanceSeconds(60);
    ASSERT_TRUE(asked);
    EXPECT_EQ(busyTexts, QStringList({u8("设备正忙，“立即查询所有站点”将在当前查询结束后执行"),
                                      u8("设备正忙，“查询USB适配线”将在当前查询结束后执行")}));
    // The patrol read each station once and stored the readings.
    EXPECT_EQ(readsOf("1001"), 1);
    EXPECT_EQ(storedRows().size(), 2u);
    // Line checks are counted before the queue runs, so any increase comes from the queued USB
    // line query.
    const int lineChecks = frames(FrameKind::InitUsbLine);
    // Right after it, from the event loop: the queued query read them once
    // more (a query stores nothing), then the USB line query ran, once.
    clock.processEvents();
    EXPECT_EQ(readsOf("1001"), 2);
    EXPECT_EQ(readsOf("1002"), 2);
    EXPECT_EQ(storedRows().size(), 2u);
    EXPECT_GT(frames(FrameKind::InitUsbLine), lineChecks);
    const int afterQueue = frames(FrameKind::InitUsbLine);
    // A second pass over the events runs nothing more: each queued command ran once, and the
    // duplicate query was merged.
    clock.processEvents();
    EXPECT_EQ(frames(FrameKind::InitUsbLine), afterQueue);
    EXPECT_EQ(readsOf("1001"), 2);

    // Nothing is left over for the next patrol.
    advanceSeconds(60);
    // The next patrol is the third read of 1001, so nothing queued ran again with it.
    EXPECT_EQ(readsOf("1001"), 3);
}

} // namespace

namespace {

// The status bar's clock and countdown keep running through a whole patrol.
TEST_F(SchedulerTest, ClockAndCountdownRunOnDuringAPatrol)
{
    open(u8("1 分钟"));
    QStringList clockShown;
    QStringList countdownShown;
    bool patrolling = false;
    // Texts are sampled only while the status shows reading a station or pausing after it.
    QObject::connect(&model, &MainScreenModel::statusChanged, [&] {
        // Reading a station or pausing after it.
        patrolling = model.statusText().startsWith(u8("正在查看")) ||
                     model.statusText() == u8("延时中...");
        if (!patrolling)
            return;
        // Only changed texts are recorded, so each entry is a new second.
        if (clockShown.isEmpty() || clockShown.last() != model.panelText(6))
            clockShown << model.panelText(6);
        if (countdownShown.isEmpty() || countdownShown.last() != model.label6Text())
            countdownShown << model.label6Text();
    });
    advanceSeconds(60);
    // Two stations with their pauses take well over ten seconds: the clock
    // showed every second of it, the countdown went down from the interval.
    ASSERT_GE(clockShown.size(), 10) << clockShown.join(" ").toStdString();
    for (int i = 1; i < clockShown.size(); ++i)
        EXPECT_EQ(QTime::fromString(clockShown[i - 1], "HH:mm:ss").secsTo(
                      QTime::fromString(clockShown[i], "HH:mm:ss")),
                  1)
            << clockShown[i].toStdString();
    ASSERT_GE(countdownShown.size(), 10);
    auto secondsLeft = [](const QString& text) {
        // The seconds are the text after the full-width colon, without its final unit character.
        return text.section(u8("："), 1).chopped(1).toInt();
    };
    // The first countdown seen during the patrol is already below the 60-second interval.
    EXPECT_LT(secondsLeft(countdownShown.first()), 60);
    // Each later countdown is exactly one less than the one before.
    for (int i = 1; i < countdownShown.size(); ++i)
        EXPECT_EQ(secondsLeft(countdownShown[i]), secondsLeft(countdownShown[i - 1]) - 1)
            << countdownShown.join(' ').toStdString();
}

} // namespace
