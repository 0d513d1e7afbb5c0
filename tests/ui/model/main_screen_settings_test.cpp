/*
 * Checks readMainScreenSettings, which turns AppSetting.ini into the main screen's label texts and
 * check states and writes defaults back into a fresh folder. Also checks mapPictureChoice, which
 * picks no picture, the built-in one or a file. Each settings case uses a new TempHome, and the
 * picture cases rewrite the ini before each read, so no case sees another's values.
 */
#include "config/ini_file.h"
#include "support/temp_home.h"
#include "ui/main/model/main_screen_settings.h"

#include <gtest/gtest.h>

TEST(MainScreenSettings, LabelsAndCheckMarksFollowTheSettings)
{
    struct Case {
        const char* ini;
        const char* web;
        bool webChecked;
        const char* relay;
        bool relayOn;
        const char* alarm;
        bool autorun;
        const char* interval;
    };
    // An empty ini gives the defaults, including a 30-minute interval. The interval is otherwise
    // shown verbatim. With the alarm off, the alarm difference is ignored. Relay used=2 still
    // reads as on, while autorun used=false stays unchecked.
    const Case cases[] = {
        {"", "未启用数据上网功能", false, "继电器控制(未启用)", false, "未启用温差报警", false,
         "30 分钟"},
        {"[WebSet]\r\nSend2WebYN=1\r\n[JDQ_Ctl]\r\nused=1\r\n[设置]\r\n使用报警=1\r\n报警温差="
         "18\r\n"
         "TimeDist=手动\r\n[autorun]\r\nused=True\r\n",
         "数据上网功能启用中", true, "继电器控制(启用中)", true, "温差报警值:18℃", true, "手动"},
        {"[设置]\r\n使用报警=0\r\n报警温差=18\r\nTimeDist=10 秒\r\n", "未启用数据上网功能", false,
         "继电器控制(未启用)", false, "未启用温差报警", false, "10 秒"},
        {"[JDQ_Ctl]\r\nused=2\r\n[autorun]\r\nused=false\r\n", "未启用数据上网功能", false,
         "继电器控制(启用中)", true, "未启用温差报警", false, "30 分钟"},
    };
    for (const Case& c : cases) {
        TempHome home;
        home.writeFile("AppSetting.ini", QByteArray(c.ini));
        const MainScreenSettings s = readMainScreenSettings(home.context());
        EXPECT_EQ(s.webLabel, QString::fromUtf8(c.web)) << c.ini;
        EXPECT_EQ(s.webChecked, c.webChecked) << c.ini;
        EXPECT_EQ(s.relayLabel, QString::fromUtf8(c.relay)) << c.ini;
        EXPECT_EQ(s.relayOn, c.relayOn) << c.ini;
        EXPECT_EQ(s.alarmLabel, QString::fromUtf8(c.alarm)) << c.ini;
        EXPECT_EQ(s.autorunChecked, c.autorun) << c.ini;
        EXPECT_EQ(s.intervalCaption, QString::fromUtf8(c.interval)) << c.ini;
    }
}

TEST(MainScreenSettings, FreshFolderGetsTheMainScreenDefaultsWrittenBack)
{
    TempHome home;
    // The result is ignored, because the call alone must write the defaults, for example an alarm
    // difference of 25 and autorun False.
    readMainScreenSettings(home.context());
    const QString file = home.context().appSettingsFile();
    EXPECT_EQ(ReadIniValue(file, "设置", "TimeDist", std::nullopt), QStringLiteral("30 分钟"));
    EXPECT_EQ(ReadIniValue(file, "设置", "报警温差", std::nullopt), QStringLiteral("25"));
    EXPECT_EQ(ReadIniValue(file, "设置", "map_use", std::nullopt), QStringLiteral("0"));
    EXPECT_EQ(ReadIniValue(file, "autorun", "used", std::nullopt), QStringLiteral("False"));
}

TEST(MapPictureChoice, BuiltInPictureWhenTheChosenFileIsMissing)
{
    TempHome home;
    // The file is not a picture, and the choice depends only on the file being there.
    home.writeFile("site.png", QByteArray("not checked here"));
    struct Case {
        QByteArray ini;
        MapPictureChoice::Kind kind;
        QString path;
    };
    // map_use=0 ignores map_file, and map_use=1 without a usable file falls back to the built-in
    // picture. A relative name resolves against the program folder and an absolute one is kept, so
    // both give the same full path.
    const Case cases[] = {
        {"", MapPictureChoice::Kind::None, ""},
        {"[设置]\r\nmap_use=0\r\nmap_file=site.png\r\n", MapPictureChoice::Kind::None, ""},
        {"[设置]\r\nmap_use=1\r\n", MapPictureChoice::Kind::BuiltIn, ""},
        {"[设置]\r\nmap_use=1\r\nmap_file=/no/such/picture.jpg\r\n",
         MapPictureChoice::Kind::BuiltIn, ""},
        {"[设置]\r\nmap_use=1\r\nmap_file=site.png\r\n", MapPictureChoice::Kind::File,
         home.path("site.png")},
        {"[设置]\r\nmap_use=1\r\nmap_file=" + home.path("site.png").toUtf8() + "\r\n",
         MapPictureChoice::Kind::File, home.path("site.png")},
    };
    for (const Case& c : cases) {
        home.writeFile("AppSetting.ini", c.ini);
        const MapPictureChoice choice = mapPictureChoice(home.context());
        EXPECT_EQ(choice.kind, c.kind) << c.ini.constData();
        EXPECT_EQ(choice.path, c.path) << c.ini.constData();
    }
}
