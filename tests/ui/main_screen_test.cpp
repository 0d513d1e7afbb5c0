/*
 * Drives the whole main window through the fixture. Each test writes settings and station records,
 * then calls open, then reads labels, menu actions, map geometry, scroll bars and the transport
 * window, or feeds mouse and key events through QTest. Message boxes are recorded as "title|text",
 * so an unexpected dialog shows up as a failed comparison on messages. Station positions are in
 * twips and divide by 15 to give pixels, so 1500 twips places a label at 100 px.
 */
#include "main_screen_fixture.h"

#include "shell/ui_units.h"
#include "ui/main/map_canvas_window.h"
#include "ui/main/right_panel_window.h"
#include "ui/main/status_panels_window.h"
#include "ui/main/usb_status_window.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Keeps menu order, so comparing against an expected list also checks the order of the entries.
QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* a : actions)
        texts << a->text();
    return texts;
}

} // namespace

// The settings turn on web upload, the alarm with a 20 degree difference and autorun, and give an
// interval caption that is shown verbatim. The ini has no relay section, so the relay stays
// unchecked.
TEST_F(MainScreenTest, OpeningShowsCaptionLabelsFromSettingsAndHidesTheFactoryMenu)
{
    writeSettings("[WebSet]\r\nSend2WebYN=1\r\n[设置]\r\n使用报警=1\r\n报警温差=20\r\n"
                  "TimeDist=15 分钟\r\n[autorun]\r\nused=True\r\n");
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvexa（HID-FS版）-主屏"));
    RightPanel* right = window->rightPanel();
    EXPECT_EQ(right->LblDat2Web()->text(), QStringLiteral("数据上网功能启用中"));
    EXPECT_EQ(right->LblCtl_Jdq()->text(), QStringLiteral("继电器控制(未启用)"));
    EXPECT_EQ(right->Label7()->text(), QStringLiteral("温差报警值:20℃"));
    EXPECT_EQ(right->Lbl_TimeDist()->text(), QStringLiteral("15 分钟"));
    EXPECT_EQ(window->model().intervalCaption(), QStringLiteral("15 分钟"));
    EXPECT_TRUE(window->action(MainCommand::WebConsole)->isChecked());
    EXPECT_TRUE(window->action(MainCommand::AutoStart)->isChecked());
    EXPECT_TRUE(window->action(MainCommand::AutoBackup)->isChecked());
    EXPECT_FALSE(window->action(MainCommand::RelayControl)->isChecked());
    // Without a factory login, both the factory menu and the diagnostic text box stay hidden.
    EXPECT_FALSE(window->factoryMenu()->isVisible());
    EXPECT_FALSE(window->txtDebug()->isVisible());
    // One station was written, so opening raises no empty-table message.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainScreenTest, FactoryLoginShowsTheDiagnosticBoxAndTheFactoryMenu)
{
    writeStations({"1;1001;1500;1500;;11111111;1"});
    // The password is given to open. The test then calls showFactoryExtras itself and checks that
    // both extras appear and that the password is kept.
    open(QStringLiteral("vatic"));
    window->showFactoryExtras();
    EXPECT_TRUE(window->factoryMenu()->isVisible());
    EXPECT_TRUE(window->txtDebug()->isVisible());
    EXPECT_EQ(window->LoginPassword(), QStringLiteral("vatic"));
}

TEST_F(MainScreenTest, EmptyStationTableSaysSoAndLeavesAnEmptyMap)
{
    // No station records were written, so loading reports it once with a title and a text, and the
    // table stays empty.
    open();
    EXPECT_EQ(messages, QStringList{QStringLiteral("提示：|尚无设置")});
    EXPECT_EQ(window->stationTable().count(), 0);
}

TEST_F(MainScreenTest, MenusShowTheirEntriesWithOnlyTheAvailableOnesEnabled)
{
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    QStringList titles;
    for (QAction* a : window->menuBar()->actions())
        titles << a->text();
    // The top-level order includes the factory menu title even though that menu is hidden at open.
    EXPECT_EQ(titles, (QStringList{"设置(&S)", "查询(&A)", "适配器", "数据维护(&D)", "速报(&T)",
                                   "Ｕ盘方案", "帮助(&H)", "升级信息(&U)", "工厂模式(&F)"}));
    EXPECT_EQ(
        actionTexts(window->queryMenu()->actions()),
        (QStringList{"本站站点参数配置", "本站报警参数配置", "本站立即查询", "立即查询所有站点",
                     "获取本站现场备份数据", "本站实测温度曲线", "温度报表", "每日温变速率",
                     "所有站点报表", "同层曲面图", "查看各站主要配置", "温控评估", "查询USB适配线"}));
    using C = MainCommand;
    // These commands have actions after load and are not in the set that is always disabled.
    for (C c :
         {C::UserRights, C::ExitProgram, C::QueryStation, C::QueryAllStations, C::StationSummary,
          C::UsbLineQuery, C::AdapterClockCheck, C::AdapterClockSet, C::AdapterCheck,
          C::DataMaintenance, C::BackupRetrieval, C::AutoBackup, C::LayoutEditor,
          C::SystemParameters, C::AlarmSettings, C::StationParameters, C::StationCurve,
          C::StationReport, C::AllStationsReport, C::DailyRate, C::QuickReport,
          C::ThermalRules, C::ThermalAssessment})
        EXPECT_TRUE(window->action(c)->isEnabled()) << window->action(c)->text().toStdString();
    // These three are disabled even with a station table loaded, matching the always-disabled set
    // in MainCommands.
    for (C c : {C::StationAlarmParameters, C::LayerSurface, C::UsbDiskPlan})
        EXPECT_FALSE(window->action(c)->isEnabled()) << window->action(c)->text().toStdString();
    for (C c : {C::WebConsole, C::OnlineUpdate})
        EXPECT_TRUE(window->action(c)->isEnabled()) << window->action(c)->text().toStdString();
}

TEST_F(MainScreenTest, StationLabelsTakeTheirCaptionColourAndPlace)
{
    // The second record's number 007 shows as 7#, and its left of 4500 twips lands at 300 px. Each
    // record's last field picks its caption colour.
    writeStations({"1;1001;1500;1500;;11111111;1", "007;1002;4500;1500;;11111111;0"});
    open();
    MapCanvas* map = window->map();
    ASSERT_EQ(window->stationTable().count(), 2);
    EXPECT_EQ(map->labelRect(1).topLeft(), QPoint(100, 100));
    EXPECT_EQ(map->labelRect(2).topLeft(), QPoint(300, 100));
    EXPECT_EQ(map->labelColour(1), colorFromBgr(0x80FFFF));
    EXPECT_EQ(map->labelColour(2), colorFromBgr(0xFF8080));
    EXPECT_EQ(map->caption(1), QStringLiteral("1#"));
    EXPECT_EQ(map->caption(2), QStringLiteral("7#")); // the number 007
    const QRect label = map->labelRect(1);
    // The pop-up starts on the pixel after the label's right edge and is vertically centred on it
    // within one pixel of rounding. The alarm mark ends just left of the label, top-aligned.
    EXPECT_EQ(map->popupRect(1).left(), label.left() + label.width());
    EXPECT_LE(std::abs(map->popupRect(1).center().y() - label.center().y()), 1);
    EXPECT_EQ(map->alarmMarkRect(1).right() + 1, label.left());
    EXPECT_EQ(map->alarmMarkRect(1).top(), label.top());
}

TEST_F(MainScreenTest, PointerOverALabelTurnsItOrangeAndTheMapRestoresTheColours)
{
    writeStations({"1;1001;1500;1500;;11111111;1", "2;1002;4500;1500;;11111111;0"});
    open();
    MapCanvas* map = window->map();
    // Hovering turns only the label under the pointer orange and puts that station's number into
    // panel 2. Moving to the other label restores the first label's colour, and empty map space
    // restores both.
    QTest::mouseMove(map, map->labelRect(2).center());
    EXPECT_EQ(map->labelColour(2), colorFromBgr(0x80FF));
    EXPECT_EQ(map->labelColour(1), colorFromBgr(0x80FFFF));
    EXPECT_EQ(window->model().panelText(2), QStringLiteral("2"));
    QTest::mouseMove(map, map->labelRect(1).center());
    EXPECT_EQ(map->labelColour(1), colorFromBgr(0x80FF));
    EXPECT_EQ(map->labelColour(2), colorFromBgr(0xFF8080));
    QTest::mouseMove(map, QPoint(5, 5));
    EXPECT_EQ(map->labelColour(1), colorFromBgr(0x80FFFF));
    EXPECT_EQ(map->labelColour(2), colorFromBgr(0xFF8080));
}

TEST_F(MainScreenTest, AnyButtonOnALabelSelectsTheStationAndPopsUpTheQueryMenu)
{
    writeStations({"1;1001;1500;1500;;11111111;1", "2;1002;4500;1500;;11111111;1"});
    open();
    MapCanvas* map = window->map();
    EXPECT_EQ(window->theOcx_Index(), 0);
    // Left, right and middle presses each select the station and pop up the query menu. The menu
    // is hidden by hand so that the next press reaches the map rather than the open pop-up.
    for (const auto& [button, slot] : {std::pair{Qt::LeftButton, 2}, std::pair{Qt::RightButton, 1},
                                       std::pair{Qt::MiddleButton, 2}}) {
        QTest::mousePress(map, button, {}, map->labelRect(slot).center());
        EXPECT_EQ(window->theOcx_Index(), slot);
        EXPECT_EQ(window->model().panelText(2), QString::number(slot));
        EXPECT_TRUE(window->queryMenu()->isVisible());
        window->queryMenu()->hide();
        QTest::mouseRelease(map, button, {}, map->labelRect(slot).center());
    }
    // A press on empty map keeps the last selection, slot 2, and opens no menu.
    QTest::mousePress(map, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window->theOcx_Index(), 2);
    EXPECT_FALSE(window->queryMenu()->isVisible());
}

TEST_F(MainScreenTest, StationSummaryShowsEveryStationInTheMessageWindow)
{
    // The second station has four sensors unused and is disabled, so its block differs in both
    // lines. Each block ends with an empty CRLF line.
    writeStations({"1;1001;1500;1500;;11111111;1", "2;1002;4500;1500;;11110000;0"});
    open();
    window->action(MainCommand::StationSummary)->trigger();
    ASSERT_NE(window->summaryWindow(), nullptr);
    EXPECT_TRUE(window->summaryWindow()->isVisible());
    EXPECT_FALSE(window->summaryWindow()->isModal());
    keepScreenshot(window->summaryWindow(), QStringLiteral("station-summary.png"));
    EXPECT_EQ(
        window->summaryWindow()->msg(),
        QStringLiteral("站点号：1\r\n现场采集卡硬件ID=1001\r\n传感器使用情况：11111111(0表示"
                       "未用，1表示使用)\r\n本站是否启用：是\r\n\r\n站点号：2\r\n现场采集卡硬件"
                       "ID=1002\r\n传感器使用情况：11110000(0表示未用，1表示使用)\r\n本站是否启用："
                       "否\r\n\r\n"));
}

TEST_F(MainScreenTest, ScrollBarsAndArrowKeysMoveALargePictureOnly)
{
    // map_use=1 with no map_file selects the built-in picture, as the settings tests show.
    writeSettings("[设置]\r\nmap_use=1\r\n"); // the built-in site picture
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    MapCanvas* map = window->map();
    QScrollBar* h = window->HScroll1();
    QScrollBar* v = window->VScroll1();
    // The smaller frame gives the picture some excess, so the horizontal bar has a range.
    window->resize(700, 600); // a frame smaller than the picture
    const int frameWidth = window->mapFrame()->width();
    const int pictureWidth = map->pictureSize().width();
    ASSERT_LT(frameWidth, pictureWidth);
    // The range is always 0..10 whatever the excess. The map's x is minus value times excess
    // divided by ten, truncated; for example, a 1800 px picture in an 800 px frame at value 5
    // gives -500.
    EXPECT_EQ(h->maximum(), 10);
    h->setValue(5);
    EXPECT_EQ(map->x(), -(5 * (pictureWidth - frameWidth)) / 10);
    window->activateWindow();
    // Each arrow key steps the bar by one. The focus check allows for a test environment in which
    // the window cannot become active.
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(h->value(), 6);
    EXPECT_TRUE(h->hasFocus() || !window->isActiveWindow());
    QTest::keyClick(window.get(), Qt::Key_Left);
    QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_EQ(h->value(), 4);
    // The vertical bar is checked only when the picture is also taller than the frame at this
    // size.
    if (v->maximum() > 0) {
        QTest::keyClick(window.get(), Qt::Key_Down);
        EXPECT_EQ(v->value(), 1);
        QTest::keyClick(window.get(), Qt::Key_Up);
        QTest::keyClick(window.get(), Qt::Key_Up);
        EXPECT_EQ(v->value(), 0);
    }

    // Without a picture the map is the frame's size and never moves.
    window.reset();
    // The window is destroyed before the settings change, so the next open builds a new window
    // that reads map_use=0. The device session is kept.
    writeSettings("[设置]\r\nmap_use=0\r\n");
    open();
    EXPECT_EQ(window->HScroll1()->maximum(), 0);
    // With a maximum of 0 the bar clamps the value to 0, so the map cannot be shifted.
    window->HScroll1()->setValue(3);
    EXPECT_EQ(window->map()->pos(), QPoint(0, 0));
}

TEST_F(MainScreenTest, MapEndsFifteenHundredTwipsAboveTheWindowsBottomEdge)
{
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    window->resize(1200, 900);
    // The whole window's height, menu bar (and any caption) included, less
    // 100 px; the scroll bar and the status bar below it stay in the window.
    const int windowHeight = window->frameGeometry().height();
    EXPECT_EQ(window->VScroll1()->height(), windowHeight - 100);
    EXPECT_EQ(window->mapFrame()->height(), windowHeight - 100);
    EXPECT_EQ(window->HScroll1()->y(), windowHeight - 100);
    StatusPanels* status = window->statusPanels();
    // The status panel starts on the pixel after the horizontal bar and must end inside its
    // parent's client height.
    EXPECT_EQ(status->y(), window->HScroll1()->geometry().bottom() + 1);
    EXPECT_LE(status->geometry().bottom(), status->parentWidget()->height() - 1);
}

TEST_F(MainScreenTest, TransportWindowFromThePortLabelAndHiddenAgain)
{
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    idle(100); // the line announces itself
    // The transport window exists from load but stays hidden. Its title, its connection label and
    // the right panel's port label all report the line state.
    FrmUsb* usb = window->usbWindow();
    EXPECT_FALSE(usb->isVisible());
    EXPECT_EQ(usb->windowTitle(), QStringLiteral("USB通讯:"));
    EXPECT_EQ(usb->Label_Connect()->text(), QStringLiteral("已连接"));
    EXPECT_EQ(window->rightPanel()->lblPort()->text(), QStringLiteral("已连接"));
    // Clicking the port label is what shows the transport window.
    QTest::mouseClick(window->rightPanel()->lblPort(), Qt::LeftButton);
    EXPECT_TRUE(usb->isVisible());
    keepScreenshot(usb, QStringLiteral("transport-window.png"));
    // The transport window's own hide label hides it again without destroying it, so the same
    // object is checked below.
    QTest::mouseClick(usb->hideLabel(), Qt::LeftButton);
    EXPECT_FALSE(usb->isVisible());

    // Unplugging the simulated line and letting 100 ms of virtual time pass carries the
    // disconnection to both labels.
    simulator().unplug();
    idle(100);
    EXPECT_EQ(usb->Label_Connect()->text(), QStringLiteral("已断开"));
    EXPECT_EQ(window->rightPanel()->lblPort()->text(), QStringLiteral("已断开"));
}
