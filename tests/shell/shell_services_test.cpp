// Auto-start, the soft restart and the support entries, without windows.
#include "common/virtual_clock.h"
#include "config/setting_keys.h"
#include "shell/autostart.h"
#include "shell/document_launcher.h"
#include "shell/services_texts.h"
#include "shell/single_instance.h"
#include "shell/soft_restart.h"
#include "shell/support_links.h"
#include "support/temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Shorthand for turning UTF-8 literals into QString.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Every file below `folder`, relative to it, sorted.
QStringList filesBelow(const QString& folder)
{
    // Hidden files are included, and the recursive walk gives paths relative to the folder.
    // Sorting makes the comparison independent of the order the file system returns.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ProgramCommand commandIn(const TempHome& home, const QString& program)
{
    // The command this home would use to start program, with default options and so without the
    // simulator.
    return unattendedStartCommand(program, home.context(), StartOptions{});
}

TEST(UnattendedStart, KeepsTheProgramFolderAndTheDeviceChoice)
{
    const AppContext ctx(u8("/srv/site A"));
    struct Case {
        StartOptions options;
        QStringList arguments;
    };
    StartOptions defaultBus;
    defaultBus.simulator = true;
    StartOptions busFile = defaultBus;
    busFile.simulatorFile = u8("/srv/bus.ini");
    // The arguments are autorun, --home and the program folder with a trailing slash, its blank
    // kept inside the one argument. A simulator adds --simulator, with "=file" when a file is set.
    const Case cases[] = {
        {StartOptions{}, {u8("autorun"), u8("--home"), u8("/srv/site A/")}},
        {defaultBus, {u8("autorun"), u8("--home"), u8("/srv/site A/"), u8("--simulator")}},
        {busFile,
         {u8("autorun"), u8("--home"), u8("/srv/site A/"), u8("--simulator=/srv/bus.ini")}},
    };
    for (const Case& c : cases) {
        const ProgramCommand command = unattendedStartCommand(u8("/opt/x/corvexa"), ctx, c.options);
        EXPECT_EQ(command.program, u8("/opt/x/corvexa"));
        EXPECT_EQ(command.arguments, c.arguments);
        EXPECT_EQ(command.workingFolder, u8("/srv/site A/"));
        // What the new instance makes of it: no login, the same folder and devices.
        const StartOptions parsed = parseStartOptions(QStringList{command.program} + command.arguments);
        EXPECT_TRUE(parsed.autorun);
        EXPECT_EQ(parsed.simulator, c.options.simulator);
        EXPECT_EQ(parsed.simulatorFile, c.options.simulatorFile);
        EXPECT_EQ(AppContext::fromCommandLine(QStringList{command.program} + command.arguments)
                      .programFolder(),
                  ctx.programFolder());
    }
}

// config is a temporary folder given as the configuration root, so the autostart entry lands under
// it. autoStart() builds a new AutoStart on each call, so each check reads the state from disk
// rather than from one object.
class AutoStartTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(config.isValid()); }
    AutoStart autoStart(const QString& program = u8("/opt/corvexa/corvexa"))
    {
        return AutoStart(home.context(), commandIn(home, program), config.path());
    }

    TempHome home;
    QTemporaryDir config;
};

TEST_F(AutoStartTest, OnWritesEntryAndScriptOffRemovesOnlyTheEntry)
{
    EXPECT_FALSE(autoStart().enabled());

    // toggle returns an empty string on success. Switching on writes exactly one desktop entry
    // under autostart, writes an executable start-up script in the program folder and records
    // AutorunUsed as "True".
    ASSERT_EQ(autoStart().toggle(), QString());
    EXPECT_EQ(filesBelow(config.path()), QStringList{u8("autostart/Pellumo.desktop")});
    EXPECT_TRUE(filesBelow(home.context().programFolder()).contains(u8("自动测温.sh")));
    EXPECT_EQ(readSetting(home.context(), keys::AutorunUsed), u8("True"));
    EXPECT_TRUE(autoStart().enabled());
    const QString entry = QString::fromUtf8(readAll(autoStart().entryPath()));
    EXPECT_TRUE(entry.startsWith(u8("[Desktop Entry]\n")));
    // The Exec line holds the script path quoted by desktopExecArgument. Path holds the program
    // folder, so the script starts there.
    EXPECT_TRUE(entry.contains(u8("\nExec=") + desktopExecArgument(autoStart().scriptPath()) +
                               u8("\n")));
    EXPECT_TRUE(entry.contains(u8("\nPath=") + home.context().programFolder() + u8("\n")));
    EXPECT_TRUE(QFileInfo(autoStart().scriptPath()).isExecutable());

    // Switching off deletes only the entry. The script and the settings file stay, and AutorunUsed
    // turns "False".
    ASSERT_EQ(autoStart().toggle(), QString());
    EXPECT_EQ(filesBelow(config.path()), QStringList());
    // The start-up script stays, as the settings do.
    EXPECT_EQ(filesBelow(home.context().programFolder()),
              (QStringList{u8("AppSetting.ini"), u8("自动测温.sh")}));
    EXPECT_EQ(readSetting(home.context(), keys::AutorunUsed), u8("False"));
}

TEST_F(AutoStartTest, WrittenEntryPassesTheDesktopEntryValidator)
{
    const QString validator = QStandardPaths::findExecutable(u8("desktop-file-validate"));
    // The test is skipped where the validator tool is not installed.
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    ASSERT_EQ(autoStart().toggle(), QString());
    QProcess check;
    check.start(validator, {autoStart().entryPath()});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    // The validator prints warnings to standard output, so any output at all counts as failing
    // even with exit code 0.
    EXPECT_EQ(check.readAllStandardOutput(), QByteArray());
}

TEST_F(AutoStartTest, EntryGoesToTheDesktopsConfigFolder)
{
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // With no root given, AutoStart takes its folder from XDG_CONFIG_HOME. The old value is put
    // back before anything is asserted, so a failing check cannot leave the environment changed.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    AutoStart desktops(home.context(), commandIn(home, u8("/opt/corvexa/corvexa")));
    const QString error = desktops.toggle();
    qputenv("XDG_CONFIG_HOME", before);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(filesBelow(config.path()), QStringList{u8("autostart/Pellumo.desktop")});
}

TEST_F(AutoStartTest, UnwritableConfigFolderIsReportedAndNothingChanges)
{
    // The configuration "folder" is a plain file: nothing can be made below it.
    const QString blocked = config.filePath(u8("not-a-folder"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AutoStart broken(home.context(), commandIn(home, u8("/opt/corvexa/corvexa")), blocked);

    // The folder cannot be created below a plain file, so toggle returns autostartFailed for the
    // entry path. The setting stays "False" and the entry does not count as enabled.
    const QString error = broken.toggle();
    EXPECT_EQ(error, services_texts::autostartFailed(broken.entryPath()));
    EXPECT_EQ(readSetting(home.context(), keys::AutorunUsed), u8("False"));
    EXPECT_FALSE(broken.enabled());
}

TEST_F(AutoStartTest, StartupScriptStartsTheProgramWithAutorunInItsFolder)
{
    // A ProgramFolder and a program path with blanks, quotes and a dollar sign.
    QTemporaryDir root;
    // The blanks, quotes and $HOME in the folder name would break the script's command line if it
    // quoted them wrongly, or expand if it left them open.
    const QString folder = root.filePath(u8("工地 'A' $HOME \"b\""));
    ASSERT_TRUE(QDir().mkpath(folder));
    const AppContext ctx(folder);
    const QString record = root.filePath(u8("record.txt"));
    const QString program = folder + u8("/fake program");
    {
        QFile fake(program);
        ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
        // This program writes its working folder and then each argument on its own line to the
        // record file.
        fake.write(QByteArray("#!/bin/sh\npwd > '") + QFile::encodeName(record) +
                   "'\nfor a in \"$@\"; do echo \"$a\" >> '" + QFile::encodeName(record) +
                   "'; done\n");
        fake.close();
        fake.setPermissions(fake.permissions() | QFileDevice::ExeOwner);
    }
    AutoStart start(ctx, unattendedStartCommand(program, ctx, StartOptions{}), config.path());
    ASSERT_EQ(start.toggle(), QString());

    QProcess shell;
    // Runs the start-up script with /bin/sh. The record must show the exact program folder as
    // working folder and the arguments intact: autorun, --home and the folder with a slash.
    shell.start(u8("/bin/sh"), {start.scriptPath()});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(readAll(record)).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{folder, u8("autorun"), u8("--home"), folder + u8("/")}));
}

TEST(DesktopExec, ArgumentsAreQuotedWhereTheEntryFormatNeedsIt)
{
    struct Case {
        const char* argument;
        const char* written; // as it stands in the file
    };
    // Plain paths and non-ASCII names stay as they are, and a blank calls for double quotes. '%'
    // is doubled. '$', '"' and '\' are escaped with a backslash inside the quotes, then every
    // backslash is doubled again by the entry's string escaping. So '$' becomes \$ and then \\$ in
    // the file, and '\' becomes \\\\.
    const Case cases[] = {
        {"/opt/corvexa/run.sh", "/opt/corvexa/run.sh"},
        {"/srv/site A/run.sh", "\"/srv/site A/run.sh\""},
        {"/srv/100%/run.sh", "/srv/100%%/run.sh"},
        {"/srv/$x/run.sh", "\"/srv/\\\\$x/run.sh\""},
        {"/srv/a\"b/run.sh", "\"/srv/a\\\\\"b/run.sh\""},
        {"/srv/a\\b/run.sh", "\"/srv/a\\\\\\\\b/run.sh\""},
        {"/srv/工地/自动测温.sh", "/srv/工地/自动测温.sh"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopExecArgument(u8(c.argument)), u8(c.written)) << c.argument;
}

TEST(SoftResetSettings, DialogReadsItsDefaultsAndSavesTheLeadingNumber)
{
    TempHome home;
    // On an empty folder the dialog shows 720 minutes with restart switched on.
    const SoftResetSettings fresh = readSoftResetSettings(home.context());
    EXPECT_EQ(fresh.minutes, u8("720"));
    EXPECT_TRUE(fresh.enabled);

    struct Case {
        const char* text;
        bool enabled;
        const char* times;
        const char* restart;
    };
    // Only the leading number is stored: "12abc" gives "12", "" and "abc" give "0", and " 30"
    // gives "30". The switch is stored as "1" or "0". All cases share one home, so each save
    // overwrites the one before.
    const Case cases[] = {
        {"12abc", true, "12", "1"}, {"", true, "0", "1"},    {"abc", false, "0", "0"},
        {" 30", true, "30", "1"},   {"7.5", true, "7.5", "1"}, {"1440", false, "1440", "0"},
    };
    for (const Case& c : cases) {
        // Tags every failure in this case with the typed text.
        SCOPED_TRACE(c.text);
        saveSoftResetSettings(home.context(), u8(c.text), c.enabled);
        EXPECT_EQ(readSetting(home.context(), keys::SoftResetTimes), u8(c.times));
        EXPECT_EQ(readSetting(home.context(), keys::SoftResetRestart), u8(c.restart));
        const SoftResetSettings again = readSoftResetSettings(home.context());
        EXPECT_EQ(again.minutes, u8(c.times));
        EXPECT_EQ(again.enabled, c.enabled);
    }
}

class SoftRestartTest : public ::testing::Test {
protected:
    // Each step appends a word to done, so the tests can check the order of the steps. When starts
    // is false, startProcess sets the error text and returns false, as a failed launch would.
    SoftRestart::Steps steps(bool starts)
    {
        SoftRestart::Steps s;
        s.showNotice = [this] { done << u8("notice"); };
        s.stopDevices = [this] { done << u8("stop devices"); };
        s.releaseLock = [this] { done << u8("release lock"); };
        s.retakeLock = [this] { done << u8("retake lock"); };
        s.startProcess = [this, starts](const ProgramCommand& c, QString* error) {
            done << u8("start ") + c.program + u8(" ") + c.arguments.join(u8(" "));
            if (!starts)
                *error = u8("permission denied");
            return starts;
        };
        s.resumeDevices = [this] { done << u8("resume devices"); };
        s.endProgram = [this] { done << u8("end"); };
        return s;
    }
    // Reads the log file that SoftRestart writes in the home folder.
    QString log() const { return QString::fromUtf8(home.readFile(u8("log/HID_.log"))); }

    TempHome home;
    // The fixed start time makes the timestamp in the log line known in advance.
    VirtualClock clock{QDateTime(QDate(2026, 3, 2), QTime(20, 0, 5))};
    QStringList done;
};

TEST_F(SoftRestartTest, LineAndLockAreHandedOverBeforeTheNewInstanceStarts)
{
    SoftRestart restart(clock, home.context(), commandIn(home, u8("/opt/c/corvexa")), steps(true));
    EXPECT_TRUE(restart.ResetSoft());
    // The lock is released before the new instance starts, so the new instance can take it. After
    // a successful start there is no retake or resume, and nothing is logged.
    EXPECT_EQ(done, (QStringList{u8("notice"), u8("stop devices"), u8("release lock"),
                                 u8("start /opt/c/corvexa autorun --home ") +
                                     home.context().programFolder(),
                                 u8("end")}));
    EXPECT_EQ(log(), QString());
}

TEST_F(SoftRestartTest, FailedStartKeepsThisInstanceRunningAndLogsWhy)
{
    SoftRestart restart(clock, home.context(), commandIn(home, u8("/opt/c/corvexa")), steps(false));
    EXPECT_FALSE(restart.ResetSoft());
    // After a failed start, the first three steps are followed by retaking the lock and resuming
    // the devices, so this instance goes on running.
    EXPECT_EQ(done.mid(3), (QStringList{u8("start /opt/c/corvexa autorun --home ") +
                                            home.context().programFolder(),
                                        u8("retake lock"), u8("resume devices")}));
    // The log line holds the clock's time, the program path and the error from startProcess,
    // ending in CRLF.
    EXPECT_EQ(log(), u8("▼2026-03-02 20:00:05，软件自动重启失败，继续运行，/opt/c/corvexa，"
                        "permission denied\r\n"));
    // Asked again later, it tries again.
    done.clear();
    // A second call runs all six steps again, so a failure does not block later attempts.
    EXPECT_FALSE(restart.ResetSoft());
    EXPECT_EQ(done.size(), 6);
}

TEST(StartDetachedProgram, MissingProgramIsReportedNotStarted)
{
    QTemporaryDir dir;
    QString error;
    // A program path that does not exist makes the start fail, and the error text names the
    // missing file.
    EXPECT_FALSE(startDetachedProgram({dir.filePath(u8("renamed.exe")), {u8("autorun")}, dir.path()},
                                      &error));
    EXPECT_TRUE(error.contains(u8("renamed.exe")));
}

TEST(SingleInstanceHandOver, ReleasedLockIsTakenByTheNextInstanceAndKeptByIt)
{
    TempHome home;
    const QString folder = home.context().programFolder();
    // Held through a unique_ptr so the test can destroy the old guard after the new one has taken
    // the lock.
    auto old = std::make_unique<SingleInstanceGuard>(folder);
    ASSERT_TRUE(old->acquire());
    old->release();
    SingleInstanceGuard fresh(folder);
    EXPECT_TRUE(fresh.acquire());
    EXPECT_FALSE(fresh.anotherInstanceRuns());
    // The old instance ending afterwards must not take the new one's lock away.
    old.reset();
    // Destroying a guard that has already released must leave the lock file and the new holder's
    // lock in place, so a third guard is refused.
    EXPECT_TRUE(QFile::exists(SingleInstanceGuard::lockFilePathFor(folder)));
    SingleInstanceGuard third(folder);
    EXPECT_FALSE(third.acquire());
    EXPECT_TRUE(third.anotherInstanceRuns());
}

TEST(SingleInstanceHandOver, LockReleasedForAFailedStartIsTakenBack)
{
    TempHome home;
    const QString folder = home.context().programFolder();
    SingleInstanceGuard guard(folder);
    ASSERT_TRUE(guard.acquire());
    guard.release();
    // reacquire takes back a lock this guard released, and afterwards a second guard is refused.
    EXPECT_TRUE(guard.reacquire());
    SingleInstanceGuard second(folder);
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.anotherInstanceRuns());
}

TEST(SupportLinks, MailAndPageComeFromTheSettings)
{
    TempHome home;
    EXPECT_EQ(supportMailUrl(home.context()).toString(), u8("mailto:support@quorvane.com"));
    // The stored values are trimmed before use, and without them a default address is used.
    writeSetting(home.context(), keys::SupportMail, u8("  help@site.example "));
    writeSetting(home.context(), keys::SupportRemotePage, u8("http://127.0.0.1:8080/remote"));
    EXPECT_EQ(supportMailUrl(home.context()).toString(), u8("mailto:help@site.example"));
    EXPECT_EQ(remoteLinkUrl(home.context()).toString(), u8("http://127.0.0.1:8080/remote"));
}

TEST(SupportLinks, RemoteAssistOnlyWhenItsProgramIsInTheProgramFolder)
{
    TempHome home;
    EXPECT_EQ(remoteAssistProgram(home.context()), std::nullopt);
    // A file that is not executable does not count, so the result stays empty until the
    // owner-execute bit is set.
    home.writeFile(u8("remote-assist"), "#!/bin/sh\n");
    EXPECT_EQ(remoteAssistProgram(home.context()), std::nullopt) << "not executable";
    QFile::setPermissions(home.path(u8("remote-assist")),
                          QFile::permissions(home.path(u8("remote-assist"))) | QFileDevice::ExeOwner);
    EXPECT_EQ(remoteAssistProgram(home.context()),
              QFileInfo(home.path(u8("remote-assist"))).absoluteFilePath());
    // A name that leaves the ProgramFolder is not run.
    writeSetting(home.context(), keys::SupportAssistProgram, u8("../remote-assist"));
    EXPECT_EQ(remoteAssistProgram(home.context()), std::nullopt);
}

TEST(ProgramDocuments, SiteFolderFirstThenBesideTheExecutable)
{
    TempHome site;
    TempHome program;
    const QString name = u8("Corvexa-说明书.html");
    // The result is empty when neither folder holds the document. The executable's folder is
    // searched second, and a copy in the site folder wins once it exists.
    EXPECT_EQ(findProgramDocument(site.context(), name, program.context().programFolder()),
              QString());
    program.writeFile(name, "<html></html>");
    EXPECT_EQ(findProgramDocument(site.context(), name, program.context().programFolder()),
              QFileInfo(program.path(name)).absoluteFilePath());
    site.writeFile(name, "<html>site</html>");
    EXPECT_EQ(findProgramDocument(site.context(), name, program.context().programFolder()),
              QFileInfo(site.path(name)).absoluteFilePath());
}

TEST(SystemInfo, FirstInstalledToolOrNone)
{
    // systemInfoTool takes a lookup that returns a path or empty text, and gives nullopt when
    // nothing is found. When both tools are found it picks hardinfo.
    const auto none = [](const QString&) { return QString(); };
    EXPECT_EQ(systemInfoTool(none), std::nullopt);
    const auto some = [](const QString& name) {
        return name == u8("hardinfo") || name == u8("gnome-system-monitor")
                   ? u8("/usr/bin/") + name
                   : QString();
    };
    EXPECT_EQ(systemInfoTool(some), u8("/usr/bin/hardinfo"));
}

} // namespace
