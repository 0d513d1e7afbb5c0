/*
 * Tests the per-station extra settings kept under keys in a temporary ProgramFolder: sensor
 * corrections, sensor substitutions, the air and surface temperature sensor choices, and the
 * change log of a station save. Values travel as eight texts, one per sensor, and are stored as
 * comma lists. A write that meets a value that is not a number returns a problem text and leaves
 * the stored keys unchanged; a good write returns an empty text.
 */
#include "config/setting_keys.h"
#include "setup/setup_texts.h"
#include "setup/station_extras.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

// Builds the eight per-sensor texts from a list; QStringList::value turns missing items into empty
// strings.
EightTexts eight(const QStringList& items)
{
    EightTexts texts;
    for (int k = 0; k < 8; ++k)
        texts[std::size_t(k)] = items.value(k);
    return texts;
}

} // namespace

TEST(StationExtras, CorrectionsAreReadFromACommaListOnly)
{
    struct Case {
        const char* stored; // nullptr: no key
        QStringList shown;
    };
    const QStringList zeros(8, QStringLiteral("0"));
    // A stored list is split at commas. Fewer than eight values are padded with 0, and more than
    // eight are cut to the first eight, so 1 to 10 keeps 1 to 8.
    const Case cases[] = {
        {nullptr, zeros},
        {"1.5", zeros}, // without a comma nothing is taken
        {"1.5,-2", {"1.5", "-2", "0", "0", "0", "0", "0", "0"}},
        {"1,2,3,4,5,6,7,8,9,10", {"1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so a key written by one case never reaches the next.
        TempHome home;
        if (c.stored)
            writeSetting(home.context(), keys::adjust(QStringLiteral("0012")),
                         QString::fromUtf8(c.stored));
        const EightTexts shown = readCorrections(home.context(), QStringLiteral("0012"));
        EXPECT_EQ(QStringList(shown.begin(), shown.end()), c.shown) << (c.stored ? c.stored : "-");
    }
}

TEST(StationExtras, CorrectionsThatAreNotNumbersAreRefusedAndNothingIsWritten)
{
    TempHome home;
    const QString id = QStringLiteral("0012");
    // Blanks around each value are trimmed before storing, while a leading + or . is kept as
    // typed.
    ASSERT_TRUE(writeCorrections(home.context(), id,
                                 eight({" +0.5", "-1", "2.25 ", "0", "0", "0", "0", ".5"}))
                    .isEmpty());
    EXPECT_EQ(readSetting(home.context(), keys::adjust(id)),
              QStringLiteral("+0.5,-1,2.25,0,0,0,0,.5"));

    const struct {
        const char* text;
        int sensor;
    } bad[] = {{"abc", 3}, {"", 3}, {"1,5", 3}, {"1;5", 3}, {"--1", 3}, {"1.2.3", 3}};
    for (const auto& b : bad) {
        EightTexts values = eight({"1", "2", "3", "4", "5", "6", "7", "8"});
        // Sensors are numbered from 1, so sensor 3 is index 2.
        values[std::size_t(b.sensor - 1)] = QString::fromUtf8(b.text);
        const QString problem = writeCorrections(home.context(), id, values);
        // The problem text names the corrections field, the sensor number and the text as given.
        EXPECT_EQ(problem, setup_texts::notANumber(setup_texts::correctionsName(), b.sensor,
                                                   QString::fromUtf8(b.text)))
            << b.text;
        // What was saved before is untouched and still reads back as eight numbers.
        EXPECT_EQ(readSetting(home.context(), keys::adjust(id)),
                  QStringLiteral("+0.5,-1,2.25,0,0,0,0,.5"));
    }
}

TEST(StationExtras, SubstitutionRoundTripAndRefusal)
{
    TempHome home;
    const QString id = QStringLiteral("0012");
    // With nothing stored, the checked defaults are offset 0, source 8# for sensor 8, and no
    // substitution for sensor 3.
    Substitution before = readSubstitution(home.context(), id);
    EXPECT_EQ(before.offsets[0], QStringLiteral("0"));
    EXPECT_EQ(before.sources[7], QStringLiteral("8#"));
    EXPECT_FALSE(before.used[2]);

    Substitution s;
    s.used[2] = true;
    s.sources[2] = QStringLiteral("4#");
    s.offsets[2] = QStringLiteral(" -1.5 ");
    // Saving writes three comma lists: the used flags as 0 or 1, the sources, and the offsets with
    // blanks trimmed.
    ASSERT_TRUE(writeSubstitution(home.context(), id, s).isEmpty());
    EXPECT_EQ(readSetting(home.context(), keys::yingSheIsUsed(id)),
              QStringLiteral("0,0,1,0,0,0,0,0"));
    EXPECT_EQ(readSetting(home.context(), keys::yingSheTo(id)),
              QStringLiteral("1#,2#,4#,4#,5#,6#,7#,8#"));
    EXPECT_EQ(readSetting(home.context(), keys::yingSheVal(id)),
              QStringLiteral("0,0,-1.5,0,0,0,0,0"));
    const Substitution after = readSubstitution(home.context(), id);
    EXPECT_TRUE(after.used[2]);
    EXPECT_EQ(after.sources[2], QStringLiteral("4#"));
    EXPECT_EQ(after.offsets[2], QStringLiteral("-1.5"));

    // Only sensor 6's offset is not a number, yet the whole write is refused.
    Substitution wrong = after;
    wrong.offsets[5] = QStringLiteral("x");
    wrong.used[5] = true;
    EXPECT_FALSE(writeSubstitution(home.context(), id, wrong).isEmpty());
    // None of the three keys changed.
    EXPECT_EQ(readSetting(home.context(), keys::yingSheIsUsed(id)),
              QStringLiteral("0,0,1,0,0,0,0,0"));
    EXPECT_EQ(readSetting(home.context(), keys::yingSheVal(id)),
              QStringLiteral("0,0,-1.5,0,0,0,0,0"));
}

TEST(StationExtras, AirAndSurfaceChoices)
{
    TempHome home;
    // Unset choices read as 0 for the air station and sensor and as empty for the surface station.
    AirSurfaceChoice fresh = readAirSurface(home.context(), 3);
    EXPECT_EQ(fresh.airStation, QStringLiteral("0"));
    EXPECT_EQ(fresh.airSensor, QStringLiteral("0"));
    EXPECT_EQ(fresh.surfaceStation, QString());

    AirSurfaceChoice c{QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("3-本站"),
                       QStringLiteral("1")};
    // The air choice is stored under one key, while the surface choice is stored under keys for
    // station 3.
    writeAirSurface(home.context(), 3, c);
    EXPECT_EQ(readSetting(home.context(), keys::AirStation), QStringLiteral("2"));
    EXPECT_EQ(readSetting(home.context(), keys::surfaceStation(3)), QStringLiteral("3-本站"));
    EXPECT_EQ(readSetting(home.context(), keys::surfaceSensor(3)), QStringLiteral("1"));
    const AirSurfaceChoice back = readAirSurface(home.context(), 3);
    EXPECT_EQ(back.airSensor, QStringLiteral("8"));
    EXPECT_EQ(back.surfaceStation, QStringLiteral("3-本站"));
}

TEST(StationExtras, ChangeLogLines)
{
    StationForm form;
    form.number = QStringLiteral(" 4 ");
    form.hardwareId = QStringLiteral("0012");
    form.sensors = {true, true, false, false, true, true, true, true};
    form.enabled = true;
    const AirSurfaceChoice c{QStringLiteral("0=无"), QStringLiteral("0=无"),
                             QStringLiteral("4-本站"), QStringLiteral("2")};
    // The log begins with a marker line holding the given time, then one label and value pair per
    // setting. The number is trimmed, the eight sensor flags become 1s and 0s, each choice joins
    // station and sensor with a dash, and the corrections are trimmed and comma-joined, keeping
    // +0.00 as typed.
    const auto lines = stationChangeLog(QStringLiteral("2026-03-02 08:00:00"), form, c,
                                        eight({" 1", "+0.00", "0", "0", "0", "0", "0", "-2 "}));
    const std::vector<QStringList> expected = {
        {QStringLiteral("▼2026-03-02 08:00:00")},
        {QStringLiteral("      设置站点编号"), QStringLiteral("4")},
        {QStringLiteral("          采集器ID"), QStringLiteral("0012")},
        {QStringLiteral("        传感器启用"), QStringLiteral("11001111")},
        {QStringLiteral("          本站启用"), QStringLiteral("1")},
        {QStringLiteral("大气温度传感器指定"), QStringLiteral("0=无-0=无")},
        {QStringLiteral("砼表温度传感器指定"), QStringLiteral("4-本站-2")},
        {QStringLiteral("          数据调整"), QStringLiteral("1,+0.00,0,0,0,0,0,-2")},
    };
    EXPECT_EQ(lines, expected);
}
