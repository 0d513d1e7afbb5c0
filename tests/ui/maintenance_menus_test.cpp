/*
 * Opens the backup retrieval and data maintenance windows from their menu commands on the
 * demonstration site, and inspects each one while it is modal. openFromMenu schedules a zero-delay
 * timer before triggering, because a window run modally blocks inside trigger. The timer fires in
 * that modal loop, hands the active modal widget to the check and closes it, which lets trigger
 * return.
 */
#include "main_screen_fixture.h"

#include "backup/backup_retrieval_window.h"
#include "storage/data_maintenance_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTimer>

namespace {

// Runs a menu command whose window is modal: the window found while it is
// open is handed to `look`, then closed.
template <typename Window, typename Look> bool openFromMenu(QAction* action, Look look)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        // When no window of the requested type is the active modal widget, seen stays false and
        // the surrounding EXPECT_TRUE fails.
        if (!window)
            return;
        seen = true;
        look(window);
        window->close();
    });
    action->trigger();
    return seen;
}

TEST_F(MainScreenTest, MaintenanceAndRetrievalWindowsOpenFromTheMenus)
{
    useDemoSite();
    open();
    ASSERT_GE(window->stationTable().count(), 1);

    // Without a selected station the retrieval says so.
    window->action(MainCommand::BackupRetrieval)->trigger();
    // With no slot selected, the command reports through a message box with an empty title, so the
    // recorded entry begins with the separator.
    EXPECT_EQ(messages.value(messages.size() - 1), "|请先在图形中选定站点");

    // Selecting slot 1 directly in the table satisfies the command's selected-station check.
    window->stationTable().setSelectedSlot(1);
    EXPECT_TRUE(openFromMenu<FrmGetBakFromCjqByDt>(
        window->action(MainCommand::BackupRetrieval), [&](FrmGetBakFromCjqByDt* w) {
            keepScreenshot(w, "menu_backup_retrieval.png");
            EXPECT_TRUE(w->windowTitle().startsWith("从采集器中获取备份数据：站点编号"));
            // The station combo holds one entry per present station, and the time list depends on
            // the virtual clock's 08:00 start.
            EXPECT_EQ(w->Combo2()->count(), window->stationTable().presentCount());
            EXPECT_EQ(w->List1()->count(), 16); // 08:00: 00:00 .. 07:30
        }));

    EXPECT_TRUE(openFromMenu<FrmDataMaintenance>(
        window->action(MainCommand::DataMaintenance), [&](FrmDataMaintenance* w) {
            keepScreenshot(w, "menu_data_maintenance.png");
            EXPECT_EQ(w->windowTitle(), "数据维护");
            // The maintenance list holds one entry more than the number of present stations.
            EXPECT_EQ(w->stationList()->count(), window->stationTable().presentCount() + 1);
        }));
}

} // namespace
