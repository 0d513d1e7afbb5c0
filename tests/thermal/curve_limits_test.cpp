/*
 * Checks that thermalLimitLines gives each station one limit line per saved pour covering it, with
 * a value and a caption carrying the pour's name; station 2 lists A's line before B's. Pour C has
 * no placement temperature, so its line comes from the first usable reading of its core sensor
 * after placement.
 */
#include "storage/measurement_store.h"
#include "storage/store_files.h"
#include "support/temp_home.h"
#include "thermal/curve_limits.h"
#include "thermal/pour.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveLimits, LinesOfTheStationsPours)
{
    TempHome home;
    // The store files are created first, because the pour and measurement saves below go into
    // them.
    ASSERT_TRUE(ensureStoreFiles(home.context()).ok());
    const QDateTime placed(QDate(2026, 3, 2), QTime(8, 0));
    PourConfig gb;
    gb.name = QStringLiteral("A");
    gb.placedAt = placed;
    gb.stations = {1, 2};
    gb.placementTemperature = 18.0;
    PourConfig aci;
    aci.name = QStringLiteral("B");
    aci.placedAt = placed;
    aci.stations = {2};
    aci.ruleSet = RuleSetId::Aci;
    PourConfig fromReadings;
    fromReadings.name = QStringLiteral("C");
    fromReadings.placedAt = placed;
    fromReadings.stations = {3};
    fromReadings.coreSensor = 2;
    ASSERT_TRUE(PourStore(home.context()).save({gb, aci, fromReadings}));
    // Station 3: a reading before the placement, a fault mark, then 22.5 in 2#.
    std::array<QString, 8> before, fault, first;
    before.fill(QStringLiteral("30"));
    fault.fill(QStringLiteral("201"));
    first.fill(QStringLiteral("25"));
    // Sensor 2# is index 1, matching coreSensor = 2 above; the 25 in the other slots is not read
    // for C.
    first[1] = QStringLiteral("22.5");
    ASSERT_TRUE(MeasurementStore(home.context())
                    .insert(std::vector<MeasurementRow>{
                        measurementRowAt(placed.addSecs(-600), "1003", "3", before),
                        measurementRowAt(placed.addSecs(600), "1003", "3", fault),
                        measurementRowAt(placed.addSecs(1200), "1003", "3", first),
                    }));

    struct Case {
        int station;
        std::vector<CurveLimitLine> expected;
    };
    // A: 18 + 50 = 68. C: 22.5 + 50 = 72.5, with the 30 before placement and the 201 mark passed
    // over. B's 70 is a maximum, not a rise. Station 4 is in no pour.
    const Case cases[] = {
        {1, {{68.0, QString::fromUtf8("A 温升限值 68.0℃")}}},
        {2, {{68.0, QString::fromUtf8("A 温升限值 68.0℃")}, {70.0, QString::fromUtf8("B 最高温度限值 70.0℃")}}},
        {3, {{72.5, QString::fromUtf8("C 温升限值 72.5℃")}}},
        {4, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thermalLimitLines(home.context(), c.station), c.expected) << c.station;
}

} // namespace
