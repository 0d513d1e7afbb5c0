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
#include <memory>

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

// The running process started with exactly these arguments (the ProgramFolder
// is a fresh temporary folder, so no other process has them), or 0.
qint64 processWith(const QStringList& expected)
{
    const QStringList pids = QDir(u8("/proc")).entryList({u8("[0-9]*")}, QDir::Dirs);
    for (const QString& p : pids) {
        const std::optional<QStringList> args = commandLineOf(p.toLongLong());
        if (args && args->mid(1) == expected)
            return p.toLongLong();
    }
    return 0;
}

// Whether a process holds a file of this name open (the single-instance lock
// is held open for the whole run).
bool holdsFileNamed(qint64 pid, const QString& name)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget().endsWith(QLatin1Char('/') + name))
            return true;
    }
    return false;
}

// The probe: `program` is the executable to restart into, or "--check".
QProcess* probe(QObject* parent, const QString& program, const QString& folder)
{
    auto* process = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u8("QT_QPA_PLATFORM"), u8("offscreen"));
    env.remove(u8("CORVEXA_HOME"));
    process->setProcessEnvironment(env);
    process->start(u8(RESTART_PROBE), {program, u8("autorun"), u8("--home"), folder,
                                        u8("--simulator")});
    return process;
}

TEST(RealRestart, NewInstanceTakesOverTheProgramFolderAlone)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.path() + u8("/");
    const QStringList restartArgs{u8("autorun"), u8("--home"), folder, u8("--simulator")};
    QObject owner;

    QProcess* old = probe(&owner, u8(CORVEXA_PROGRAM), folder);
    ASSERT_TRUE(old->waitForFinished(60000));
    ASSERT_EQ(old->exitCode(), 0) << old->readAllStandardError().toStdString();

    // The program itself runs on the folder now, started with autorun.
    qint64 pid = 0;
    ASSERT_TRUE(waitFor([&] { return (pid = processWith(restartArgs)) != 0; }, 30000))
        << "no new instance was started";
    // Whatever fails below, the instance this test caused ends with it.
    const std::unique_ptr<void, std::function<void(void*)>> endIt(
        &pid, [pid](void*) { ::kill(pid_t(pid), SIGTERM); });
    const std::optional<QStringList> args = commandLineOf(pid);
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(QFileInfo(args->first()).canonicalFilePath(),
              QFileInfo(u8(CORVEXA_PROGRAM)).canonicalFilePath());

    // It takes the single-instance lock; a further start on the folder is then
    // refused (the probe's start-up is the program's own).
    EXPECT_TRUE(waitFor(
        [&] { return holdsFileNamed(pid, QFileInfo(SingleInstanceGuard::lockFilePathFor(folder)).fileName()); }, 30000));
    QProcess* third = probe(&owner, u8("--check"), folder);
    ASSERT_TRUE(third->waitForFinished(30000));
    EXPECT_EQ(third->exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(third->readAllStandardError()).contains(u8("本程序已有实例运行")));

    // Ended by the test.
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return !commandLineOf(pid); }, 30000));
}

} // namespace
