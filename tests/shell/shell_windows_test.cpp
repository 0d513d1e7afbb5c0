// The tray, the soft-restart settings dialog and the about window on the
// offscreen platform.
#include "common/virtual_clock.h"
#include "config/setting_keys.h"
#include "screenshots.h"
#include "shell/about_dialog.h"
#include "shell/services_texts.h"
#include "shell/soft_reset_setting_dialog.h"
#include "shell/tray_icon_window.h"
#include "support/temp_home.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Wraps QString::fromUtf8 so the expected non-ASCII captions below are read as UTF-8.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// A shown 300x200 window with a TrayIconControl whose hooks are replaced: the fixture decides
// whether a tray exists, and counts animation ticks and calls of beforeHiding.
class TrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        window.show();
        // The control is given the fixture's VirtualClock, so its timing moves only when the tests
        // call clock.advance, as the tick counts below show.
        tray = new TrayIconControl(clock, &window);
        tray->trayAvailable = [this] { return trayAvailable; };
        tray->onTick = [this] { ++ticks; };
        tray->beforeHiding = [this] { ++tipsClosed; };
    }
    // Sets the minimised state and then calls windowStateChanged, which is the call the control
    // reacts to in these tests.
    void minimise()
    {
        window.setWindowState(Qt::WindowMinimized);
        tray->windowStateChanged();
    }
    // Icons are compared by cacheKey, so a check can tell which picture the window or tray
    // currently carries.
    qint64 iconKey() const { return window.windowIcon().cacheKey(); }

    VirtualClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0))};
    QWidget window;
    TrayIconControl* tray = nullptr;
    bool trayAvailable = true;
    int ticks = 0;
    int tipsClosed = 0;
};

// Minimising hides the window, shows the tray icon and calls beforeHiding once, and the icon stays
// the normal one until the first tick.
TEST_F(TrayTest, MinimisedWindowGoesToTheTrayAndAnimatesEveryFifthOfASecond)
{
    minimise();
    ASSERT_NE(tray->trayIcon(), nullptr);
    EXPECT_TRUE(tray->trayIcon()->isVisible());
    EXPECT_EQ(tray->trayIcon()->toolTip(), u8("“Quorvane”Pellumo系统"));
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(tipsClosed, 1);
    EXPECT_EQ(iconKey(), tray->normalIcon().cacheKey());

    // Pictures 0, 1, 2, then 0 again, on window and tray alike.
    const int expected[] = {0, 1, 2, 0, 1};
    int tick = 0;
    for (int frame : expected) {
        // 199 ms then 1 ms: the tick fires at exactly 200 ms and not before, and each tick moves
        // the frame 0, 1, 2, 0 on both the window and the tray icon.
        clock.advance(199);
        EXPECT_EQ(ticks, tick) << "not yet";
        clock.advance(1);
        EXPECT_EQ(ticks, ++tick);
        EXPECT_EQ(tray->state().iconFrame(), frame);
        EXPECT_EQ(iconKey(), tray->frameIcon(frame).cacheKey());
        EXPECT_EQ(tray->trayIcon()->icon().cacheKey(), tray->frameIcon(frame).cacheKey());
    }
    EXPECT_EQ(ticks, 5);
}

TEST_F(TrayTest, ClickOnTheTrayIconBringsTheWindowBackAndStopsTheAnimation)
{
    minimise();
    // 600 ms is three ticks, so the animation is part-way through its cycle when the click comes.
    clock.advance(600);
    // Only a single (left) click restores.
    tray->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(window.isHidden());
    tray->activated(QSystemTrayIcon::Trigger);

    EXPECT_FALSE(window.isHidden());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(tray->trayIcon()->isVisible());
    EXPECT_EQ(iconKey(), tray->normalIcon().cacheKey());
    const int before = ticks;
    // Two seconds would be ten ticks if the timer were still running after the restore.
    clock.advance(2000);
    EXPECT_EQ(ticks, before) << "the animation timer runs only while minimised";

    // And again: a second minimise works the same way.
    minimise();
    EXPECT_TRUE(tray->trayIcon()->isVisible());
    // The first tick after a fresh minimise shows frame 0 again, so the frame count starts over
    // and does not carry on from the earlier run.
    clock.advance(200);
    EXPECT_EQ(tray->state().iconFrame(), 0);
}

TEST_F(TrayTest, WithoutATrayMinimisingStaysANormalMinimise)
{
    // With no tray the minimise stays a plain one: no tray icon is made, no ticks run and
    // beforeHiding is not called.
    trayAvailable = false;
    minimise();
    EXPECT_EQ(tray->trayIcon(), nullptr);
    EXPECT_FALSE(window.isHidden());
    EXPECT_TRUE(window.isMinimized());
    clock.advance(1000);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(tipsClosed, 0);
}

TEST_F(TrayTest, RestoringByOtherMeansAlsoRemovesTheTrayIcon)
{
    minimise();
    clock.advance(400);
    // The window is maximised and shown directly, not through the tray; the control still drops
    // the tray icon and puts the normal icon back.
    window.setWindowState(Qt::WindowMaximized);
    window.show();
    tray->windowStateChanged();
    EXPECT_FALSE(tray->trayIcon()->isVisible());
    EXPECT_EQ(iconKey(), tray->normalIcon().cacheKey());
}

// The dialog reads the stored settings when it is built and writes them only when Command1 is
// clicked; on a fresh TempHome it shows 720 and a checked box.
TEST(FrmSoftResetSetting, OpensWithTheSettingsAndSavesOnlyOnOk)
{
    TempHome home;
    {
        FrmSoftResetSetting dialog(home.context());
        EXPECT_EQ(dialog.windowTitle(), u8("软件连续运行安全处理："));
        EXPECT_EQ(dialog.Text1()->text(), u8("720"));
        EXPECT_TRUE(dialog.Check1()->isChecked());
        EXPECT_EQ(dialog.Check1()->text(), u8("启用本功能。"));
        EXPECT_EQ(dialog.Command1()->text(), u8("确定"));
        dialog.show();
        keepScreenshot(&dialog, u8("soft_reset_setting.png"));
        // Closed with the close box: nothing is saved.
        dialog.Text1()->setText(u8("30"));
        dialog.close();
    }
    EXPECT_EQ(readSetting(home.context(), keys::SoftResetTimes), u8("720"));

    FrmSoftResetSetting dialog(home.context());
    // "12 分钟" is saved as "12": only the leading number is kept. The unchecked box is saved as
    // "0".
    dialog.Text1()->setText(u8("12 分钟"));
    dialog.Check1()->setChecked(false);
    dialog.Command1()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(readSetting(home.context(), keys::SoftResetTimes), u8("12"));
    EXPECT_EQ(readSetting(home.context(), keys::SoftResetRestart), u8("0"));

    // A new dialog reads back what the OK click saved.
    FrmSoftResetSetting reopened(home.context());
    EXPECT_EQ(reopened.Text1()->text(), u8("12"));
    EXPECT_FALSE(reopened.Check1()->isChecked());
}

TEST(FrmAbout, ShowsVersionAndThisPlatformAndOpensTheSystemInformation)
{
    FrmAbout about;
    EXPECT_TRUE(about.Label1()->text().startsWith(u8("版本：")));
    // The version must be exactly three dot-separated numbers, with nothing after them.
    EXPECT_TRUE(about.Label1()->text().contains(QRegularExpression(u8("^版本：\\d+\\.\\d+\\.\\d+$"))));
    EXPECT_EQ(about.platformLabel()->text(), u8("平台：") + FrmAbout::platformText());
    EXPECT_FALSE(about.platformLabel()->text().contains(u8("Windows")));
    EXPECT_EQ(about.cmdSysInfo()->text(), u8("系统信息(&S)..."));
    about.show();
    keepScreenshot(&about, u8("about.png"));

    // Both hooks are replaced, so a click starts no real program and opens no real message box;
    // the lists record what would have happened.
    QStringList started, messages;
    about.startProgram = [&](const QString& p) {
        started << p;
        return true;
    };
    about.message = [&](const QString& text) { messages << text; };

    // When findSystemInfo returns a path, the click passes it to startProgram and shows no
    // message.
    about.findSystemInfo = [] { return std::optional<QString>(u8("/usr/bin/hardinfo")); };
    about.cmdSysInfo()->click();
    EXPECT_EQ(started, QStringList{u8("/usr/bin/hardinfo")});
    EXPECT_TRUE(messages.isEmpty());

    // An empty optional makes the click show the unavailable message instead of starting anything.
    about.findSystemInfo = [] { return std::optional<QString>(); };
    about.cmdSysInfo()->click();
    EXPECT_EQ(messages, QStringList{u8("此时系统信息不可用")});

    about.cmdOK()->click();
    EXPECT_FALSE(about.isVisible());
}

} // namespace
