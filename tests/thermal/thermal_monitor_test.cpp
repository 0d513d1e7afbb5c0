/*
 * Exercises the thermal monitor against a real store in a temporary home. The fixture creates the
 * store files, saves one pour watching station 2 with core sensor 1# and surface sensor 8#, and
 * maps station 2 to map slot 3. Readings reach the monitor either through onStored, which may log,
 * or from the store through reload, which does not. Each test then reads back the traffic log file
 * and the model's tags. PourStore is also checked for round trips, station-list parsing and the
 * sensor defaults it takes from the site settings.
 */
#include "acquisition/main_screen_model.h"
#include "common/traffic_log.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"
#include "support/temp_home.h"
#include "thermal/pour.h"
#include "thermal/thermal_monitor.h"

#include <gtest/gtest.h>

namespace {

QStringList logLines(const TempHome& home)
{
    // Empty pieces are skipped, so a trailing CRLF adds no line.
    return QString::fromUtf8(home.readFile("log/HID_.log")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

int countContaining(const QStringList& lines, const QString& text)
{
    int n = 0;
    // The bool adds 0 or 1, so a line counts once however often the text occurs in it.
    for (const QString& l : lines)
        n += l.contains(text);
    return n;
}

struct MonitorFixture : ::testing::Test {
    TempHome home;
    MainScreenModel model;
    std::unique_ptr<ThermalMonitor> monitor;
    // Equal to the pour's placedAt, so the minutes passed to row() count from placement.
    QDateTime t0{QDate(2026, 3, 2), QTime(8, 0)};

    void SetUp() override
    {
        ASSERT_TRUE(ensureStoreFiles(home.context()).ok());
        PourConfig pour;
        pour.name = QString::fromUtf8("底板一区");
        pour.placedAt = t0;
        pour.stations = {2};
        pour.coreSensor = 1;
        pour.surfaceSensor = 8;
        ASSERT_TRUE(PourStore(home.context()).save({pour}));
        // The model needs slot 3 before the monitor starts writing to it; the lambda sends every
        // other station to slot 0.
        model.resetStations(3);
        // Station 2 sits in slot 3.
        monitor = std::make_unique<ThermalMonitor>(
            home.context(), model, [](int station) { return station == 2 ? 3 : 0; },
            [this](const QStringList& items) { WriteTrafficLog(home.context(), items); });
    }

    MeasurementRow row(int minutes, const QString& core, const QString& surface)
    {
        std::array<QString, 8> t;
        // Only t[0] (1#, core) and t[7] (8#, surface) matter to the pour; the rest hold a filler
        // value.
        t.fill(QStringLiteral("202"));
        t[0] = core;
        t[7] = surface;
        return measurementRowAt(t0.addSecs(minutes * 60), QStringLiteral("1001"), QStringLiteral("2"), t);
    }
};

TEST_F(MonitorFixture, BreachIsLoggedOncePerEpisodeAndShownBesideTheDifferenceAlarm)
{
    ASSERT_TRUE(monitor->reload());
    model.setPopupTag(3, QStringLiteral("temperature-difference alarm"));
    // Against a 30 °C surface the differences are 20, 26, 27, 28, 22, 23, 30 with a 25 °C limit.
    // Indices 1-3 form one episode, logged at 08:30 with 26.0; index 4 ends it; index 6 starts a
    // second episode, whose 30.0 is the shown tag.
    const QString core[] = {"50", "56", "57", "58", "52", "53", "60"};
    for (int i = 0; i < 7; ++i)
        monitor->onStored(row(30 * i, core[i], QStringLiteral("30")));

    const QStringList lines = logLines(home);
    // Two episodes (readings 2-4 and 7), one end between them; no step of a
    // sensor is large enough to be a jump.
    EXPECT_EQ(countContaining(lines, QString::fromUtf8("温控超限")), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(countContaining(lines, QString::fromUtf8("温控恢复")), 1);
    EXPECT_EQ(lines.first(), QString::fromUtf8(
        "▼2026-03-02 08:30:00，温控超限，底板一区，2#站点，里表温差，26.0℃，限值25.0℃"));
    // The difference alarm keeps its own text; the breach is shown beside it.
    EXPECT_EQ(model.station(3).popupTag, QStringLiteral("temperature-difference alarm"));
    EXPECT_EQ(model.station(3).thermalTag, QString::fromUtf8("里表温差 30.0℃ > 25.0℃"));
    EXPECT_EQ(model.alarmTexts(3), QString::fromUtf8("temperature-difference alarm\r\n里表温差 30.0℃ > 25.0℃"));
    // Slot 1 holds no station of the pour, so its tag stays empty.
    EXPECT_TRUE(model.station(1).thermalTag.isEmpty());
}

TEST_F(MonitorFixture, ReloadRecomputesTheHistoryWithoutLoggingItAgain)
{
    MeasurementStore store(home.context());
    // The second stored reading (60 - 30 = 30 > 25) leaves an episode open once reload replays the
    // history.
    ASSERT_TRUE(store.insert(std::vector<MeasurementRow>{row(0, "50", "30"), row(30, "60", "30")}));
    ASSERT_TRUE(monitor->reload());
    EXPECT_TRUE(logLines(home).isEmpty());
    EXPECT_EQ(model.station(3).thermalTag, QString::fromUtf8("里表温差 30.0℃ > 25.0℃"));
    // The episode found in the history goes on: the next breaching reading logs nothing.
    monitor->onStored(row(60, "61", "30"));
    EXPECT_TRUE(logLines(home).isEmpty());
    // 52 - 30 = 22 is within the limit, so the episode opened from the history ends and its end is
    // logged.
    monitor->onStored(row(90, "52", "30"));
    EXPECT_EQ(countContaining(logLines(home), QString::fromUtf8("温控恢复")), 1);
    EXPECT_TRUE(model.station(3).thermalTag.isEmpty());
}

TEST(PourStore, RoundTripAndOldFilesWithoutTheTable)
{
    TempHome home;
    ASSERT_TRUE(ensureStoreFiles(home.context()).ok());
    PourStore store(home.context());
    // The store files exist but hold no pours yet.
    EXPECT_TRUE(store.load().empty()); // a settings store of an older installation

    PourConfig a;
    a.name = QString::fromUtf8("侧墙");
    a.placedAt = QDateTime(QDate(2026, 3, 1), QTime(14, 30));
    a.stations = {1, 4, 9};
    a.coreSensor = 2;
    a.surfaceSensor = 0;
    a.air = {12, 3};
    a.placementTemperature = 18.5;
    a.ruleSet = RuleSetId::Custom;
    a.customLimits[ThermalRule::CoreSurface] = 22.0;
    a.customLimits[ThermalRule::Cooling] = 1.5;
    a.datumC = -10.0;
    a.activationKJPerMol = 33.5;
    a.calibration = {{500, 8.5}, {2000, 21.0}};
    PourConfig b;
    b.name = QStringLiteral("B");
    b.ruleSet = RuleSetId::Aci;
    ASSERT_TRUE(store.save({a, b}));
    const auto loaded = store.load();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], a);
    EXPECT_EQ(loaded[1], b);
    // A pour on a named rule set takes its limits from that set's table; a custom pour takes its
    // own customLimits.
    EXPECT_EQ(loaded[1].limits(), ruleSet(RuleSetId::Aci).limits);
    EXPECT_EQ(loaded[0].limits(), a.customLimits);

    // Saving replaces the whole list rather than appending to it.
    ASSERT_TRUE(store.save({b}));
    EXPECT_EQ(store.load().size(), 1u);
}

TEST(PourStore, StationListsAndDefaultsFromTheSite)
{
    struct Case {
        const char* text;
        std::optional<std::vector<int>> expected;
    };
    const Case cases[] = {
        {"1,2,5", std::vector<int>{1, 2, 5}},
        {" 3 ，4, 3", std::vector<int>{3, 4}},
        {"", std::vector<int>{}},
        {"1,x", std::nullopt},
        {"0", std::nullopt},
        {"256", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseStationList(QString::fromUtf8(c.text)), c.expected) << c.text;

    TempHome home;
    // [GAS] A/B give the air sensor {6, 8}; section [2] C/D give station 2's surface {5, 7}. The
    // core defaults to sensor 1# of the station itself.
    home.writeFile("add_setting.ini", QByteArray("[GAS]\r\nA=6\r\nB=8\r\n[2]\r\nC=5\r\nD=7\r\n"));
    PourConfig p;
    p.stations = {2, 3};
    const auto resolved = resolvePours(home.context(), {p});
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(resolved[0].air, (SensorRef{6, 8}));
    EXPECT_EQ(resolved[0].stations[0].core, (SensorRef{2, 1}));
    EXPECT_EQ(resolved[0].stations[0].surface, (SensorRef{5, 7}));
    EXPECT_FALSE(resolved[0].stations[1].surface.isSet()); // station 3 has no surface setting
    EXPECT_EQ(newPourDefaults(home.context(), {2}).air, (SensorRef{6, 8}));
}

} // namespace

namespace {

TEST_F(MonitorFixture, StationsLoadedAnewShowTheirBreachesAgain)
{
    ASSERT_TRUE(monitor->reload());
    monitor->onStored(row(0, "60", "30"));
    ASSERT_FALSE(model.station(3).thermalTag.isEmpty());
    model.resetStations(3); // the map is rebuilt: every view starts empty
    EXPECT_TRUE(model.station(3).thermalTag.isEmpty());
    // Rebuilds the tags from the monitor's kept state without any new reading.
    monitor->showAll();
    EXPECT_EQ(model.station(3).thermalTag, QString::fromUtf8("里表温差 30.0℃ > 25.0℃"));
}

} // namespace
