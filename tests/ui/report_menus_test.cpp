/*
 * Checks that the report menu entries open their windows already set to the selected station or to
 * all stations. Modeless windows are found among the visible top-level widgets after the action
 * returns. The modal quick report is inspected from a zero-delay timer that runs inside its event
 * loop and closes it.
 */
#include "main_screen_fixture.h"

#include "reports/quick_report_dialog.h"
#include "reports/rate_window.h"
#include "reports/report_window.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTimer>

namespace {

// Returns the first visible top-level widget of type W, or nullptr when none is open.
template <typename W> W* openTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

TEST_F(MainScreenTest, ReportEntriesOpenTheirWindowsOnTheSelectedStation)
{
    writeStations({"1;1001;1500;1500;;11111111;1", "4;1004;4500;1500;;11110000;1"});
    open();
    // Slot 2 is the second record, station 4, which the report's combo box is expected to show.
    window->stationTable().setSelectedSlot(2);

    window->action(MainCommand::StationReport)->trigger();
    auto* report = openTopLevel<FrmTemperatureReport>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), "温度报表");
    EXPECT_EQ(report->Combo1()->currentText(), "4");
    idle(1000);
    EXPECT_EQ(report->List1()->count(), 1); // the header: no readings yet
    keepScreenshot(report, QStringLiteral("report_from_menu.png"));
    report->close();

    window->action(MainCommand::AllStationsReport)->trigger();
    report = openTopLevel<FrmTemperatureReport>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Combo1()->currentText(), "999所有站点");
    report->close();

    window->action(MainCommand::DailyRate)->trigger();
    auto* rate = openTopLevel<FrmDailyRate>();
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->windowTitle(), "每日【降温/升温】速率表：");
    rate->close();

    // The quick report is modal: it is looked at and closed from the event loop.
    QString quickTitle;
    QTimer::singleShot(0, [&] {
        if (auto* quick = qobject_cast<FrmQuickReport*>(QApplication::activeModalWidget())) {
            quickTitle = quick->windowTitle();
            quick->close();
        }
    });
    window->action(MainCommand::QuickReport)->trigger();
    EXPECT_EQ(quickTitle, "大体积混凝土温度监测速报");
}

} // namespace
