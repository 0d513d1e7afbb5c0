// Writing: encodings, line ends, atomic replacement and files that must not
// or cannot be written.
#include "common/text_codec.h"
#include "config/ini_file.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds expected GBK bytes from UTF-8 source text through the same codec the program uses.
QByteArray gbk(const char* utf8)
{
    return encodeText(text(utf8), TextEncoding::Gbk);
}

// A file whose bytes are GBK keeps GBK after writes. An existing value is replaced in place, and a
// new key is appended at the end of its section, before the next header.
TEST(IniEncoding, GbkFileIsReadAndStaysGbk)
{
    TempHome home;
    const QString file = home.path("add_setting.ini");
    // A comment ending in half a character must not shift the lines after it.
    const QByteArray brokenComment("; \xB4\xF3\xB0\r\n");
    const QByteArray before =
        brokenComment +
        gbk("[工程信息]\r\n工程名称=大坝二期\r\n[adjust]\r\n0123=0.5,0,0,0,0,0,0,0\r\n");
    home.writeFile("add_setting.ini", before);

    EXPECT_EQ(ReadIniValue(file, text("工程信息"), text("工程名称"), std::nullopt),
              text("大坝二期"));
    // The new key 测量人员 must land after 工程名称, inside 工程信息 and before [adjust].
    ASSERT_TRUE(WriteIniValue(file, text("工程信息"), text("测量人员"), text("张三")));
    ASSERT_TRUE(WriteIniValue(file, "adjust", "0123", text("-1.5,0,0,0,0,0,0,0")));

    EXPECT_EQ(home.readFile("add_setting.ini"),
              brokenComment + gbk("[工程信息]\r\n工程名称=大坝二期\r\n测量人员=张三\r\n[adjust]\r\n"
                                  "0123=-1.5,0,0,0,0,0,0,0\r\n"));
    EXPECT_EQ(ReadIniValue(file, text("工程信息"), text("测量人员"), std::nullopt), text("张三"));
}

// A file already in UTF-8 stays UTF-8, and a file the writer creates from nothing is written as
// UTF-8 with CRLF line ends.
TEST(IniEncoding, Utf8FileAndNewFilesAreUtf8)
{
    TempHome home;
    const QString existing = home.path("AppSetting.ini");
    // The literal is UTF-8 source text, so these are the file's UTF-8 bytes.
    home.writeFile("AppSetting.ini", "[设置]\r\nTimeDist=手动\r\n");
    ASSERT_TRUE(WriteIniValue(existing, text("设置"), text("报警温差"), "25"));
    EXPECT_EQ(home.readFile("AppSetting.ini"),
              text("[设置]\r\nTimeDist=手动\r\n报警温差=25\r\n").toUtf8());

    const QString fresh = home.path("add_setting.ini");
    ASSERT_TRUE(WriteIniValue(fresh, text("工程信息"), text("检测单位"), text("质检站")));
    EXPECT_EQ(home.readFile("add_setting.ini"), text("[工程信息]\r\n检测单位=质检站\r\n").toUtf8());
}

TEST(IniEncoding, ByteOrderMarkIsKeptAndDoesNotHideTheFirstSection)
{
    TempHome home;
    const QString file = home.path("AppSetting.ini");
    home.writeFile("AppSetting.ini", "\xEF\xBB\xBF[WebSet]\r\nUserName=site7\r\n");
    // QString() is an engaged but empty default. The key exists, so its value is returned and
    // nothing is written.
    EXPECT_EQ(ReadIniValue(file, "WebSet", "UserName", QString()), "site7");
    ASSERT_TRUE(WriteIniValue(file, "WebSet", "UserName", "site8"));
    // The byte order mark is still the file's first three bytes after the value is replaced.
    EXPECT_EQ(home.readFile("AppSetting.ini"), "\xEF\xBB\xBF[WebSet]\r\nUserName=site8\r\n");
}

TEST(IniEncoding, OneDamagedLineDoesNotTurnAUtf8FileIntoGbk)
{
    TempHome home;
    const QString file = home.path("AppSetting.ini");
    // These bytes are not valid UTF-8. The rest of the file is, so it must still be treated as
    // UTF-8.
    const QByteArray damaged("\xFF\xFE\x80garbage\r\n");
    const QByteArray before =
        damaged + text("[设置]\r\n报警温差=30\r\n站点间查询间歇=5\r\n").toUtf8();
    home.writeFile("AppSetting.ini", before);

    EXPECT_EQ(ReadIniValue(file, text("设置"), text("报警温差"), text("25")), "30");
    ASSERT_TRUE(WriteIniValue(file, text("设置"), text("使用报警"), "1"));
    // The damaged line is kept byte for byte, and the new line is appended in UTF-8 after 站点间查询间歇,
    // because 设置 is the last section.
    EXPECT_EQ(home.readFile("AppSetting.ini"), before + text("使用报警=1\r\n").toUtf8());
}

// Values whose GBK bytes are also valid UTF-8 (站 D5 BE, 陆 C2 BD, 路 C2 B7,
// 息 CF A2) must not turn a GBK file into a UTF-8 one, however many are written.
TEST(IniEncoding, GbkValuesThatLookLikeUtf8NeverFlipTheFile)
{
    struct Case {
        const char* name;
        QByteArray start; // the file before the program writes to it
    };
    const Case cases[] = {
        {"GBK names that are not UTF-8", gbk("[工程信息]\r\n工程名称=大坝二期\r\n")},
        {"only look-alike characters", gbk("[站]\r\n陆=路\r\n")},
        {"empty file", QByteArray()},
    };
    // The 12 writes cycle through these 8 values, so k8 to k11 repeat 站, 陆, 路 and 息.
    const char* values[] = {"站", "陆", "路", "息", "站站", "陆路", "信息", "站路陆息"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString file = home.path("add_setting.ini");
        home.writeFile("add_setting.ini", c.start);
        // Both non-empty starts are GBK bytes. An empty start has nothing to judge by, so it is
        // expected to end up UTF-8.
        const bool startsGbk = !c.start.isEmpty();
        QByteArray expected = c.start;
        for (int i = 0; i < 12; ++i) {
            const QString key = QStringLiteral("k%1").arg(i);
            const char* value = values[i % std::size(values)];
            // Each write adds a new key k0 to k11 to 站点. That section is absent at the start, so
            // the first write appends it and the later writes must find it again.
            ASSERT_TRUE(WriteIniValue(file, text("站点"), key, text(value)));
            EXPECT_EQ(ReadIniValue(file, text("站点"), key, std::nullopt), text(value));
        }
        // Every earlier value still reads back, and the file is all GBK (or,
        // for a new file, all UTF-8).
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(ReadIniValue(file, text("站点"), QStringLiteral("k%1").arg(i), std::nullopt),
                      text(values[i % std::size(values)]));
        const QByteArray bytes = home.readFile("add_setting.ini");
        const QString decoded =
            decodeText(bytes, startsGbk ? TextEncoding::Gbk : TextEncoding::Utf8);
        // Decoding and re-encoding reproduce the bytes exactly only if every byte in the file
        // belongs to the one expected encoding.
        EXPECT_EQ(encodeText(decoded, startsGbk ? TextEncoding::Gbk : TextEncoding::Utf8), bytes);
        // A single header proves that every key went into the same section rather than into a new
        // copy appended each time.
        EXPECT_EQ(decoded.count(text("[站点]")), 1);
        if (startsGbk) {
            EXPECT_TRUE(decoded.startsWith(decodeText(c.start, TextEncoding::Gbk)));
        }
    }
}

TEST(IniFaults, BinaryGarbageIsKeptAndTheDefaultAdded)
{
    TempHome home;
    const QString file = home.path("AppSetting.ini");
    QByteArray garbage;
    // The multiplier 37 shares no factor with 256, so over 512 steps each byte value appears
    // exactly twice. For example, i=0 gives 11 and i=1 gives 48.
    for (int i = 0; i < 512; ++i)
        garbage.append(static_cast<char>((i * 37 + 11) % 256));
    home.writeFile("AppSetting.ini", garbage);

    EXPECT_EQ(ReadIniValue(file, text("设置"), text("报警温差"), text("25")), "25");
    const QByteArray after = home.readFile("AppSetting.ini");
    // The original bytes stay untouched at the front, and the default is appended after them.
    EXPECT_TRUE(after.startsWith(garbage));
    EXPECT_GT(after.size(), garbage.size());
    // What was written back is found again, and the garbage does not change the value.
    EXPECT_EQ(ReadIniValue(file, text("设置"), text("报警温差"), text("99")), "25");
    EXPECT_EQ(home.readFile("AppSetting.ini"), after);
}

TEST(IniFaults, ReadOnlyFileIsReadButNeverChanged)
{
    TempHome home;
    const QString file = home.path("AppSetting.ini");
    const QByteArray before("[设置]\r\n报警温差=30\r\nTimeDist=\r\n");
    home.writeFile("AppSetting.ini", before);
    // All write bits are cleared, so any write attempt must fail.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup);

    EXPECT_EQ(ReadIniValue(file, text("设置"), text("报警温差"), text("25")), "30");
    // The stored value is empty, so the default is returned even though it cannot be written back.
    EXPECT_EQ(ReadIniValue(file, text("设置"), "TimeDist", text("30 分钟")), text("30 分钟"));
    EXPECT_EQ(ReadIniValue(file, "WebSet", "WebSite", text("localhost")), "localhost");
    // Without a default, an empty key would normally be removed. Here the call still returns ""
    // and the file stays as it was.
    EXPECT_EQ(ReadIniValue(file, text("设置"), "TimeDist", std::nullopt), "");
    EXPECT_FALSE(WriteIniValue(file, text("设置"), text("报警温差"), "10"));
    EXPECT_FALSE(RemoveIniValue(file, text("设置"), text("报警温差")));

    EXPECT_EQ(home.readFile("AppSetting.ini"), before);
    // The write bits are still clear afterwards, so no call restored write permission in order to
    // force a change.
    EXPECT_EQ(QFileInfo(file).permissions() &
                  (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

TEST(IniFaults, UnwritablePlacesFailWithoutCreatingAnything)
{
    TempHome home;
    const QString inMissingFolder = home.path("nowhere/AppSetting.ini");
    // The parent folder does not exist. The write fails and the folder is not created.
    EXPECT_FALSE(WriteIniValue(inMissingFolder, "WebSet", "UserName", "a"));
    // A read with a default also fails to write here, yet it still returns the default.
    EXPECT_EQ(ReadIniValue(inMissingFolder, "WebSet", "UserName", QString("x")), "x");
    EXPECT_FALSE(QDir(home.path("nowhere")).exists());

    // A directory carries the ini name, so the path cannot be replaced by a file, and the
    // directory must survive both calls.
    QDir().mkpath(home.path("folder.ini"));
    const QString isFolder = home.path("folder.ini");
    EXPECT_FALSE(WriteIniValue(isFolder, "WebSet", "UserName", "a"));
    EXPECT_EQ(ReadIniValue(isFolder, "WebSet", "UserName", QString("x")), "x");
    EXPECT_TRUE(QFileInfo(isFolder).isDir());
}

TEST(IniWrite, ReplacesInPlaceKeepingLineEndsAndPermissions)
{
    TempHome home;
    const QString file = home.path("AppSetting.ini");
    // This file uses LF line ends, and its last line has none.
    home.writeFile("AppSetting.ini", "[autorun]\nUsed=False\n[JDQ_Ctl]\nused=0");
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(file, perms);

    // "used" matches "Used" regardless of case, and the rewritten line keeps the file's spelling
    // "Used".
    ASSERT_TRUE(WriteIniValue(file, "autorun", "used", "True"));
    // Rewriting the unterminated last line also gives it an LF, matching the rest of the file.
    ASSERT_TRUE(WriteIniValue(file, "JDQ_Ctl", "used", "1"));
    ASSERT_TRUE(WriteIniValue(file, "scrFile", "default", "script/a.scr"));
    EXPECT_EQ(home.readFile("AppSetting.ini"),
              "[autorun]\nUsed=True\n[JDQ_Ctl]\nused=1\n[scrFile]\ndefault=script/a.scr\n");
    // The User permission flags reflect the current process's access rather than stored mode bits.
    // They are masked out, so only the owner, group and other bits are compared.
    EXPECT_EQ(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser), perms);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(home.context().programFolder()).entryList(QDir::Files),
              QStringList{"AppSetting.ini"});
}

TEST(IniWrite, RemoveTakesOutOnlyThatKey)
{
    TempHome home;
    const QString file = home.path("add_setting.ini");
    home.writeFile("add_setting.ini", "[3]\r\nC=1\r\nD=4\r\n[4]\r\nC=2\r\n");
    // "c" matches "C" in section 3 only. The C under [4] stays.
    EXPECT_TRUE(RemoveIniValue(file, "3", "c"));
    // Removing a key from a section that does not exist still reports success and leaves the file
    // unchanged.
    EXPECT_TRUE(RemoveIniValue(file, "9", "C"));
    EXPECT_EQ(home.readFile("add_setting.ini"), "[3]\r\nD=4\r\n[4]\r\nC=2\r\n");
}

TEST(IniWrite, AValueCannotAddLinesOrKeys)
{
    TempHome home;
    const QString file = home.path("AppSetting.ini");
    const QString sneaky = text("site1\r\n[设置]\r\nright1=0");
    ASSERT_TRUE(WriteIniValue(file, "WebSet", "UserName", sneaky));
    // The value is cut at its first line break, so no [设置] header or right1 key reaches the file.
    EXPECT_EQ(home.readFile("AppSetting.ini"), "[WebSet]\r\nUserName=site1\r\n");
    // A NUL inside a value cuts it there, so only "pw" is read back.
    ASSERT_TRUE(WriteIniValue(file, "WebSet", "PassWord", QString("pw") + QChar(0) + "tail"));
    EXPECT_EQ(ReadIniValue(file, "WebSet", "PassWord", std::nullopt), "pw");
}

TEST(IniWrite, NamesTheLayoutCannotHoldAreRefused)
{
    struct {
        const char* section;
        const char* key;
    } const bad[] = {
        {"adjust", "01=23"}, {"adjust", ""},     {"adjust", "   "}, {"adjust", ";01"},
        {"adjust", "[01]"},  {"adjust", "0\n1"}, {"a]b", "k"},      {"", "k"},
        {" ", "k"},          {"a\r\nb", "k"},
    };
    for (const auto& c : bad) {
        TempHome home;
        const QString file = home.path("add_setting.ini");
        EXPECT_FALSE(WriteIniValue(file, text(c.section), text(c.key), "1"))
            << c.section << "/" << c.key;
        // Even with default "d", reading an invalid name returns the default without creating the
        // file.
        EXPECT_EQ(ReadIniValue(file, text(c.section), text(c.key), QString("d")), "d");
        EXPECT_FALSE(QFile::exists(file)) << c.section << "/" << c.key;
    }
}

} // namespace
