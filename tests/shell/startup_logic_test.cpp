#include "config/ini_file.h"
#include "shell/login_roles.h"
#include "shell/single_instance.h"
#include "shell/start_options.h"
#include "shell/startup_tasks.h"
#include "shell/tip_shape.h"
#include "storage/database.h"
#include "support/temp_home.h"

#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

TEST(LoginRoles, AdministratorExactOthersInAnyLetterCase)
{
    struct Case {
        const char* password;
        LoginRole role;
    };
    const Case cases[] = {
        {"pirlax", LoginRole::Administrator},
        {"PIRLAX", LoginRole::None},
        {"Pirlax", LoginRole::None},
        {"plonk", LoginRole::Operator},
        {"PLONK", LoginRole::Operator},
        {"pLoNk", LoginRole::Operator},
        {"vatic", LoginRole::Factory},
        {"VaTiC", LoginRole::Factory},
        {"", LoginRole::None},
        {"plonk ", LoginRole::None},
        {"pirlax1", LoginRole::None},
        {"vati", LoginRole::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roleForPassword(QString::fromUtf8(c.password)), c.role) << c.password;
}

TEST(LoginRoles, AcceptedCaptions)
{
    EXPECT_EQ(loginAcceptedCaption(LoginRole::Administrator),
              QStringLiteral("系统管理员验证通过,请稍等！"));
    EXPECT_EQ(loginAcceptedCaption(LoginRole::Operator),
              QStringLiteral("一般操作员验证通过,请稍等！"));
    EXPECT_EQ(loginAcceptedCaption(LoginRole::Factory),
              QStringLiteral("工厂模式登陆通过,请稍等！"));
    EXPECT_EQ(loginAcceptedCaption(LoginRole::None), QString());
}

TEST(StartOptions, CommandLines)
{
    struct Case {
        QStringList args;
        bool autorun;
        bool simulator;
        QString simulatorFile;
        bool quitAfterPaint;
    };
    const Case cases[] = {
        {{"corvexa"}, false, false, "", false},
        {{"corvexa", "autorun"}, true, false, "", false},
        {{"corvexa", "AutoRun"}, true, false, "", false},
        {{"corvexa", "--home", "/tmp/x", "--simulator", "AUTORUN"}, true, true, "", false},
        {{"corvexa", "--home=/tmp/x", "--simulator=bus.ini"}, false, true, "bus.ini", false},
        {{"corvexa", "--home", "autorun"}, false, false, "", false}, // the folder's name
        {{"corvexa", "autorun", "now"}, false, false, "", false},
        {{"corvexa", "autorun", "--quit-after-first-paint"}, true, false, "", true},
    };
    for (const Case& c : cases) {
        const StartOptions o = parseStartOptions(c.args);
        const QString line = c.args.join(' ');
        EXPECT_EQ(o.autorun, c.autorun) << line.toStdString();
        EXPECT_EQ(o.simulator, c.simulator) << line.toStdString();
        EXPECT_EQ(o.simulatorFile, c.simulatorFile) << line.toStdString();
        EXPECT_EQ(o.quitAfterFirstPaint, c.quitAfterPaint) << line.toStdString();
    }
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds)
{
    TempHome home;
    const QString lock = home.path(SingleInstanceGuard::lockFileName());
    {
        SingleInstanceGuard first(lock);
        ASSERT_TRUE(first.acquired());
        EXPECT_FALSE(first.anotherInstanceRuns());
        SingleInstanceGuard second(lock);
        EXPECT_FALSE(second.acquired());
        EXPECT_TRUE(second.anotherInstanceRuns());
    }
    SingleInstanceGuard third(lock);
    EXPECT_TRUE(third.acquired());
}

TEST(SingleInstance, ALockThatCannotBeMadeIsNotTakenForARunningInstance)
{
    TempHome home;
    // The lock's folder cannot hold files (here: it is a file itself), as in a
    // ProgramFolder without write access. No other copy runs: the start must
    // not say "本程序已有实例运行" and end.
    home.writeFile("plain-file", QByteArray("x"));
    SingleInstanceGuard guard(home.path("plain-file/") + SingleInstanceGuard::lockFileName());
    EXPECT_FALSE(guard.acquired());
    EXPECT_FALSE(guard.anotherInstanceRuns());
}

TEST(SingleInstance, LockLeftByAVanishedProcessIsTakenOver)
{
    TempHome home;
    const QString lock = home.path(SingleInstanceGuard::lockFileName());
    // What a crashed run leaves behind: a lock naming a process that is gone.
    home.writeFile(SingleInstanceGuard::lockFileName(), QByteArray("999999999\ncorvexa\n") +
                                                            QSysInfo::machineHostName().toUtf8() +
                                                            "\n");
    SingleInstanceGuard guard(lock);
    EXPECT_TRUE(guard.acquired());
}

TEST(StartupTasks, VersionTexts)
{
    EXPECT_EQ(splashVersionText({1, 2, 3}), QStringLiteral("版本：1.2.3"));
    EXPECT_EQ(statusBarVersionText({1, 2, 3}), QStringLiteral("ver.1.2.3"));
}

TEST(StartupTasks, ProgramFolderIsRecordedAtEveryStart)
{
    TempHome home;
    home.writeFile("AppSetting.ini", QByteArray("[设置]\r\n路径=/old/place/\r\n"));
    recordProgramFolder(home.context());
    EXPECT_EQ(ReadIniValue(home.context().appSettingsFile(), "设置", "路径", std::nullopt),
              home.context().programFolder());
}

TEST(StartupTasks, MissingStoresAreCreatedAndAForeignFileIsLeftAlone)
{
    TempHome home;
    repairAndCreateStores(home.context());
    {
        Database settings = Database::open(home.context().settingsStoreFile());
        ASSERT_TRUE(settings.isOpen());
        EXPECT_TRUE(settings.hasTable(QStringLiteral("分站设置")));
        Database store = Database::open(home.context().measurementStoreFile());
        ASSERT_TRUE(store.isOpen());
        EXPECT_TRUE(store.hasTable(QStringLiteral("测量数据")));
    }

    TempHome other;
    const QByteArray garbage("this is not a database at all, just text\n");
    other.writeFile(QString::fromUtf8("砼温记录2K.mdb"), garbage);
    repairAndCreateStores(other.context());
    EXPECT_EQ(other.readFile(QString::fromUtf8("砼温记录2K.mdb")), garbage);
    EXPECT_TRUE(Database::open(other.context().settingsStoreFile()).isOpen());
}

TEST(StartupTasks, ExitIsRefusedWhileRelayControlIsOn)
{
    struct Case {
        const char* fileText; // AppSetting.ini
        bool blocks;
    };
    const Case cases[] = {
        {"", false},
        {"[JDQ_Ctl]\r\nused=0\r\n", false},
        {"[JDQ_Ctl]\r\nused=1\r\n", true},
        {"[jdq_ctl]\r\nUSED=1\r\n", true},
        {"[JDQ_Ctl]\r\nused=\r\n", false}, // empty reads as the default 0
    };
    for (const Case& c : cases) {
        TempHome home;
        home.writeFile("AppSetting.ini", QByteArray(c.fileText));
        EXPECT_EQ(relayControlBlocksExit(home.context()), c.blocks) << c.fileText;
    }
}

TEST(TipShape, BubbleWithATailToTheLowerLeft)
{
    const QRegion region = tipBubbleRegion();
    struct Case {
        QPoint point;
        bool inside;
    };
    const Case cases[] = {
        {{100, 80}, true},                       // the middle of the bubble
        {{8, 30}, true},                         // just inside the left edge
        {{184, 120}, true},                      // just inside the right edge
        {{10, 150}, true},                       // the tail, both of its points
        {{24, 152}, true},  {{16, 150}, false},  // between them
        {{2, 2}, false},                         // above the bubble: the close picture's corner
        {{100, 10}, false}, {{100, 145}, false}, // below the bubble, right of the tail
        {{190, 80}, false}, {{3, 80}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(region.contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(tipBubblePolygon().boundingRect(), QRect(QPoint(5, 24), QPoint(187, 160)));
}
