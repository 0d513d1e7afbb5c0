// One real soft restart: the old instance hands the USB line and the
// single-instance lock to the new one, which then runs alone on the same
// ProgramFolder with autorun.
#include "shell/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Runs events until `done` holds or `ms` have passed; true when it held.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    check.start(20);
    if (!done())
        loop.exec();
    return done();
}

// The arguments a running process was started with, or nothing once it ended
// (a zombie counts as ended).
std::optional<QStringList> commandLineOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray fields = stat.readAll();
    const int close = fields.lastIndexOf(')');
    if (close < 0 || fields.mid(close + 2, 1) == "Z")
        return std::nullopt;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList args;
    for (const QByteArray& a : cmdline.readAll().split('\0'))
        args << QString::fromLocal8Bit(a);
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

TEST(RealRestart, NewInstanceTakesOverTheProgramFolderAlone)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.path() + u8("/");
    const QString lockPath = folder + SingleInstanceGuard::lockFileName();

    QProcess old;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u8("QT_QPA_PLATFORM"), u8("offscreen"));
    env.remove(u8("CORVEXA_HOME"));
    old.setProcessEnvironment(env);
    old.start(u8(RESTART_PROBE), {u8(CORVEXA_PROGRAM), u8("autorun"), u8("--home"), folder,
                                   u8("--simulator")});
    ASSERT_TRUE(old.waitForFinished(60000));
    ASSERT_EQ(old.exitCode(), 0) << old.readAllStandardError().toStdString();

    // The new instance holds the lock of the ProgramFolder.
    qint64 pid = 0;
    const bool locked = waitFor(
        [&] {
            QString host, app;
            QLockFile probe(lockPath);
            return probe.getLockInfo(&pid, &host, &app) && pid > 0 && commandLineOf(pid);
        },
        30000);
    ASSERT_TRUE(locked) << "no new instance took the lock";
    const std::optional<QStringList> args = commandLineOf(pid);
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(args->mid(1),
              (QStringList{u8("autorun"), u8("--home"), folder, u8("--simulator")}));
    EXPECT_EQ(QFileInfo(args->first()).canonicalFilePath(),
              QFileInfo(u8(CORVEXA_PROGRAM)).canonicalFilePath());
    EXPECT_NE(pid, old.processId());

    // A third start on the same folder is refused while it runs.
    SingleInstanceGuard third(lockPath);
    EXPECT_FALSE(third.acquired());
    EXPECT_TRUE(third.anotherInstanceRuns());

    // Ended by the test.
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return !commandLineOf(pid); }, 30000));
}

} // namespace
