#include "main_screen_fixture.h"

#include "storage/measurement_store.h"
#include "ui/main/status_panels_window.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace {

QMessageBox* shownSavingNotice()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible() && box->windowTitle() == QStringLiteral("数据未能保存"))
            return box;
    }
    return nullptr;
}

// Readings the store refuses during patrols: the main screen says so in red
// and once in a message box that does not stop the patrols; when the store
// takes readings again the warning goes and every reading is in the store.
TEST_F(MainScreenTest, UnsavedReadingsAreShownInRedAndSavedOnceTheStoreWorks)
{
    useDemoSite();
    open();
    const QString storeName = QString::fromUtf8("砼温记录2K.mdb");
    const QByteArray sound = home.readFile(storeName);
    home.writeFile(storeName, QByteArray(8192, 'x'));

    idle(2 * 60 * 1000); // one patrol of the six stations
    QLabel* panel8 = window->statusPanels()->panel(8);
    EXPECT_TRUE(panel8->text().startsWith(QStringLiteral("测量数据未能保存（数据库文件已损坏）")))
        << panel8->text().toStdString();
    EXPECT_TRUE(panel8->text().contains(QStringLiteral("已暂存6条")));
    EXPECT_TRUE(panel8->styleSheet().contains(QStringLiteral("255, 0, 0")));
    QCoreApplication::processEvents(); // the box comes up from the event loop
    QMessageBox* notice = shownSavingNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isModal());
    EXPECT_TRUE(notice->text().contains(QStringLiteral("数据库文件已损坏")));
    keepScreenshot(window.get(), QStringLiteral("main-readings-not-saved.png"));
    keepScreenshot(notice, QStringLiteral("readings-not-saved-notice.png"));

    home.writeFile(storeName, sound);
    idle(60 * 1000); // the next patrol writes the kept readings first
    EXPECT_TRUE(panel8->text().isEmpty());
    EXPECT_EQ(shownSavingNotice(), nullptr);
    EXPECT_EQ(MeasurementStore(home.context()).rowCount(), 12);
}

} // namespace
