// The main screen's shell services: factory mode, auto-start, the soft
// restart on the scheduler's clock, the support entries.
#include "main_screen_fixture.h"

#include "config/setting_keys.h"
#include "device/simulator/device_frames.h"
#include "factory/factory_window.h"
#include "shell/show_msg_window.h"
#include "shell/startup_tasks.h"
#include "shell/tray_icon_window.h"
#include "ui/main/shell_services_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Converts UTF-8 source text, which the Chinese expected strings need, to QString.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Adds restart helpers to the main screen fixture. openForRestart swaps the shell's process and
// lock hooks for recorders, and the fields hold what they saw for the tests to check.
class ShellServicesTest : public MainScreenTest {
protected:
    // Opens the demo site with a soft restart after `times` minutes and
    // records what the restart does.
    void openForRestart(const char* times, bool starts)
    {
        useDemoSite();
        writeSetting(home.context(), keys::SoftResetTimes, u8(times));
        writeSetting(home.context(), keys::SoftResetRestart, u8("1"));
        open();
        MainShellServices* shell = window->shellServices();
        // With the simulator option set, the restart command carries --simulator, as the first
        // restart test checks.
        shell->startOptions.simulator = true;
        shell->executable = [] { return u8("/opt/corvexa/corvexa"); };
        shell->releaseInstanceLock = [this] { steps << u8("release lock"); };
        shell->retakeInstanceLock = [this] { steps << u8("retake lock"); };
        // Records the step, the command, the clock time and whether the device link was still open
        // at the moment of starting. When starts is false, it also sets the error text and reports
        // failure.
        shell->startProcess = [this, starts](const ProgramCommand& c, QString* error) {
            steps << u8("start");
            started = c;
            startedAt = clock.now();
            lineOpenAtStart = link().isLinkStarted();
            if (!starts)
                *error = u8("no such file");
            return starts;
        };
    }

    // Each hook call appends its step, so the order of release, start and retake can be compared.
    QStringList steps;
    ProgramCommand started;
    QDateTime startedAt;
    // Starts true, so a start that never happens cannot pass the link-closed check by default.
    bool lineOpenAtStart = true;
};

TEST_F(ShellServicesTest, SoftRestartAfterTheLimitStartsTheSameProgramAndEnds)
{
    openForRestart("3", true); // below 5 counts as 5
    // Nothing happens during the first five minutes; the restart comes within the next minute and
    // a half.
    idle(5 * 60 * 1000);
    EXPECT_TRUE(steps.isEmpty());
    idle(60 * 1000 + 500);

    // The instance lock is released before the new program starts. On success it is not retaken
    // and the program ends.
    EXPECT_EQ(steps, (QStringList{u8("release lock"), u8("start")}));
    // Decided at 08:06:00; the line is released during the three seconds after.
    EXPECT_EQ(startedAt.time().toString(u8("HH:mm:ss")), u8("08:06:03"));
    EXPECT_EQ(started.program, u8("/opt/corvexa/corvexa"));
    // The new instance is started with autorun, the home folder and the simulator option, in the
    // program folder.
    EXPECT_EQ(started.arguments, (QStringList{u8("autorun"), u8("--home"),
                                              home.context().programFolder(), u8("--simulator")}));
    EXPECT_EQ(started.workingFolder, home.context().programFolder());
    EXPECT_FALSE(lineOpenAtStart) << "the new instance must find the USB line free";
    EXPECT_EQ(ended, 1);
    // The restart leaves its message window open; the test closes it after reading its text.
    ASSERT_NE(FrmShowMsg::instance(), nullptr);
    EXPECT_EQ(FrmShowMsg::instance()->text(), u8("系统正在安全重启......"));
    FrmShowMsg::instance()->close();
}

TEST_F(ShellServicesTest, NoMinutesMeansTwelveHours)
{
    writeSettings("[设置]\r\nTimeDist=手动\r\n"); // no patrol in the way
    // A limit of "0" minutes stands for twelve hours.
    openForRestart("0", true);
    // The running time counts on the wall clock: move it to just before the
    // twelve hours are up instead of patrolling through them.
    clock.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(20, 0, 0)));
    idle(59 * 1000);
    EXPECT_TRUE(steps.isEmpty());
    // Fifty-nine seconds stay short of the limit. Five more pass 20:01:00, when the restart is
    // decided, and it starts three seconds later at 20:01:03.
    idle(5 * 1000);
    EXPECT_EQ(steps, (QStringList{u8("release lock"), u8("start")}));
    EXPECT_EQ(startedAt.time().toString(u8("HH:mm:ss")), u8("20:01:03"));
    EXPECT_EQ(ended, 1);
    FrmShowMsg::instance()->close();
}

TEST_F(ShellServicesTest, FailedRestartKeepsPatrollingAndTriesAgainAfterAnotherPeriod)
{
    // The start hook fails here, so the restart must be undone.
    openForRestart("5", false);
    idle(5 * 60 * 1000);
    EXPECT_TRUE(steps.isEmpty());
    idle(60 * 1000 + 500);
    // After the failed start, the lock is taken back, the program keeps running and the device
    // link is open again.
    ASSERT_EQ(steps, (QStringList{u8("release lock"), u8("start"), u8("retake lock")}));
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(link().isLinkStarted());
    // The failure is logged with the program path and the error text the hook gave.
    const QString log = QString::fromUtf8(home.readFile(u8("log/HID_.log")));
    EXPECT_TRUE(log.contains(u8("，软件自动重启失败，继续运行，/opt/corvexa/corvexa，no such file\r\n")))
        << log.toStdString();

    // Patrols go on.
    const int reads = simulator().frameCount(FrameKind::ReadCollector);
    // Three more minutes hold at least one patrol yet stay under the five-minute limit counted
    // from the failure, so no second restart is tried.
    idle(3 * 60 * 1000);
    EXPECT_GT(simulator().frameCount(FrameKind::ReadCollector), reads);
    EXPECT_EQ(steps.size(), 3) << "the running time counts again from the failed restart";
    FrmShowMsg::instance()->close();
}

TEST_F(ShellServicesTest, AutoStartMenuEntryFollowsTheWrittenEntry)
{
    // XDG_CONFIG_HOME points at a temporary folder so the autostart entry is written there and not
    // in the user's own configuration; the old value is put back at the end.
    QTemporaryDir config;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    QAction* entry = window->action(MainCommand::AutoStart);
    ASSERT_TRUE(entry->isEnabled());
    EXPECT_FALSE(entry->isChecked());
    const QString desktop = config.filePath(u8("autostart/Pellumo.desktop"));

    // Each trigger toggles the entry: it writes or removes the desktop file and saves True or
    // False in the settings.
    entry->trigger();
    EXPECT_TRUE(entry->isChecked());
    EXPECT_TRUE(QFile::exists(desktop));
    EXPECT_EQ(readSetting(home.context(), keys::AutorunUsed), u8("True"));
    entry->trigger();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(QFile::exists(desktop));
    EXPECT_EQ(readSetting(home.context(), keys::AutorunUsed), u8("False"));
    qputenv("XDG_CONFIG_HOME", before);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ShellServicesTest, FactoryModeStopsTheTimerWhileItsWindowIsOpen)
{
    writeStations({"1;1001;1500;1500;;11111111;1"});
    // Opened with this argument and with the factory extras shown, the factory menu is enabled.
    open(u8("vatic"));
    window->showFactoryExtras();
    ASSERT_TRUE(window->factoryMenu()->isEnabled());
    ASSERT_TRUE(window->acquisition().scheduler().tickRunning());

    bool tickStoppedInside = false;
    QString broadcastResult;
    // The factory window runs modally inside trigger(), so its checks run from a zero-delay timer
    // and the results are read after trigger() returns.
    QTimer::singleShot(0, [&] {
        auto* factory = qobject_cast<FrmFactory*>(QApplication::activeModalWidget());
        ASSERT_NE(factory, nullptr);
        // The scheduler tick is stopped while the window is open, and it runs again after the
        // window closes.
        tickStoppedInside = !window->acquisition().scheduler().tickRunning();
        EXPECT_EQ(factory->windowTitle(), u8("工厂调试模式"));
        EXPECT_EQ(factory->Txt_Id()->text(), u8("1000"));
        EXPECT_EQ(factory->Txt_spqID()->text(), u8("10000000"));
        EXPECT_EQ(factory->Combo1()->currentText(), u8("2400"));
        // Enter in a field presses no button: nothing reaches the bus.
        const int framesBefore = int(simulator().receivedFrames().size());
        factory->Txt_Id()->setFocus();
        QTest::keyClick(factory->Txt_Id(), Qt::Key_Return);
        QTest::keyClick(factory->Txt_spqID(), Qt::Key_Return);
        EXPECT_EQ(int(simulator().receivedFrames().size()), framesBefore);
        EXPECT_TRUE(factory->isVisible());
        // The demo bus has six collectors: the broadcast answers collide.
        factory->button(u8("Cmd_广播"))->click();
        broadcastResult = factory->Text1(0)->text();
        keepScreenshot(factory, u8("factory.png"));
        QStringList asked;
        // The confirm hook answers Cancel to the first exit question, leaving the window open, and
        // OK to the second. So the same question is asked twice.
        factory->confirm = [&](const QString& q) {
            asked << q;
            return asked.size() > 1; // Cancel first, then OK
        };
        factory->button(u8("Cmd_Exit"))->click();
        EXPECT_TRUE(factory->isVisible());
        factory->button(u8("Cmd_Exit"))->click();
        EXPECT_EQ(asked, (QStringList(2, u8("退出前，请确认修改单片机上行波特率为２４００"))));
    });
    window->factoryMenu()->trigger();
    EXPECT_TRUE(tickStoppedInside);
    EXPECT_EQ(broadcastResult, u8("【数据采集器】无应答！"));
    EXPECT_TRUE(window->acquisition().scheduler().tickRunning());
}

TEST_F(ShellServicesTest, FactoryModeIsNotOpenedInsideARunningPatrol)
{
    useDemoSite();
    open(u8("vatic"));
    window->showFactoryExtras();
    bool busy = false;
    bool factoryOpened = false;
    // At 62 seconds the first patrol, due at 60, is still running, so the device is busy when the
    // factory entry is triggered.
    clock.singleShot(62 * 1000, [&] {
        busy = window->acquisition().deviceBusy();
        // Should the window open, this closes it again and tells.
        QTimer::singleShot(0, [&] {
            if (auto* factory = qobject_cast<FrmFactory*>(QApplication::activeModalWidget())) {
                factoryOpened = true;
                factory->done(0);
            }
        });
        // The entry must not open while the device is busy; factoryOpened records it if it does.
        window->factoryMenu()->trigger();
    });
    idle(70 * 1000);
    ASSERT_TRUE(busy);
    EXPECT_FALSE(factoryOpened);
}

TEST_F(ShellServicesTest, MenuEntriesOpenTheirWindows)
{
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open(u8("vatic"));
    window->showFactoryExtras();
    // Each case names the command, plus the object name and title expected of the modal window it
    // opens.
    struct Case {
        MainCommand command;
        const char* objectName;
        const char* title;
    };
    const Case cases[] = {
        {MainCommand::SoftRestartSettings, "Frm_SoftResetSetting", "软件连续运行安全处理："},
        {MainCommand::About, "frmAbout", "关于 Corvexa"},
        {MainCommand::FactoryMode, "frm_factory", "工厂调试模式"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure inside this loop with the case's object name.
        SCOPED_TRACE(c.objectName);
        QString name, title;
        // The timer fires inside the modal loop started by trigger(). It records the window's name
        // and title and closes it with done(0), so trigger() returns.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                name = modal->objectName();
                title = modal->windowTitle();
                keepScreenshot(modal, u8("menu-") + name + u8(".png"));
                static_cast<QDialog*>(modal)->done(0);
            }
        });
        window->action(c.command)->trigger();
        EXPECT_EQ(name, u8(c.objectName));
        EXPECT_EQ(title, u8(c.title));
    }
}

TEST_F(ShellServicesTest, MinimisedMainScreenGoesToTheTrayAndComesBackOnAClick)
{
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    TrayIconControl* tray = window->shellServices()->tray();
    // The tray is forced to count as available, so minimising hides the main window and shows the
    // tray icon.
    tray->trayAvailable = [] { return true; };
    window->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_NE(tray->trayIcon(), nullptr);
    EXPECT_TRUE(tray->trayIcon()->isVisible());
    EXPECT_TRUE(window->isHidden());
    idle(1000);
    EXPECT_EQ(tray->state().iconFrame(), 1) << "five ticks: pictures 0, 1, 2, 0, 1";

    // A click on the icon restores the window, hides the icon and gives the window back its normal
    // icon.
    tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window->isHidden());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(tray->trayIcon()->isVisible());
    EXPECT_EQ(window->windowIcon().cacheKey(), tray->normalIcon().cacheKey());
}

TEST_F(ShellServicesTest, VersionMessageNamesTheVersionWithDashes)
{
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    window->action(MainCommand::VersionInfo)->trigger();
    // The message joins the program's major, minor and revision numbers with dashes, so the check
    // follows the build's own version.
    const ProgramVersion v = programVersion();
    EXPECT_EQ(messages, QStringList{u8("软件版本号：|版本：【 %1-%2-%3】\r\n\r\n")
                                        .arg(v.major)
                                        .arg(v.minor)
                                        .arg(v.revision)});
}

TEST_F(ShellServicesTest, SupportEntriesOpenTheConfiguredAddresses)
{
    writeStations({"1;1001;1500;1500;;11111111;1"});
    // The support settings give a mail address and a remote address; no remote-assist program is
    // set.
    writeSettings("[support]\r\nmail=help@site.example\r\nremote=http://127.0.0.1:9/remote\r\n");
    open();
    QStringList opened;
    // Opened URLs and started programs are recorded instead of reaching the desktop.
    window->shellServices()->openUrl = [&](const QUrl& url) {
        opened << url.toString();
        return true;
    };
    QStringList startedPrograms;
    window->shellServices()->startProcess = [&](const ProgramCommand& c, QString*) {
        startedPrograms << c.program;
        return true;
    };
    window->action(MainCommand::Support)->trigger();
    window->action(MainCommand::RemoteLink)->trigger();
    window->action(MainCommand::RemoteAssist)->trigger(); // no program: nothing happens
    // The mail address is opened as a mailto: URL, and the remote address as written.
    EXPECT_EQ(opened, (QStringList{u8("mailto:help@site.example"), u8("http://127.0.0.1:9/remote")}));
    EXPECT_TRUE(startedPrograms.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
