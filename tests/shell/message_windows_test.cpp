/*
 * Tests the shell's message windows and the sound player without a user. FrmMyTip is a
 * bubble-shaped tip that closes itself on a timer scheduled on a VirtualClock, or at once on a
 * click. FrmShowMsg::showNotice reuses one always-on-top notice strip, centred on the screen.
 * FrmMsgShow shows read-only text and goes away when OK is pressed. PlayWav must neither fail nor
 * show a dialog when the file is not there.
 */
#include "common/virtual_clock.h"
#include "screenshots.h"
#include "shell/msg_show_window.h"
#include "shell/my_tip_window.h"
#include "shell/show_msg_window.h"
#include "shell/sound/play_wav.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

TEST(FrmMyTip, ClosesItselfTenSecondsAfterItAppeared)
{
    // The tip's self-close is scheduled on this clock, so the test moves time by hand.
    // pendingEvents tells whether that timer is still waiting.
    VirtualClock clock;
    FrmMyTip tip(clock);
    tip.setTipText(QStringLiteral("3#站温差超限"));
    tip.showAt(QPoint(100, 100));
    ASSERT_TRUE(tip.isVisible());
    // At 9999 ms the tip is still shown. The next millisecond reaches 10000 and closes it.
    clock.advance(9999);
    EXPECT_TRUE(tip.isVisible());
    clock.advance(1);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(clock.pendingEvents(), 0u);

    // Shown again: a new ten seconds, not the rest of the old ones.
    clock.advance(5000);
    tip.showAt(QPoint(100, 100));
    clock.advance(9999);
    EXPECT_TRUE(tip.isVisible());
    clock.advance(1);
    EXPECT_FALSE(tip.isVisible());
}

TEST(FrmMyTip, AClickAnywhereOnItClosesItAtOnce)
{
    VirtualClock clock;
    FrmMyTip tip(clock);
    tip.setTipText(QStringLiteral("报警"));
    // A QPlainTextEdit receives its mouse events on its viewport, so the click on the text area
    // goes there and not to the edit widget itself.
    const QList<QWidget*> targets = {&tip, tip.findChild<QPlainTextEdit*>()->viewport(),
                                     tip.findChild<QLabel*>()};
    for (QWidget* target : targets) {
        tip.showAt(QPoint(50, 50));
        ASSERT_TRUE(tip.isVisible());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target == &tip ? 100 : 20, 26));
        EXPECT_FALSE(tip.isVisible()) << target->metaObject()->className();
        EXPECT_EQ(clock.pendingEvents(), 0u); // the self-close is dropped with it
    }
    tip.showAt(QPoint(50, 50));
    // A double-click closes the tip too.
    QTest::mouseDClick(&tip, Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_FALSE(tip.isVisible());
}

TEST(FrmMyTip, WindowIsCutToTheBubbleAndShowsTheText)
{
    VirtualClock clock;
    FrmMyTip tip(clock);
    tip.setTipText(QStringLiteral("最高温度与最低温度之差超限"));
    EXPECT_EQ(tip.tipText(), QStringLiteral("最高温度与最低温度之差超限"));
    // The mask keeps a point inside the bubble and cuts away the corner, so clicks at the corner
    // do not reach the window.
    EXPECT_TRUE(tip.mask().contains(QPoint(100, 80)));
    EXPECT_FALSE(tip.mask().contains(QPoint(2, 2)));
    const auto* text = tip.findChild<QPlainTextEdit*>();
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->geometry(), QRect(8, 24, 161, 73));
}

TEST(FrmShowMsg, ShowingTwiceLeavesOneStripWithTheSecondText)
{
    // Both calls return the same window. The second call only replaces the text of the strip
    // already shown.
    FrmShowMsg* first = FrmShowMsg::showNotice(QStringLiteral("系统正在安全重启......"));
    FrmShowMsg* second = FrmShowMsg::showNotice(QStringLiteral("系统正在退出......"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->text(), QStringLiteral("系统正在退出......"));
    int strips = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        strips += qobject_cast<FrmShowMsg*>(w) != nullptr && w->isVisible();
    EXPECT_EQ(strips, 1);

    // 3120 x 585 twips, centred across, two heights above the middle.
    EXPECT_EQ(second->size(), QSize(208, 39));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(second->x(), screen.left() + (screen.width() - 208) / 2);
    EXPECT_EQ(second->y(), screen.top() + (screen.height() - 39) / 2 - 78);
    EXPECT_TRUE(second->windowFlags() & Qt::WindowStaysOnTopHint);
    // The picture is saved only when the screenshot folder variable is set.
    keepScreenshot(second, QStringLiteral("notice-strip.png"));
    // Closing the strip keeps it out of the top-level widget counts made by later tests.
    second->close();
}

TEST(FrmMsgShow, ShowsTheTextReadOnlyAndClosesOnOk)
{
    auto* window = new FrmMsgShow;
    // The QPointer turns null once the window is deleted, which shows that pressing OK frees it
    // and does not only hide it.
    QPointer<FrmMsgShow> alive(window);
    window->setMsg(QStringLiteral("站点号：1\r\n现场采集卡硬件ID=0101\r\n"));
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("信息："));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->findChild<QPlainTextEdit*>()->isReadOnly());
    EXPECT_TRUE(window->msg().contains(QStringLiteral("现场采集卡硬件ID=0101")));
    QPushButton* ok = window->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("确定"));
    ok->click();
    EXPECT_FALSE(window->isVisible());
    // Runs the pending deferred deletions now, so the deletion that OK queued takes effect before
    // the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST(PlayWav, MissingFileOrFolderIsSilent)
{
    TempHome home;
    // A missing file, a missing folder and an empty path must each return quietly.
    PlayWav(home.path("NoFindUsb.wav"));
    PlayWav(home.path("no/such/folder/x.wav"));
    PlayWav(QString());
    // Lets any window that the calls posted appear, so the check below would see it.
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr);
}
