/*
 * Calls the start-up helpers directly with plain inputs: the mapping from password to role and its
 * caption, command-line parsing, the single-instance lock, the version texts, recording the
 * ProgramFolder, creating and repairing the stores, the relay-control exit check, and the shape of
 * the tip bubble. Checks that touch files use a fresh TempHome for each case, so nothing carries
 * over from one case to the next.
 */
#include "config/ini_file.h"
#include "shell/login_roles.h"
#include "shell/single_instance.h"
#include "shell/start_options.h"
#include "shell/startup_tasks.h"
#include "shell/tip_shape.h"
#include "storage/database.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

TEST(LoginRoles, AdministratorExactOthersInAnyLetterCase)
{
    struct Case {
        const char* password;
        LoginRole role;
    };
    // The administrator password matches only in lower case, while the operator and factory
    // passwords match in any case. The whole text must match: a trailing space, an extra character
    // or a missing one gives None.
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
    // None has no caption and gives an empty string.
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
    // autorun counts in any case, but only when it is the sole plain argument: "autorun now" turns
    // it off. After --home, "autorun" is taken as the folder's name. --simulator may stand alone
    // or carry a file after "=".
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

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstReleases)
{
    TempHome home;
    const QString folder = home.context().programFolder();
    // The first guard takes the lock. A second guard on the same folder is refused and reports
    // another instance. After the first releases, a third guard takes the lock.
    SingleInstanceGuard first(folder);
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.isHeld());
    EXPECT_FALSE(first.anotherInstanceRuns());
    {
        SingleInstanceGuard second(folder);
        EXPECT_FALSE(second.acquire());
        EXPECT_FALSE(second.isHeld());
        EXPECT_TRUE(second.anotherInstanceRuns());
    }
    // The soft restart: the old run lets go, the new one takes over.
    first.release();
    EXPECT_FALSE(first.isHeld());
    SingleInstanceGuard third(folder);
    EXPECT_TRUE(third.acquire());
}

TEST(SingleInstance, EveryNameOfOneFolderMeetsTheSameLockAndNoneIsInsideIt)
{
    TempHome home;
    home.writeFile("site/x", "x");
    const QString site = home.path("site");
    ASSERT_TRUE(QFile::link(site, home.path("alias")));
    // The lock path comes from the folder's resolved form: a trailing slash, a symbolic link, ".."
    // and "." all lead to the same path, and a different folder gets a different one.
    const QString lock = SingleInstanceGuard::lockFilePathFor(site);
    for (const QString& name : {site + "/", home.path("alias"), home.path("site/../site/"),
                                home.path("alias/.")})
        EXPECT_EQ(SingleInstanceGuard::lockFilePathFor(name), lock) << name.toStdString();
    EXPECT_NE(SingleInstanceGuard::lockFilePathFor(home.path("other")), lock);
    // The lock does not depend on the ProgramFolder being writable.
    EXPECT_FALSE(lock.startsWith(home.context().programFolder()));
    EXPECT_TRUE(lock.startsWith(QStringLiteral("/tmp/corvexa-")));
}

TEST(StartupTasks, VersionTexts)
{
    // The same version triple is written in two formats, one for the splash and one for the status
    // bar.
    EXPECT_EQ(splashVersionText({1, 2, 3}), QStringLiteral("版本：1.2.3"));
    EXPECT_EQ(statusBarVersionText({1, 2, 3}), QStringLiteral("ver.1.2.3"));
}

TEST(StartupTasks, ProgramFolderIsRecordedAtEveryStart)
{
    TempHome home;
    // The file already holds an older path under the same key; recordProgramFolder overwrites it
    // with the current folder.
    home.writeFile("AppSetting.ini", QByteArray("[设置]\r\n路径=/old/place/\r\n"));
    recordProgramFolder(home.context());
    EXPECT_EQ(ReadIniValue(home.context().appSettingsFile(), "设置", "路径", std::nullopt),
              home.context().programFolder());
}

TEST(StartupTasks, MissingStoresAreCreatedAndAForeignFileIsKeptBesideAFreshStore)
{
    TempHome home;
    // On an empty folder both stores are created with their tables, and no message is returned.
    EXPECT_EQ(repairAndCreateStores(home.context()), QStringList());
    {
        Database settings = Database::open(home.context().settingsStoreFile());
        ASSERT_TRUE(settings.isOpen());
        EXPECT_TRUE(settings.hasTable(QStringLiteral("分站设置")));
        Database store = Database::open(home.context().measurementStoreFile());
        ASSERT_TRUE(store.isOpen());
        EXPECT_TRUE(store.hasTable(QStringLiteral("测量数据")));
    }

    TempHome other;
    // A text line repeated 200 times makes a sizeable file that is not a database.
    const QByteArray garbage = QByteArray("this is not a database at all, just text\n").repeated(200);
    other.writeFile(QString::fromUtf8("砼温记录2K.mdb"), garbage);
    // Exactly one message comes back, and it names the file the foreign content was moved to.
    const QStringList messages = repairAndCreateStores(other.context());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8("无法重建"))) << messages[0].toStdString();
    // The foreign file is kept, byte for byte, under the name the message gives.
    const QStringList kept = QDir(other.context().programFolder())
                                 .entryList({QString::fromUtf8("砼温记录2K.mdb.damaged-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(messages[0].contains(kept[0]));
    EXPECT_EQ(other.readFile(kept[0]), garbage);
    Database fresh = Database::open(other.context().measurementStoreFile());
    ASSERT_TRUE(fresh.isOpen());
    EXPECT_TRUE(fresh.hasTable(QStringLiteral("测量数据")));
}

TEST(StartupTasks, ExitIsRefusedWhileRelayControlIsOn)
{
    struct Case {
        const char* fileText; // AppSetting.ini
        bool blocks;
    };
    // Section and key names match in any letter case. Only the value 1 refuses the exit, and a
    // missing file, a missing section or an empty value do not.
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
    // The region and the polygon come from separate calls; the region is checked point by point,
    // and the polygon's bounds run from (5, 24) to (187, 160).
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
