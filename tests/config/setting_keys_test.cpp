// The key table with AppSettings and ExtraSettings: which file a key lands in
// and how the readers of one key with different defaults meet.
#include "config/app_settings.h"
#include "config/setting_keys.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// GetAppSetting writes its default into AppSetting.ini. SaveAppSetting overwrites 报警温差 in its
// original place and appends new keys and sections in call order.
TEST(AppSettings, GetWritesTheDefaultBackAndSaveOverwrites)
{
    TempHome home;
    const AppContext& ctx = home.context();
    EXPECT_EQ(GetAppSetting(ctx, text("设置"), text("报警温差"), "25"), "25");
    EXPECT_EQ(home.readFile("AppSetting.ini"), text("[设置]\r\n报警温差=25\r\n").toUtf8());

    SaveAppSetting(ctx, text("设置"), text("使用报警"), "1");
    SaveAppSetting(ctx, "autorun", "used", "True");
    SaveAppSetting(ctx, text("设置"), text("报警温差"), "18");
    EXPECT_EQ(home.readFile("AppSetting.ini"),
              text("[设置]\r\n报警温差=18\r\n使用报警=1\r\n[autorun]\r\nused=True\r\n").toUtf8());
    EXPECT_EQ(GetAppSetting(ctx, text("设置"), text("使用报警"), "0"), "1");
    // Settings from this file alone never create the extra settings file.
    EXPECT_FALSE(QFile::exists(ctx.extraSettingsFile()));
}

TEST(SettingKeys, EachKeyGoesToItsOwnFile)
{
    TempHome home;
    const AppContext& ctx = home.context();
    // The program folder path is stored under 设置/路径 in AppSetting.ini.
    writeSetting(ctx, keys::ProgramFolderPath, ctx.programFolder());
    writeSetting(ctx, keys::adjust("0123"), "0.5,0,0,0,0,0,0,-1");
    writeSetting(ctx, keys::yingSheTo("0123"), "2#,2#,3#,4#,5#,6#,7#,8#");
    // Surface keys for 3 go to section [3] of add_setting.ini, with key C for the station and D
    // for the sensor.
    writeSetting(ctx, keys::surfaceStation(3), "1");
    writeSetting(ctx, keys::surfaceSensor(3), "4");
    // Web admin passwords use [WebAdmPw] with the site name as the key.
    writeSetting(ctx, keys::webAdminPassword("site7"), "secret");
    writeSetting(ctx, keys::right(2), "xyz");

    EXPECT_EQ(home.readFile("AppSetting.ini"), (text("[设置]\r\n路径=") + ctx.programFolder() +
                                                "\r\nright2=xyz\r\n[WebAdmPw]\r\nsite7=secret\r\n")
                                                   .toUtf8());
    EXPECT_EQ(home.readFile("add_setting.ini"),
              QByteArray("[adjust]\r\n0123=0.5,0,0,0,0,0,0,-1\r\n[YingShe_To]\r\n"
                         "0123=2#,2#,3#,4#,5#,6#,7#,8#\r\n[3]\r\nC=1\r\nD=4\r\n"));
    // keys::Right2 and keys::right(2) name the same stored key, right2.
    EXPECT_EQ(readSetting(ctx, keys::Right2), "xyz");
    EXPECT_EQ(readSetting(ctx, keys::surfaceSensor(3)), "4");
}

TEST(SettingKeys, RightsMapToTheirKeys)
{
    TempHome home;
    const AppContext& ctx = home.context();
    for (int n = 0; n <= 4; ++n)
        writeSetting(ctx, keys::right(n), QString("pw%1").arg(n));
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(GetAppSetting(ctx, text("设置"), QString("right%1").arg(n), "0"),
                  QString("pw%1").arg(n));
}

// The first reader writes its default, and later readers get that value whatever their own
// defaults. An empty stored value, as written for MapFile, yields to MainPicture.JPG, which then
// sticks for MapFile too.
TEST(SettingKeys, FirstReaderDecidesAndAnEmptyValueYieldsToANonEmptyDefault)
{
    TempHome home;
    const AppContext& ctx = home.context();
    EXPECT_EQ(readSetting(ctx, keys::TimeDistMain), text("30 分钟"));
    EXPECT_EQ(readSetting(ctx, keys::TimeDistDialog), text("30 分钟"));

    EXPECT_EQ(readSetting(ctx, keys::MapFile), "");
    EXPECT_EQ(readSetting(ctx, keys::MapFilePictureDialog), "MainPicture.JPG");
    EXPECT_EQ(readSetting(ctx, keys::MapFile), "MainPicture.JPG");

    EXPECT_EQ(readSetting(ctx, keys::SoftResetRestartDialog), "1");
    EXPECT_EQ(readSetting(ctx, keys::SoftResetRestart), "1");
}

TEST(SettingKeys, KeysWithoutDefaultAddNothing)
{
    TempHome home;
    const AppContext& ctx = home.context();
    EXPECT_EQ(readSetting(ctx, keys::AirStation), "");
    EXPECT_EQ(readSetting(ctx, keys::ProjectName), "");
    EXPECT_EQ(readSetting(ctx, keys::surfaceStation(2)), "");
    // Reads of keys with no default leave add_setting.ini uncreated.
    EXPECT_FALSE(QFile::exists(ctx.extraSettingsFile()));

    writeSetting(ctx, keys::AirStation, "5");
    EXPECT_EQ(readSetting(ctx, keys::AirStation), "5");
    EXPECT_EQ(readSetting(ctx, keys::AirSensor), "");
    // Only A was written. Reading AirSensor with no default added nothing to [GAS].
    EXPECT_EQ(home.readFile("add_setting.ini"), "[GAS]\r\nA=5\r\n");
}

TEST(SettingKeys, PerCollectorKeysKeepLeadingZeros)
{
    TempHome home;
    const AppContext& ctx = home.context();
    writeSetting(ctx, keys::yingSheIsUsed("0042"), "1,0,0,0,0,0,0,0");
    // "42" and "0042" are separate keys, so collector ids are used as given, not as numbers.
    EXPECT_EQ(readSetting(ctx, keys::yingSheIsUsed("42")), "");
    EXPECT_EQ(readSetting(ctx, keys::yingSheIsUsed("0042")), "1,0,0,0,0,0,0,0");
    // yingSheVal shares the id but reads a different key, which has not been written.
    EXPECT_EQ(readSetting(ctx, keys::yingSheVal("0042")), "");
}

} // namespace
