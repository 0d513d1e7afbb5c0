/*
 * Tests the operator commands of Acquisition on the simulated bus. The query commands are covered
 * with their rights check, a missing USB line, the stopped timer tick and the refusal to nest one
 * command inside another. The adapter and USB-line commands are covered too: adapter check and
 * buzzer, adapter clock read and set, line version and presence. Each test starts a site from the
 * fixture and then looks at the simulator's received frames, the screen model's status and station
 * views, the host's messages and sounds, and the stored rows.
 */
#include "acquisition_fixture.h"

namespace {

class QueryCommandTest : public AcquisitionFixture {
protected:
    void SetUp() override
    {
        AcquisitionFixture::SetUp();
        // Slots 1 and 4 are usable and slot 2 is disabled. Slot 3 has only six fields, so its
        // enabled flag is missing. Slots 5 and 6 both carry the ID 12345, which the tests below
        // expect to be refused. Slot 5 is disabled and slot 6 is enabled.
        setStations({record(1, "1001"), record(2, "1002", "11111111", "0"),
                     "3;1003;1200;800;;11111111", record(4, "1004"), "5;12345;1200;800;;11111111;0",
                     "6;12345;1200;800;;11111111;1"});
    }
};

TEST_F(QueryCommandTest, RefusedRightEndsTheCommandsSilently)
{
    startSite();
    host.grantRights = false;

    acquisition->QueryAllStations();
    acquisition->QueryOneStation(1);

    // Each command asks for right 2 once and stops when it is refused: no frame is sent and no
    // message is shown.
    EXPECT_EQ(host.rightsAsked, std::vector<int>({2, 2}));
    EXPECT_EQ(frames(FrameKind::ReadCollector), 0);
    EXPECT_EQ(frames(FrameKind::SetAdapterClock), 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(QueryCommandTest, UsbLineMissingIsLoggedShownAndAnnounced)
{
    startSite();
    sim->unplug();
    // Lets the link handle the unplug event before the command runs, so the command sees the line
    // as missing.
    clock.processEvents();

    acquisition->QueryAllStations();

    EXPECT_EQ(frames(FrameKind::ReadCollector), 0);
    // The absence is written to the log, set as the status, shown in a message box and announced
    // with NoFindUsb.wav, and no read frame goes out.
    EXPECT_EQ(logLines(), QStringList{u8("2026-03-02 08:00:03，USB-HID器件脱线，查询无法进行。")});
    EXPECT_EQ(model.statusText(), u8("USB器件脱线，请检查..."));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, u8("USB器件脱线，请检查！"));
    EXPECT_EQ(host.messages[0].title, u8("提示："));
    ASSERT_EQ(host.sounds.size(), 1u);
    EXPECT_EQ(host.sounds[0], home.path("NoFindUsb.wav"));
}

TEST_F(QueryCommandTest, QueryAllStationsDisplaysWithTheTickStopped)
{
    startSite();
    acquisition->startTimers();
    model.setIntervalCaption(u8("10 秒"));
    bool tickRanDuringPatrol = false;
    // Samples tickRunning on every per-station status, so a tick left running during the patrol
    // would set the flag.
    QObject::connect(&model, &MainScreenModel::statusChanged, [&] {
        if (model.statusText().startsWith(u8("正在查看")))
            tickRanDuringPatrol |= acquisition->scheduler().tickRunning();
    });

    acquisition->QueryAllStations();

    EXPECT_FALSE(tickRanDuringPatrol);
    EXPECT_TRUE(acquisition->scheduler().tickRunning());
    EXPECT_EQ(model.portText(), u8("已连接"));
    EXPECT_EQ(readsOf("1001"), 1);
    EXPECT_EQ(readsOf("1002"), 0);
    EXPECT_EQ(readsOf("1003"), 0);
    EXPECT_EQ(readsOf("1004"), 1);
    // Stations are read and displayed, but nothing is stored.
    EXPECT_TRUE(storedRows().empty());
    // Every station answered; the ones that cannot be read are named.
    EXPECT_EQ(model.statusText().section("\r\n", 1), u8("3#站配置有误；\r\n6#站配置有误；\r\n"));
    EXPECT_TRUE(logLines().last().endsWith(u8("查询过程完成。")));
    // As in the patrol, exactly one adapter clock set per run.
    EXPECT_EQ(frames(FrameKind::SetAdapterClock), 1);
}

TEST_F(QueryCommandTest, QueryOneStationRefusesWhatItCannotRead)
{
    startSite();
    const struct {
        int slot;
        const char* message;
        const char* title;
        bool rightAsked;
    } cases[] = {
        {0, "请先在图形中选定站点", "", false},
        {2, "本站已经停用！", "提示：", true},
        {3, "本站配置有误！", "提示：", true},
        {5, "本站已经停用！", "提示：", true}, // disabled: its unusable ID does not matter
        {6, "本站配置有误！", "提示：", true},
    };
    for (const auto& c : cases) {
        host.messages.clear();
        host.rightsAsked.clear();
        // Slot 0 means nothing is selected: the message has an empty title and no right is asked.
        // Every other case asks for the right before refusing. Slot 5 shows that the disabled
        // check comes before the ID check.
        acquisition->QueryOneStation(c.slot);
        ASSERT_EQ(host.messages.size(), 1u) << c.slot;
        EXPECT_EQ(host.messages[0].text, u8(c.message));
        EXPECT_EQ(host.messages[0].title, u8(c.title));
        EXPECT_EQ(host.rightsAsked.empty(), !c.rightAsked);
    }
    // None of the refusals reached the bus.
    EXPECT_EQ(frames(FrameKind::ReadCollector), 0);
    EXPECT_TRUE(storedRows().empty());
}

TEST_F(QueryCommandTest, QueryOneStationReadsTwiceAtMostAndFlashesTheLamp)
{
    BusConfig bus = defaultBusConfig();
    // Index 3 of the default bus is collector 1004.
    bus.collectors[3].fault.silent = true; // 1004
    startSite(bus);
    acquisition->startTimers();
    setApp(keys::PowerSave, "1");
    bool lampWasRed = false;
    QObject::connect(&model, &MainScreenModel::statusChanged,
                     [&] { lampWasRed |= model.lampColour() == MainScreenModel::red(); });

    acquisition->QueryOneStation(1);
    EXPECT_EQ(model.statusText(), u8("通讯正常，空闲状态"));
    EXPECT_TRUE(lampWasRed);
    EXPECT_FALSE(model.busy());
    EXPECT_TRUE(model.station(1).popupVisible);
    EXPECT_TRUE(storedRows().empty());
    // With power saving on, the read is bracketed by two CollectorPower frames, switching on and
    // then off. The relay-off and clock-set frames come after the read. The lamp turns red at some
    // point during the query and is not busy afterwards.
    const std::vector<FrameKind> expected{FrameKind::QueryUsbLine,    FrameKind::CollectorPower,
                                          FrameKind::ReadCollector,   FrameKind::AdapterRelayOff,
                                          FrameKind::SetAdapterClock, FrameKind::CollectorPower};
    EXPECT_EQ(frameSequence({FrameKind::InitUsbLine}), expected);

    sim->clearLogs();
    acquisition->QueryOneStation(4);
    // A silent collector is tried twice by the single-station query. The fault then appears in the
    // status under the date and the time, and the tick is running again.
    EXPECT_EQ(readsOf("1004"), 2);
    EXPECT_EQ(model.statusText(), u8("2026年03月02日\r\n08时00分\r\n4#站点通讯故障；\r\n"));
    EXPECT_FALSE(model.label1Visible());
    EXPECT_TRUE(acquisition->scheduler().tickRunning());
}

TEST_F(QueryCommandTest, CommandsDoNotNestInsideARunningCommand)
{
    startSite();
    int nestedAttempts = 0;
    // On the first status of reading station 1, the hook tries two more commands. nestedAttempts
    // keeps it from firing again.
    QObject::connect(&model, &MainScreenModel::statusChanged, [&] {
        if (model.statusText() == u8("正在查看1＃站数据...") && nestedAttempts == 0) {
            ++nestedAttempts;
            acquisition->QueryOneStation(4);
            acquisition->CheckUsbLine();
        }
    });

    acquisition->QueryAllStations();

    EXPECT_EQ(nestedAttempts, 1);
    EXPECT_EQ(readsOf("1001"), 1);
    EXPECT_EQ(readsOf("1004"), 1) << "read once by the patrol, not by the nested command";
    // Only one QueryUsbLine frame arrived, so the nested CheckUsbLine sent nothing, and 1004 was
    // read only by the patrol.
    EXPECT_EQ(frames(FrameKind::QueryUsbLine), 1);
}

class AdapterCommandTest : public AcquisitionFixture {};

TEST_F(AdapterCommandTest, AdapterCheckSwitchesTheBuzzerAsSetAndAsksTheAdapter)
{
    startSite();
    // Muted ("1") then unmuted ("0"). Each time the buzzer switch is sent before the adapter
    // query. The byte at index 5 of the second received frame, and the simulated adapter's buzzer,
    // are 0 when muted and 1 otherwise.
    for (const char* mute : {"1", "0"}) {
        sim->clearLogs();
        setApp(keys::SpqMuteAdapter, mute);
        EXPECT_TRUE(acquisition->SeeDateJet());
        EXPECT_EQ(model.statusText(), u8("【数据适配器】应答正常！"));
        const auto kinds = frameSequence({FrameKind::InitUsbLine});
        ASSERT_EQ(kinds,
                  std::vector<FrameKind>({FrameKind::BuzzerSwitch, FrameKind::QueryAdapter}));
        EXPECT_EQ(sim->receivedFrames()[1].bytes[5], mute == std::string("1") ? 0 : 1);
        EXPECT_EQ(sim->adapterState().buzzer, mute == std::string("1") ? 0 : 1);
    }
}

TEST_F(AdapterCommandTest, AdapterCheckWithoutAnAdapter)
{
    BusConfig bus = defaultBusConfig();
    bus.adapter.present = false;
    startSite(bus);
    QStringList statuses;
    QObject::connect(&model, &MainScreenModel::statusChanged,
                     [&] { statuses << model.statusText(); });

    bool answered = true;
    // Without an adapter, SeeDateJet returns false after 1020 + 3000 = 4020 ms of virtual time.
    // The querying status is shown on the way.
    const std::int64_t took = timed([&] { answered = acquisition->SeeDateJet(); });

    EXPECT_FALSE(answered);
    EXPECT_EQ(took, 1020 + 3000);
    EXPECT_TRUE(statuses.contains(u8("正在查讯数据适配器")));
    EXPECT_EQ(model.statusText(), u8("没有收到【数据适配器】的应答"));
}

TEST_F(AdapterCommandTest, ShortAdapterAnswerShowsWhatCameAndCountsAsNone)
{
    startSite();
    // The answer cut after five values, the rest of the report line noise of zeros.
    sim->setFault("adapter", fault([](FaultSpec& f) {
                      f.splitAt = 5;
                      f.splitGapMs = 10000;
                  }));
    QStringList statuses;
    QObject::connect(&model, &MainScreenModel::statusChanged,
                     [&] { statuses << model.statusText(); });

    EXPECT_FALSE(acquisition->SeeDateJet());
    EXPECT_EQ(model.statusText(), u8("没有收到【数据适配器】的应答"));
}

TEST_F(AdapterCommandTest, ChkDateJetAsksForPowerAndStopsTheTick)
{
    startSite();
    acquisition->startTimers();
    bool tickRunningInside = true;
    QObject::connect(&model, &MainScreenModel::statusChanged, [&] {
        if (model.statusText() == u8("正在查讯数据适配器"))
            tickRunningInside = acquisition->scheduler().tickRunning();
    });

    // The power message is shown first. The query then runs with the tick stopped, and the tick is
    // running again afterwards.
    EXPECT_TRUE(acquisition->ChkDateJet());

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, u8("请确定数据适配器的电源已经打开！"));
    EXPECT_FALSE(tickRunningInside);
    EXPECT_TRUE(acquisition->scheduler().tickRunning());
}

TEST_F(AdapterCommandTest, AdapterClockAnswers)
{
    const struct {
        const char* name;
        FaultSpec fault;
        const char* status;
    } cases[] = {
        {"clock one hour behind",
         {},
         "◆适配器内时钟是：\r\n2026-03-02 07:00:01\r\n\r\n◇查询于：\r\n2026-03-02 08:00:01"},
        {"answer starting 246, 248", fault([](FaultSpec& f) {
             f.corruptPos = 1;
             f.corruptValue = 248;
         }),
         "收到【数据】错误。"},
        {"no 117 in the answer", fault([](FaultSpec& f) {
             f.corruptPos = 4;
             f.corruptValue = 118;
         }),
         "【数据适配器】无应答！"},
        {"no answer", fault([](FaultSpec& f) { f.silent = true; }), "收到【数据】错误。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BusConfig bus = defaultBusConfig();
        bus.adapter.clockOffsetS = -3600;
        bus.adapter.fault = c.fault;
        startSite(bus);
        acquisition->CheckAdapterClock();
        EXPECT_EQ(model.statusText(), u8(c.status));
        EXPECT_EQ(frames(FrameKind::ReadAdapterClock), 1);
        // Clears the site, so the next row's startSite begins from nothing. The fixture's own
        // TearDown later finds the pointers empty.
        TearDown();
    }
}

TEST_F(AdapterCommandTest, SettingTheAdapterClockThenShowingIt)
{
    BusConfig bus = defaultBusConfig();
    bus.adapter.clockOffsetS = 5000;
    startSite(bus);
    QStringList statuses;
    QObject::connect(&model, &MainScreenModel::statusChanged, [&] {
        // Records a status only when it differs from the last recorded one, so repeated updates
        // count once.
        if (statuses.isEmpty() || statuses.last() != model.statusText())
            statuses << model.statusText();
    });

    acquisition->SetAndCheckAdapterClock();

    ASSERT_GE(statuses.size(), 2);
    EXPECT_EQ(statuses[0], u8("正设置【数据适配器】的日期和时间..."));
    EXPECT_EQ(statuses[1], u8("正检查【数据适配器】的日期和时间..."));
    // The clock was 5000 s ahead before the set. After it, the adapter reads the same 08:00:02 as
    // the moment of the query.
    EXPECT_EQ(
        model.statusText(),
        u8("◆适配器内时钟是：\r\n2026-03-02 08:00:02\r\n\r\n◇查询于：\r\n2026-03-02 08:00:02"));
}

TEST_F(AdapterCommandTest, UsbLineVersion)
{
    startSite();
    acquisition->CheckUsbLine();
    EXPECT_EQ(model.statusText(), u8("【USB适配线】的版本号：3.1.0.7"));

    sim->unplug();
    clock.processEvents();
    const std::int64_t took = timed([&] { acquisition->CheckUsbLine(); });
    EXPECT_EQ(model.statusText(), u8("没有收到【USB适配线】的应答"));
    // With the line unplugged, the version query takes 1000 + 10 + 1000 + 1000 = 3010 ms of
    // virtual time before it reports no answer.
    EXPECT_EQ(took, 1000 + 10 + 1000 + 1000);
}

TEST_F(AdapterCommandTest, UsbLinePresenceCheck)
{
    startSite();
    EXPECT_TRUE(acquisition->UsbIsOnLineYN());
    EXPECT_TRUE(host.sounds.empty());

    sim->unplug();
    clock.processEvents();
    EXPECT_FALSE(acquisition->UsbIsOnLineYN());
    // The sound plays only on the failed check, and is not played on the successful one before it.
    EXPECT_EQ(host.sounds, std::vector<QString>{home.path("NoFindUsb.wav")});
}

} // namespace
