/*
 * Tests reading and saving the system parameter dialog and the alarm settings against the settings
 * of a temporary home folder. readSystemParameters gives the dialog defaults on an empty folder.
 * saveOnExit writes the trimmed interval, the pause reduced to a number and the two switches as
 * "1" or "0". systemChangeLog builds the rows written to the change log. saveAlarmSettings checks
 * the typed threshold range and writes only when the values differ from those loaded.
 */
#include "config/setting_keys.h"
#include "setup/system_parameters.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

TEST(SystemParameters, FreshFolderShowsTheDialogDefaults)
{
    // A fresh TempHome means no settings file exists yet, so every value read here comes from the
    // defaults.
    TempHome home;
    const SystemParameters p = readSystemParameters(home.context());
    EXPECT_EQ(p.interval, QStringLiteral("手动"));
    EXPECT_FALSE(p.powerSave);
    EXPECT_FALSE(p.buzzerMute);
    EXPECT_EQ(p.pause, QStringLiteral("3"));
    // The interval list holds 16 entries, from manual at the top to the longest interval at the
    // bottom.
    EXPECT_EQ(intervalEntries().size(), 16);
    EXPECT_EQ(intervalEntries().first(), QStringLiteral("手动"));
    EXPECT_EQ(intervalEntries().last(), QStringLiteral("240 分钟"));
}

TEST(SystemParameters, ExitStoresTheTrimmedIntervalAndThePauseAsANumber)
{
    struct Case {
        const char* interval;
        const char* pause;
        const char* storedInterval;
        const char* storedPause;
    };
    // The interval is stored trimmed. The pause keeps only its leading number: " 2.5" gives "2.5",
    // "7秒" gives "7", and "abc" gives "0".
    const Case cases[] = {
        {"手动", "3", "手动", "3"},         {" 10 分钟 ", "5", "10 分钟", "5"},
        {"45 秒", " 2.5", "45 秒", "2.5"},  // a typed text is stored as typed
        {"30 分钟", "abc", "30 分钟", "0"}, // a pause that is not a number is 0
        {"30 分钟", "7秒", "30 分钟", "7"},
    };
    for (const Case& c : cases) {
        // Each case gets its own home folder, so what one case stores cannot show up in the next.
        TempHome home;
        SystemParameters p;
        p.interval = QString::fromUtf8(c.interval);
        p.pause = QString::fromUtf8(c.pause);
        p.powerSave = true;
        p.buzzerMute = false;
        // saveOnExit returns the interval text exactly as it was stored.
        EXPECT_EQ(saveOnExit(home.context(), p), QString::fromUtf8(c.storedInterval));
        EXPECT_EQ(readSetting(home.context(), keys::TimeDistDialog),
                  QString::fromUtf8(c.storedInterval));
        EXPECT_EQ(readSetting(home.context(), keys::StationPause), QString::fromUtf8(c.storedPause))
            << c.pause;
        // The booleans are stored as "1" and "0" and read back as the same values.
        EXPECT_EQ(readSetting(home.context(), keys::PowerSave), QStringLiteral("1"));
        EXPECT_EQ(readSetting(home.context(), keys::SpqMuteDialog), QStringLiteral("0"));
        const SystemParameters back = readSystemParameters(home.context());
        EXPECT_TRUE(back.powerSave);
        EXPECT_FALSE(back.buzzerMute);
    }
}

TEST(SystemParameters, ChangeLogLines)
{
    SystemParameters p;
    p.interval = QStringLiteral(" 5 分钟");
    p.powerSave = false;
    p.buzzerMute = true;
    p.pause = QStringLiteral("x");
    // The first row is the marker plus the timestamp. Each following row pairs a label with the
    // value as it would be stored, so the interval is trimmed and the pause "x" becomes "0".
    // Leading spaces line the labels up on the right.
    const std::vector<QStringList> expected = {
        {QStringLiteral("▼2026-03-02 08:00:00")},
        {QStringLiteral("自动查询时间间隔设置"), QStringLiteral("5 分钟")},
        {QStringLiteral("        省电模式设置"), QStringLiteral("0")},
        {QStringLiteral("      适配器静音设置"), QStringLiteral("1")},
        {QStringLiteral("    站点间查询间设置"), QStringLiteral("0")},
    };
    EXPECT_EQ(systemChangeLog(QStringLiteral("2026-03-02 08:00:00"), p), expected);
}

TEST(AlarmSettings, RangeCheckAndWhatIsStored)
{
    struct Case {
        const char* typed;
        bool enabled;
        AlarmOutcome outcome;
        const char* storedThreshold; // after the call
        const char* storedEnabled;
    };
    // Loaded: 25, off.
    const Case cases[] = {
        {"25", false, AlarmOutcome::Unchanged, "25", "0"},
        {"25.4", false, AlarmOutcome::Unchanged, "25", "0"},
        {"150", false, AlarmOutcome::OutOfRange, "25", "0"},
        {"150", true, AlarmOutcome::OutOfRange, "25", "0"},
        {"-1", true, AlarmOutcome::OutOfRange, "25", "0"},
        {"99.6", true, AlarmOutcome::OutOfRange, "25", "0"},
        {"abc", true, AlarmOutcome::OutOfRange, "25", "0"},
        {"", true, AlarmOutcome::OutOfRange, "25", "0"},
        {"25", true, AlarmOutcome::Saved, "25", "1"},
        {"30", false, AlarmOutcome::Saved, "30", "0"},
        {" 99 ", true, AlarmOutcome::Saved, "99", "1"},
        {"0", true, AlarmOutcome::Saved, "0", "1"},
        {"12.6", true, AlarmOutcome::Saved, "13", "1"},
    };
    for (const Case& c : cases) {
        // A fresh folder per case means each call starts from the defaults of 25 and off.
        TempHome home;
        const AlarmSettings loaded = readAlarmSettings(home.context());
        ASSERT_EQ(loaded.threshold, QStringLiteral("25"));
        ASSERT_FALSE(loaded.enabled);
        EXPECT_EQ(saveAlarmSettings(home.context(), loaded, QString::fromUtf8(c.typed), c.enabled),
                  c.outcome)
            << c.typed;
        EXPECT_EQ(readSetting(home.context(), keys::AlarmThreshold),
                  QString::fromUtf8(c.storedThreshold))
            << c.typed;
        EXPECT_EQ(readSetting(home.context(), keys::AlarmEnabled),
                  QString::fromUtf8(c.storedEnabled))
            << c.typed;
    }
}
