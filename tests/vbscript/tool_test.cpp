// corvexa-script on realistic relay scripts (GBK with CR LF and UTF-8): the commands
// queued, the errors reported and the exit codes.
#include "relay/custom_dry_run.h"

#include "common/virtual_clock.h"

#include <QProcess>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Path of a script under the VBS_TEST_DATA directory, which the build must define. MissingFile
// passes a name that is not there.
QString dataFile(const char* name)
{
    return QStringLiteral(VBS_TEST_DATA "/") + QString::fromUtf8(name);
}

// Stations 1 to 3: 1 has a fault mark (220) and two hot sensors, 2 two hot sensors,
// 3 no values.
const char* kWendu = "31;20;35;220;;1;2;3;29.5;30.5;30;40;;;;;;;;;;;;;";

struct ToolCase {
    const char* name;
    // The first element is the command and goes before the file path; the rest are options and
    // follow it.
    std::vector<const char*> args; // after the file name
    const char* file;
    // Exact stdout text. Every "FILE" is replaced with the path from dataFile before comparing.
    const char* expected; // stdout; FILE stands for the file's path
    int exitCode;
};

std::ostream& operator<<(std::ostream& os, const ToolCase& c)
{
    return os << c.name;
}

class ScriptTool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ScriptTool, PrintsQueueAndErrors)
{
    const ToolCase& c = GetParam();
    // Argument order as the tool takes it: command, script path, then options. This is why
    // args.at(0) is read apart from the others.
    QStringList args{QString::fromUtf8(c.args.at(0)), dataFile(c.file)};
    for (std::size_t i = 1; i < c.args.size(); ++i)
        args << QString::fromUtf8(c.args[i]);
    QString out, diag;
    QTextStream outStream(&out), diagStream(&diag);
    // A fixed virtual clock makes scripts that read the current time give the same queue on every
    // run.
    VirtualClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)));
    const int code = runScriptTool(args, outStream, diagStream, clock);
    // QTextStream buffers its writes; out holds the full text only after flush. The diagnostic
    // stream is not checked.
    outStream.flush();
    EXPECT_EQ(out.toStdString(), QString::fromUtf8(c.expected)
                                     .replace(QStringLiteral("FILE"), dataFile(c.file))
                                     .toStdString());
    // Across the cases: 0 on success, 1 when the script fails with a syntax or run-time error, 2
    // for bad arguments or an unreadable file.
    EXPECT_EQ(code, c.exitCode);
}

// StationCountFromWendu gives the same queue as --cjqnum 3, so the station count can come from the
// --wendu list alone. RuntimeErrorKeepsQueued prints commands queued before the error, then
// file:line and the error. A syntax error queues nothing and reports file:line:column.
INSTANTIATE_TEST_SUITE_P(
    RelayScripts, ScriptTool,
    ::testing::Values(
        ToolCase{"ThresholdPerStation",
                 {"run", "--wendu", kWendu, "--cjqnum", "3"},
                 "threshold_gbk.scr",
                 "0222 10100000\n0223 01010000\n0224 00000000\n",
                 0},
        ToolCase{"StationCountFromWendu",
                 {"run", "--wendu", kWendu},
                 "threshold_gbk.scr",
                 "0222 10100000\n0223 01010000\n0224 00000000\n",
                 0},
        ToolCase{"GroupedControllersWithClassAndDictionary",
                 {"run", "--wendu", kWendu},
                 "grouped_utf8.scr",
                 "0301 01000000\n0302 00000000\n",
                 0},
        ToolCase{"ReleaseAll",
                 {"run", "--proc", "main"},
                 "release_all.scr",
                 "0222 00000000\n0223 00000000\n",
                 0},
        ToolCase{"DaytimeSpread",
                 {"run", "--wendu", kWendu, "--time", "20260302140000"},
                 "night_gbk.scr",
                 "0222 11111111\n",
                 0},
        ToolCase{"NightOnlyFirstRelay",
                 {"run", "--wendu", kWendu, "--time", "20260302230000"},
                 "night_gbk.scr",
                 "0222 10000000\n",
                 0},
        ToolCase{"RuntimeErrorKeepsQueued",
                 {"run", "--wendu", "abc;"},
                 "runtime_error.scr",
                 "0222 10000000\nFILE:5: run-time error 13: Type mismatch\n",
                 1},
        ToolCase{"SyntaxErrorQueuesNothing",
                 {"run"},
                 "broken_gbk.scr",
                 "FILE:6:5: syntax error 1012: Expected 'If'\n",
                 1},
        ToolCase{"CheckReportsSyntaxError",
                 {"check"},
                 "broken_gbk.scr",
                 "FILE:6:5: syntax error 1012: Expected 'If'\n",
                 1},
        ToolCase{
            "CheckAcceptsGbkScript", {"check"}, "threshold_gbk.scr", "FILE: no syntax errors\n", 0},
        ToolCase{"MissingProcedure",
                 {"run", "--proc", "Nope"},
                 "release_all.scr",
                 "FILE:0: run-time error 35: Sub or Function not defined: 'Nope'\n",
                 1},
        ToolCase{"BadTime",
                 {"run", "--time", "2026"},
                 "release_all.scr",
                 "invalid --time (yyyymmddhhnnss): 2026\n",
                 2},
        ToolCase{"MissingFile", {"run"}, "no_such.scr", "FILE: cannot read the file\n", 2}));

// Four bad inputs: no arguments, an unknown command, an unknown option, and --proc given to check.
// Each must exit with 2 and print usage text to stdout.
TEST(ScriptToolUsage, RejectsUnknownCommandsAndOptions)
{
    const QStringList bad[] = {{},
                               {QStringLiteral("frobnicate"), QStringLiteral("x.scr")},
                               {QStringLiteral("run"), dataFile("release_all.scr"),
                                QStringLiteral("--wat"), QStringLiteral("1")},
                               {QStringLiteral("check"), dataFile("release_all.scr"),
                                QStringLiteral("--proc"), QStringLiteral("Main")}};
    VirtualClock clock;
    for (const QStringList& args : bad) {
        QString out, diag;
        QTextStream o(&out), d(&diag);
        EXPECT_EQ(runScriptTool(args, o, d, clock), 2) << args.join(u' ').toStdString();
        o.flush();
        EXPECT_TRUE(out.startsWith(QStringLiteral("usage:"))) << out.toStdString();
    }
}

// Runs the built executable, whose path comes from CORVEXA_SCRIPT_TOOL. --cjqnum 2 limits the
// queue to two stations. waitForFinished is bounded at 30 seconds so a hung tool fails the test
// instead of blocking it.
TEST(ScriptToolExecutable, RunsAGbkScriptFromTheCommandLine)
{
    QProcess p;
    p.start(QStringLiteral(CORVEXA_SCRIPT_TOOL),
            {QStringLiteral("run"), dataFile("threshold_gbk.scr"), QStringLiteral("--wendu"),
             QString::fromUtf8(kWendu), QStringLiteral("--cjqnum"), QStringLiteral("2")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("0222 10100000\n0223 01010000\n"));
    // Stdout carries only the queue; progress lines such as this one go to stderr.
    EXPECT_TRUE(p.readAllStandardError().contains("RefreshCustom: 1 / 2  0222 10100000"));
}

} // namespace
