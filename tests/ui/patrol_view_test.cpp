/*
 * Drives the main screen against the device simulator through the shared fixture. The demo site is
 * opened and idle() lets the given milliseconds pass. The tests then compare the model's station
 * views, the map geometry and the right and status panels with what the simulator last sent. The
 * automatic patrol is due a minute after opening, so tests that need readings idle three minutes.
 * Tests that query by hand first set the patrol to manual in the settings.
 */
#include "main_screen_fixture.h"

#include "shell/my_tip_window.h"
#include "ui/main/map_canvas_window.h"
#include "ui/main/model/map_geometry.h"
#include "ui/main/right_panel_window.h"
#include "ui/main/status_panels_window.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

TEST_F(MainScreenTest, AutomaticPatrolOnTheSimulatorFillsPopupsMarksAndStatus)
{
    useDemoSite();
    open();
    const int stations = window->stationTable().count();
    ASSERT_EQ(stations, 6);
    // One second after opening, the panels show the starting date and the time plus one second,
    // and the countdown has dropped from 60 to 59. No patrol has run yet, so no pop-up is shown.
    idle(1000);
    EXPECT_EQ(window->statusPanels()->panelText(4), QStringLiteral("2026-03-02"));
    EXPECT_EQ(window->statusPanels()->panelText(6), QStringLiteral("08:00:01"));
    EXPECT_EQ(window->statusPanels()->panelText(7), QStringLiteral("巡检间隔:60秒。"));
    EXPECT_EQ(window->rightPanel()->Label6()->text(), QStringLiteral("离下次自动巡检还有：59秒"));
    for (int slot = 1; slot <= stations; ++slot)
        EXPECT_FALSE(window->model().station(slot).popupVisible) << slot;

    idle(3 * 60 * 1000); // the first patrol is due after a minute and takes well under two
    EXPECT_EQ(window->rightPanel()->Text1()->toPlainText(), QStringLiteral("通讯正常，空闲状态"));
    EXPECT_TRUE(
        window->rightPanel()->Label5()->text().startsWith(QStringLiteral("上次自动巡检于：")));
    int alarms = 0;
    for (int slot = 1; slot <= stations; ++slot) {
        // Each pop-up caption must equal, line for line, the eight sensor texts the simulator last
        // returned for that station's hardware ID.
        const StationRecord record = *window->stationTable().record(slot);
        const auto reading = simulator().lastReading(record.hardwareIdText());
        ASSERT_TRUE(reading.has_value()) << slot;
        const MainScreenModel::StationView& view = window->model().station(slot);
        EXPECT_TRUE(view.popupVisible) << slot;
        const QStringList lines = view.popupCaption.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 8) << slot;
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(lines[k], reading->texts[std::size_t(k)]) << slot << " sensor " << k + 1;
        // The pop-up is drawn beside its label, as tall as its eight lines.
        EXPECT_EQ(window->map()->popupRect(slot).left(),
                  window->map()->labelRect(slot).right() + 1);
        // The left-edge check above relies on QRect::right() being left + width - 1, so the pop-up
        // begins in the pixel column just after the label. A height above 64 leaves more than
        // eight pixels per line.
        EXPECT_GT(window->map()->popupRect(slot).height(), 8 * 8);
        // A station shows the alarm mark exactly when its pop-up carries a non-empty alarm tag.
        EXPECT_EQ(view.alarmMarkVisible, !view.popupTag.isEmpty()) << slot;
        alarms += view.alarmMarkVisible;
    }
    // The default bus has a pour whose core and surface are far enough apart.
    EXPECT_GE(alarms, 1);
    keepScreenshot(window.get(), QStringLiteral("main-after-patrol.png"));
}

TEST_F(MainScreenTest, AlarmMarkFlashesAndItsTipShowsTheAlarmText)
{
    useDemoSite();
    open();
    idle(3 * 60 * 1000);
    // Picks the lowest-numbered station with a visible alarm mark; the loop stops as soon as slot
    // is non-zero.
    int slot = 0;
    for (int s = 1; s <= window->stationTable().count() && !slot; ++s)
        if (window->model().station(s).alarmMarkVisible)
            slot = s;
    ASSERT_NE(slot, 0);
    // The mark alternates pictures, so half a second later the picture index must differ from the
    // one sampled here.
    const int phase = window->model().station(slot).alarmMarkPicture;
    idle(500);
    EXPECT_NE(window->model().station(slot).alarmMarkPicture, phase);
    EXPECT_EQ(window->model().station(slot).alarmMarkToolTip, QStringLiteral("有报警内容"));

    MapCanvas* map = window->map();
    // Hovering the mark's centre shows the tip window with the station's alarm tag. The tip is
    // placed by alarmTipPosition from the pop-up and mark rectangles in map coordinates, then
    // mapped to global coordinates.
    QTest::mouseMove(map, map->alarmMarkRect(slot).center());
    FrmMyTip* tip = window->tipWindow();
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->tipText(), window->model().station(slot).popupTag);
    EXPECT_FALSE(tip->tipText().isEmpty());
    const QPoint expected = map->mapToGlobal(
        alarmTipPosition(map->popupRect(slot), map->alarmMarkRect(slot), tip->height()));
    EXPECT_EQ(tip->pos(), expected);
    keepScreenshot(tip, QStringLiteral("alarm-tip.png"));
    // The tip closes itself once its own timeout has passed.
    idle(FrmMyTip::kSelfCloseMs);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(MainScreenTest, QueryAllStationsAsksTheDataQueryRightFirst)
{
    useDemoSite();
    writeSettings("[设置]\r\nTimeDist=手动\r\n"); // no automatic patrol in between
    open();
    // The second of the four rights is the data-query password. The half-second idle and clearLogs
    // leave only frames sent by the queries below in the simulator's counts.
    UserRightsForm(home.context()).saveRights({"", "2468", "", ""});
    idle(500);
    simulator().clearLogs();

    // A wrong password is asked for once, sends no frame to the bus and shows no message.
    prompt->answer = QStringLiteral("1357");
    window->action(MainCommand::QueryAllStations)->trigger();
    EXPECT_EQ(prompt->titles, QStringList{QStringLiteral("数据查询权限")});
    EXPECT_EQ(simulator().frameCount(FrameKind::ReadCollector), 0);
    EXPECT_TRUE(messages.isEmpty()); // a refusal is silent

    prompt->answer = QStringLiteral("2468");
    window->action(MainCommand::QueryAllStations)->trigger();
    EXPECT_EQ(prompt->titles.size(), 2);
    // At least one collector read per station of the six-station demo site.
    EXPECT_GE(simulator().frameCount(FrameKind::ReadCollector), 6);
    EXPECT_EQ(window->rightPanel()->Text1()->toPlainText(), QStringLiteral("通讯正常，空闲状态"));
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_TRUE(window->model().station(slot).popupVisible) << slot;
}

TEST_F(MainScreenTest, QueryOneStationNeedsASelectedStation)
{
    useDemoSite();
    writeSettings("[设置]\r\nTimeDist=手动\r\n");
    open();
    // With no station selected, the query stops at a message.
    window->action(MainCommand::QueryStation)->trigger();
    EXPECT_TRUE(messages.contains(QStringLiteral("|请先在图形中选定站点")));
    simulator().clearLogs();
    // Pressing station 3 selects it; the query menu is hidden again before the action is
    // triggered.
    window->stationPressed(3, QPoint(10, 10));
    window->queryMenu()->hide();
    window->action(MainCommand::QueryStation)->trigger();
    EXPECT_GE(simulator().frameCount(FrameKind::ReadCollector), 1);
    // Only the selected station is read, so station 2's pop-up stays hidden.
    EXPECT_TRUE(window->model().station(3).popupVisible);
    EXPECT_FALSE(window->model().station(2).popupVisible);
}
