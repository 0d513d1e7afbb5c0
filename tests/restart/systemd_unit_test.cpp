// The systemd user unit offered in the README is one systemd accepts.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SystemdUserUnit, PassesSystemdsOwnCheck)
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed";
    QFile unit(QStringLiteral(CORVEXA_USER_UNIT));
    ASSERT_TRUE(unit.open(QIODevice::ReadOnly));
    QByteArray text = unit.readAll();
    // The check wants the program to exist: the one just built stands in for
    // the installed one.
    ASSERT_TRUE(text.contains("ExecStart=/usr/bin/corvexa autorun --home %h/corvexa\n"));
    text.replace("/usr/bin/corvexa", QFile::encodeName(QStringLiteral(CORVEXA_PROGRAM)));

    QTemporaryDir dir;
    QFile copy(dir.filePath(QStringLiteral("corvexa.service")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text);
    copy.close();

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(analyze, {QStringLiteral("verify"), copy.fileName()});
    ASSERT_TRUE(check.waitForFinished(60000));
    const QByteArray output = check.readAll();
    // Only remarks about this machine (no runtime folder, no manager) may come out.
    EXPECT_FALSE(output.contains("corvexa.service:")) << output.toStdString();
    EXPECT_EQ(check.exitCode(), 0) << output.toStdString();
}
