// Reading with write-back of the default: what comes back and what the file
// holds afterwards.
#include "config/ini_file.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// Copies exactly s.size() bytes, so the NUL bytes inside case literals such as "大坝\0二期" reach the
// file; building the array from a plain const char* would stop at the first NUL.
QByteArray bytes(std::string_view s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The literals in this file are UTF-8, so section, key and value text is decoded from UTF-8 before
// it is handed to the API.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives defaultValue an empty optional, so ReadIniValue gets no default at all. This differs from
// "", which is an empty default and is written back.
constexpr std::nullopt_t kNoDefault = std::nullopt;
// The file did not exist before / must not exist after.
const std::string_view kMissing = "<missing>"sv;

// One row of the table: the file bytes before the call, the lookup, the default, the expected
// return value and the exact bytes afterwards. The before and after fields are string_views, so
// they can hold NUL bytes.
struct ReadCase {
    const char* name;
    std::string_view before; // file contents, or kMissing
    const char* section;
    const char* key;
    // An empty optional means no default. An engaged optional holding "" still counts as a default
    // and is written to the file.
    std::optional<const char*> defaultValue;
    const char* expected;
    std::string_view after; // file contents afterwards, or kMissing
};

const ReadCase kReadCases[] = {
    {"missing file is created with the default", kMissing, "设置", "报警温差", "25", "25",
     "[设置]\r\n报警温差=25\r\n"sv},
    {"empty file gets the section and key", ""sv, "设置", "报警温差", "25", "25",
     "[设置]\r\n报警温差=25\r\n"sv},
    {"stored value is returned and the file left alone", "[设置]\r\n报警温差=30\r\n"sv, "设置",
     "报警温差", "25", "30", "[设置]\r\n报警温差=30\r\n"sv},
    {"empty value is overwritten in place", "; site A\r\n[设置]\r\nTimeDist=\r\nmap_use=1\r\n"sv,
     "设置", "TimeDist", "30 分钟", "30 分钟",
     "; site A\r\n[设置]\r\nTimeDist=30 分钟\r\nmap_use=1\r\n"sv},
    {"blank-only value counts as empty", "[设置]\r\nAutoBakT=  \t\r\n"sv, "设置", "AutoBakT", "12",
     "12", "[设置]\r\nAutoBakT=12\r\n"sv},
    {"blanks around names and values are trimmed", "  [ 设置 ]  \r\n  报警温差 =  30  \r\n"sv,
     "设置", "报警温差", "25", "30", "  [ 设置 ]  \r\n  报警温差 =  30  \r\n"sv},
    {"section and key names ignore case", "[WEBSET]\r\nsend2webyn=1\r\n"sv, "WebSet", "Send2WebYN",
     "0", "1", "[WEBSET]\r\nsend2webyn=1\r\n"sv},
    {"rewritten line keeps the key as the file spells it", "[webset]\r\nSEND2WEBYN=\r\n"sv,
     "WebSet", "Send2WebYN", "0", "0", "[webset]\r\nSEND2WEBYN=0\r\n"sv},
    {"value is split at the first equals sign", "[WebSet]\r\nWebSite=a=b\r\n"sv, "WebSet",
     "WebSite", "x", "a=b", "[WebSet]\r\nWebSite=a=b\r\n"sv},
    {"new key goes to the end of its section, before the blank line",
     "[设置]\r\nmap_use=0\r\n\r\n[WebSet]\r\nSend2WebYN=1\r\n"sv, "设置", "PowerSave", "0", "0",
     "[设置]\r\nmap_use=0\r\nPowerSave=0\r\n\r\n[WebSet]\r\nSend2WebYN=1\r\n"sv},
    {"new section goes to the end; a last line without line end gets one", "[设置]\r\nmap_use=0"sv,
     "autorun", "used", "False", "False", "[设置]\r\nmap_use=0\r\n[autorun]\r\nused=False\r\n"sv},
    {"comments, blank lines and unknown lines survive",
     "; comment\r\n\r\n[设置]\r\n# note\r\nnot a key line\r\n;报警温差=10\r\n"sv, "设置",
     "报警温差", "25", "25",
     "; comment\r\n\r\n[设置]\r\n# note\r\nnot a key line\r\n;报警温差=10\r\n报警温差=25\r\n"sv},
    {"a line without equals sign is not the key", "[设置]\r\n报警温差\r\n"sv, "设置", "报警温差",
     "25", "25", "[设置]\r\n报警温差\r\n报警温差=25\r\n"sv},
    {"a header text after the bracket is ignored", "[设置] ; main\r\nright1=ab\r\n"sv, "设置",
     "right1", "0", "ab", "[设置] ; main\r\nright1=ab\r\n"sv},
    {"keys above every section belong to none", "报警温差=30\r\n[设置]\r\n"sv, "设置", "报警温差",
     "25", "25", "报警温差=30\r\n[设置]\r\n报警温差=25\r\n"sv},
    {"duplicate key: the first line wins", "[设置]\r\nright2=a\r\nright2=b\r\n"sv, "设置", "right2",
     "0", "a", "[设置]\r\nright2=a\r\nright2=b\r\n"sv},
    {"duplicate section: only the first is read",
     "[设置]\r\na=1\r\n[其他]\r\nx=0\r\n[设置]\r\nb=2\r\n"sv, "设置", "a", "9", "1",
     "[设置]\r\na=1\r\n[其他]\r\nx=0\r\n[设置]\r\nb=2\r\n"sv},
    {"duplicate section: the default goes to the first, the second is untouched",
     "[设置]\r\na=1\r\n[其他]\r\nx=0\r\n[设置]\r\nb=2\r\n"sv, "设置", "b", "9", "9",
     "[设置]\r\na=1\r\nb=9\r\n[其他]\r\nx=0\r\n[设置]\r\nb=2\r\n"sv},
    {"LF-only file keeps LF", "[设置]\nmap_use=0\n"sv, "设置", "AutoBakT", "12", "12",
     "[设置]\nmap_use=0\nAutoBakT=12\n"sv},
    {"no default, key missing: empty result and the file untouched", "[GAS]\r\nB=2\r\n"sv, "GAS",
     "A", kNoDefault, "", "[GAS]\r\nB=2\r\n"sv},
    {"no default, file missing: nothing is created", kMissing, "GAS", "A", kNoDefault, "",
     kMissing},
    {"no default, key empty: the key is removed", "[GAS]\r\nA=\r\nB=2\r\n"sv, "GAS", "A",
     kNoDefault, "", "[GAS]\r\nB=2\r\n"sv},
    {"no default, key set: the value", "[GAS]\r\nA=3\r\n"sv, "GAS", "A", kNoDefault, "3",
     "[GAS]\r\nA=3\r\n"sv},
    {"empty default is written back too", kMissing, "设置", "map_file", "", "",
     "[设置]\r\nmap_file=\r\n"sv},
    {"value ends at the first NUL", "[工程信息]\r\n工程名称=大坝\0二期\r\n"sv, "工程信息",
     "工程名称", kNoDefault, "大坝", "[工程信息]\r\n工程名称=大坝\0二期\r\n"sv},
    {"a value that is empty before its NUL is replaced by the default",
     "[设置]\r\n报警温差=\0\x01\r\n"sv, "设置", "报警温差", "25", "25",
     "[设置]\r\n报警温差=25\r\n"sv},
};

// GoogleTest finds this through argument-dependent lookup to print a parameter. Only the case name
// is printed, so a failure shows the description rather than raw file bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, ReturnsValueAndLeavesFile)
{
    const ReadCase& c = GetParam();
    // Each parameter gets a fresh TempHome, so no case sees a file left behind by another.
    TempHome home;
    const QString file = home.path("AppSetting.ini");
    // Missing-file cases skip the write, so the call starts with no file at all.
    if (c.before != kMissing)
        home.writeFile("AppSetting.ini", bytes(c.before));
    std::optional<QString> def;
    if (c.defaultValue)
        def = text(*c.defaultValue);

    // The return value is checked first. The file check below then verifies the write-back side
    // effect of this same call.
    EXPECT_EQ(ReadIniValue(file, text(c.section), text(c.key), def), text(c.expected));
    // For kMissing the file must still be absent, which proves a read without a default creates
    // nothing.
    if (c.after == kMissing)
        EXPECT_FALSE(QFile::exists(file));
    else
        EXPECT_EQ(home.readFile("AppSetting.ini"), bytes(c.after));
}

// GoogleTest names allow only letters, digits and underscores, and the case names hold spaces and
// Chinese text. The index is used instead, giving case0, case1 and so on.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Reads return at most 254 UTF-16 units, yet the stored value is neither shortened nor rewritten.
// For example, 300 'x' come back as 254, and 255 '温' come back as 254. In the last row, 253 'a'
// plus an emoji take 255 units, and cutting at 254 would leave half a surrogate pair. The whole
// emoji is dropped instead, leaving 253.
TEST(IniReadLength, LongValuesComeBackCutButStayWhole)
{
    struct {
        QString stored;
        QString expected;
    } const cases[] = {
        {QString(300, u'x'), QString(254, u'x')},
        {QString(254, u'y'), QString(254, u'y')},
        {QString(255, u'温'), QString(254, u'温')},
        // A character outside the BMP is not split into half a surrogate pair.
        {QString(253, u'a') + text("😀") + "b", QString(253, u'a')},
    };
    for (const auto& c : cases) {
        TempHome home;
        const QString file = home.path("add_setting.ini");
        // The key exists with a non-empty value, so the default "x" must not be written, and the
        // file is compared byte for byte afterwards.
        const QByteArray contents = ("[工程信息]\r\n工程名称=" + c.stored + "\r\n").toUtf8();
        home.writeFile("add_setting.ini", contents);
        EXPECT_EQ(ReadIniValue(file, text("工程信息"), text("工程名称"), text("x")), c.expected);
        EXPECT_EQ(home.readFile("add_setting.ini"), contents);
    }
}

// The first read finds no file and creates it with "0". The file is then replaced behind the API's
// back, and the second read must see "1". After WriteIniValue stores "0", a read with default "1"
// must return the stored "0".
TEST(IniReadNoCache, EveryReadSeesTheFileAsItIsNow)
{
    TempHome home;
    const QString file = home.path("AppSetting.ini");
    EXPECT_EQ(ReadIniValue(file, "WebSet", "Send2WebYN", QString("0")), "0");
    home.writeFile("AppSetting.ini", "[WebSet]\r\nSend2WebYN=1\r\n");
    EXPECT_EQ(ReadIniValue(file, "WebSet", "Send2WebYN", QString("0")), "1");
    ASSERT_TRUE(WriteIniValue(file, "WebSet", "Send2WebYN", "0"));
    EXPECT_EQ(ReadIniValue(file, "WebSet", "Send2WebYN", QString("1")), "0");
}

} // namespace
