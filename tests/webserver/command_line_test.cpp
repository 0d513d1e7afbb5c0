/*
 * Runs the built web server program as a child process and checks how it ends. A database it
 * cannot reach makes it exit with code 1 and one line of reason. Argument sets it cannot use make
 * it exit with code 2 and a usage line. SIGTERM ends a listening server normally with code 0.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Ended {
    int exitCode = -1;
    QString errors;
};

Ended corvexaWeb(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(CORVEXA_WEB_PROGRAM), args);
    // A 20 s limit: a hang shows up as a failed expectation, and the exit code read afterwards is
    // then not meaningful.
    const bool ended = p.waitForFinished(20000);
    EXPECT_TRUE(ended) << args.join(' ').toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

TEST(CorvexaWebCommandLine, ADatabaseThatCannotBeReachedEndsTheServerWithItsReason)
{
    // A socket folder where no server listens: the connection is refused at once.
    QTemporaryDir nothingThere;
    // With a folder as host, the PostgreSQL URL asks for a local socket in that folder, and
    // nothing listens there.
    const QString url = QStringLiteral("postgresql://corvexa:Pw-7seCret@/corvexa?host=") + nothingThere.path();
    const Ended r = corvexaWeb({QStringLiteral("--postgres"), url, QStringLiteral("--port"), QStringLiteral("0")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.startsWith(QStringLiteral("corvexa-web: cannot use the PostgreSQL database: "))) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(nothingThere.path())) << r.errors.toStdString(); // where it looked
    EXPECT_FALSE(r.errors.contains(QStringLiteral("Pw-7seCret"))); // the password is not repeated
    EXPECT_EQ(r.errors.count(QLatin1Char('\n')), 1); // one line
}

TEST(CorvexaWebCommandLine, OneStoreMustBeNamed)
{
    QTemporaryDir dir;
    // Each set names no store, both stores, a store without its value, an option the usage line
    // does not offer, or a port that is not a number from 0 to 65535.
    const QStringList cases[] = {
        {},
        {QStringLiteral("--data"), dir.path(), QStringLiteral("--postgres"), QStringLiteral("postgresql:///x")},
        {QStringLiteral("--postgres")},
        {QStringLiteral("--mysql"), QStringLiteral("x")},
        // A port that is not one is refused, never taken as "any free port".
        {QStringLiteral("--data"), dir.path(), QStringLiteral("--port"), QStringLiteral("http")},
        {QStringLiteral("--data"), dir.path(), QStringLiteral("--port"), QStringLiteral("65536")},
    };
    for (const QStringList& args : cases) {
        const Ended r = corvexaWeb(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.errors.startsWith(QStringLiteral("usage: corvexa-web (--data DIR | --postgres URL)")))
            << r.errors.toStdString();
    }
}

TEST(CorvexaWebCommandLine, StopsCleanlyOnSigterm)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral(CORVEXA_WEB_PROGRAM),
            {QStringLiteral("--data"), dir.path(), QStringLiteral("--port"), QStringLiteral("0")});
    // The program prints its listening address once ready; waiting for that output keeps SIGTERM
    // from arriving before startup has finished.
    ASSERT_TRUE(p.waitForReadyRead(20000)) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().startsWith("corvexa-web listening on 127.0.0.1:"));
    p.terminate(); // SIGTERM
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

} // namespace
