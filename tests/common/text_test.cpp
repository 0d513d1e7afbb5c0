/*
 * Tests the text helpers and the program folder choice. leadingNumber and leadingInt read the
 * decimal number at the start of a string or byte range. The codec detects and decodes UTF-8
 * versus GBK. AppContext picks its folder from the --home option first, then the home environment
 * variable, then the executable's folder, and for an installed binary a folder under the user's
 * data directory.
 */
#include "common/app_context.h"
#include "common/text_codec.h"
#include "common/text_number.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char* text;
    double value;
};

TEST(LeadingNumber, ReadsTheLeadingDecimalNumber)
{
    // Leading blanks are skipped, then a sign and digits with one dot are read. An exponent counts
    // only when digits follow it ("1e" gives 1), and text with no digits gives 0. Reading stops at
    // the first character that cannot extend the number, so "1.2.3" gives 1.2.
    const NumberCase cases[] = {
        {"23.5", 23.5},    {"-05", -5},        {"E1", 0},     {"", 0},       {" 12abc", 12},
        {"025.25", 25.25}, {"-024.50", -24.5}, {"1e3", 1000}, {"1e", 1},     {"+7", 7},
        {".5", 0.5},       {"-", 0},           {"3#", 3},     {"------", 0}, {"20130625", 20130625},
        {"30 分钟", 30},   {"1.2.3", 1.2},     {"\t9", 9},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(LeadingNumber, Utf8BytesFollowTheSameRule)
{
    const QByteArray bytes("-12.75abc");
    EXPECT_DOUBLE_EQ(leadingNumber(bytes.constData(), bytes.size()), -12.75);
    // A null pointer with zero length yields 0.
    EXPECT_DOUBLE_EQ(leadingNumber(nullptr, 0), 0);
}

TEST(LeadingNumber, IntRoundsHalfToEvenAndClamps)
{
    // Halves round to even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2; values beyond int range
    // clamp to 2147483647.
    EXPECT_EQ(leadingInt(u"2.5"), 2);
    EXPECT_EQ(leadingInt(u"3.5"), 4);
    EXPECT_EQ(leadingInt(u"-2.5"), -2);
    EXPECT_EQ(leadingInt(u"99999999999"), 2147483647);
}

TEST(TextCodec, DetectsUtf8AndGbkAndRoundTrips)
{
    const QString text = QString::fromUtf8("[设置]\r\n报警温差=25\r\n");
    const QByteArray gbk = encodeText(text, TextEncoding::Gbk);
    ASSERT_FALSE(gbk.isEmpty());
    EXPECT_NE(gbk, text.toUtf8());
    EXPECT_EQ(detectEncoding(gbk), TextEncoding::Gbk);
    EXPECT_EQ(detectEncoding(text.toUtf8()), TextEncoding::Utf8);
    // Pure ASCII text counts as UTF-8.
    EXPECT_EQ(detectEncoding("plain ascii"), TextEncoding::Utf8);
    TextEncoding seen = TextEncoding::Utf8;
    // decodeAuto reports the encoding it chose through its optional out parameter.
    EXPECT_EQ(decodeAuto(gbk, &seen), text);
    EXPECT_EQ(seen, TextEncoding::Gbk);
    EXPECT_EQ(decodeAuto(text.toUtf8()), text);
}

TEST(TextCodec, TruncatedUtf8IsNotTakenForUtf8)
{
    QByteArray bytes = QString::fromUtf8("温").toUtf8();
    // Dropping the last byte of a three-byte UTF-8 character leaves an invalid sequence, so
    // detection falls back to GBK.
    bytes.chop(1);
    EXPECT_EQ(detectEncoding(bytes), TextEncoding::Gbk);
}

TEST(AppContext, HomeOptionWinsOverEnvironmentAndExecutableFolder)
{
    // The environment variable is set while the option is tested, which shows that the option
    // wins. Both the "--home value" and "--home=value" forms are accepted, and the folder always
    // gets a trailing slash.
    qputenv("CORVEXA_HOME", "/tmp/corvexa-env-home");
    const AppContext fromOption =
        AppContext::fromCommandLine({"/opt/x/corvexa", "--home", "/tmp/corvexa-opt-home"});
    EXPECT_EQ(fromOption.programFolder(), "/tmp/corvexa-opt-home/");
    const AppContext fromEquals =
        AppContext::fromCommandLine({"/opt/x/corvexa", "--home=/tmp/corvexa-opt-home2"});
    EXPECT_EQ(fromEquals.programFolder(), "/tmp/corvexa-opt-home2/");
    const AppContext fromEnv = AppContext::fromCommandLine({"/opt/x/corvexa", "autorun"});
    EXPECT_EQ(fromEnv.programFolder(), "/tmp/corvexa-env-home/");
    // With the variable unset, the executable's own folder is used, and the store file and traffic
    // log paths are built under it.
    qunsetenv("CORVEXA_HOME");
    const AppContext fromExe = AppContext::fromCommandLine({"/tmp/corvexa-exe-dir/corvexa"});
    EXPECT_EQ(fromExe.programFolder(), "/tmp/corvexa-exe-dir/");
    EXPECT_EQ(fromExe.measurementStoreFile(),
              QString::fromUtf8("/tmp/corvexa-exe-dir/砼温记录2K.mdb"));
    EXPECT_EQ(fromExe.trafficLogFile(), "/tmp/corvexa-exe-dir/log/HID_.log");
}

TEST(AppContext, InstalledProgramKeepsItsFilesInTheUsersDataFolder)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // XDG_DATA_HOME is pointed at a temporary folder and restored at the end, so the installed
    // program's folder is created there and not in the real data directory.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qunsetenv("CORVEXA_HOME");
    const QString installedExe = AppContext::installedBinFolder() + QStringLiteral("/corvexa");
    ASSERT_TRUE(AppContext::isInstalledFolder(AppContext::installedBinFolder()));

    // An installed binary gets a folder under the data directory, and that folder exists once the
    // context is built.
    const AppContext installed = AppContext::fromCommandLine({installedExe});
    EXPECT_EQ(installed.programFolder(), data.path() + QStringLiteral("/corvexa/"));
    EXPECT_TRUE(QFileInfo(installed.programFolder()).isDir());
    // The user's own choice still wins.
    const AppContext chosen =
        AppContext::fromCommandLine({installedExe, "--home", data.path() + "/site"});
    EXPECT_EQ(chosen.programFolder(), data.path() + QStringLiteral("/site/"));
    // A build tree is not an installed program.
    EXPECT_FALSE(AppContext::isInstalledFolder(data.path()));

    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

} // namespace
