/*
 * Tests the daily rate table. `dailyMeans` averages each of the eight sensors over a day's rows.
 * `dailyRates` subtracts the previous day's means from them, and `rateLine` formats one dated
 * line. `rateTable` builds the whole table from the store for one station over a span of dates,
 * header first.
 */
#include "reports/rate_table.h"
#include "reports/report_store.h"
#include "reports/report_texts.h"

#include <gtest/gtest.h>

namespace {

// Sensors without a given value get "202", which lies outside −50..150 and so never enters a mean.
MeasurementRow rowWith(const QStringList& values)
{
    MeasurementRow row;
    for (std::size_t k = 0; k < 8; ++k)
        row.t[k] = k < static_cast<std::size_t>(values.size()) ? values.at(static_cast<int>(k))
                                                               : QStringLiteral("202");
    return row;
}

// Per sensor: (20+30)/2 = 25.0. Sensor 1's 201, 202 and 200 are all out of range. For sensor 2,
// −50 is kept and −50.1 dropped, giving (−50−40)/2 = −45. For sensor 3, 150.1 is dropped and "abc"
// counts as 0, giving (150+0)/2 = 75. Sensor 4 gives (25.25+25.3)/2 = 25.275, which rounds to
// 25.3.
TEST(DailyRate, MeansTakeOnlyReadingsFromMinus50To150RoundedToTenths)
{
    const DailyMeans means = dailyMeans({rowWith({"20", "201", "-50", "150.1", "25.25"}),
                                         rowWith({"30", "202", "-50.1", "150", "25.3"}),
                                         rowWith({"202", "200", "-40", "abc"})});
    const std::optional<double> expected[8] = {25.0, std::nullopt, -45.0,        75.0,
                                               25.3, std::nullopt, std::nullopt, std::nullopt};
    for (std::size_t k = 0; k < 8; ++k) {
        ASSERT_EQ(means[k].has_value(), expected[k].has_value()) << k;
        if (expected[k]) {
            EXPECT_DOUBLE_EQ(*means[k], *expected[k]) << k;
        }
    }
}

// 22.1−20.4 = 1.7 and 27.5−30.0 = −2.5. A missing mean on either day gives "-----". Each field is
// nine characters wide, while "-120.0" widens its field to ten. The station is shown as "04".
TEST(DailyRate, RatesAreDifferencesOfTheShownMeansRightAlignedInFive)
{
    DailyMeans before;
    DailyMeans day;
    before[0] = 20.4, day[0] = 22.1;  // rise 1.7
    before[1] = 30.0, day[1] = 27.5;  // fall 2.5
    before[2] = 12.0;                 // no mean today
    day[3] = 8.0;                     // no mean yesterday
    before[4] = 130.0, day[4] = 10.0; // a fall of 120 does not fit five characters
    before[5] = 5.0, day[5] = 5.0;
    const auto rates = dailyRates(day, before);
    EXPECT_EQ(rateLine(QDate(2026, 3, 3), 4, rates).toStdString(),
              "  2026-03-03       04          1.7     -2.5    -----    -----    -120.0      0.0"
              "    -----    -----");
    // With no previous day, every rate is empty.
    const auto first = dailyRates(day, std::nullopt);
    for (const auto& r : first)
        EXPECT_FALSE(r);
}

// The 03-02 line has no rates at all, even though the start day holds readings in range. On 03-03:
// 22.1−(20+20.8)/2 = 1.7 and 27.5−30 = −2.5, but sensor 3 had only 201/202 the day before. On
// 03-04: 0.0, then none (202), then 16−15 = 1.0.
TEST(DailyRate, TableFromTheStoreStartsTheDayAfterTheStart)
{
    ReportStore db;
    db.add(4, QStringLiteral("2026-03-01 09:00:00"),
           {"100", "100", "100"}); // the start day is not listed
    db.add(4, QStringLiteral("2026-03-02 08:00:00"), {"20.0", "30", "201"});
    db.add(4, QStringLiteral("2026-03-02 20:00:00"), {"20.8", "30", "202"});
    db.add(4, QStringLiteral("2026-03-03 08:00:00"), {"22.1", "27.5", "15"});
    db.add(5, QStringLiteral("2026-03-03 08:00:00"), {"90", "90", "90"}); // another station
    db.add(4, QStringLiteral("2026-03-04 08:00:00"), {"22.1", "202", "16"});
    db.store();
    const QStringList lines = rateTable(db.home.context(), 4, QDate(2026, 3, 1), QDate(2026, 3, 4));
    const QString none = QStringLiteral("    -----");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], report_texts::rateHeader());
    EXPECT_EQ(lines[1], QStringLiteral("  2026-03-02       04    ") + none.repeated(8));
    EXPECT_EQ(lines[2],
              QStringLiteral("  2026-03-03       04          1.7     -2.5") + none.repeated(6));
    EXPECT_EQ(lines[3], QStringLiteral("  2026-03-04       04          0.0    -----      1.0") +
                            none.repeated(5));
}

// Days 03-02 through 03-21 give twenty lines after the header, all "-----" because the store is
// empty. Equal dates, or a start after the end, give only the header.
TEST(DailyRate, OpeningRangeListsTwentyDaysAndAnEmptySpanOnlyTheHeader)
{
    ReportStore db;
    const QDate today(2026, 3, 21);
    const QStringList lines = rateTable(db.home.context(), 1, today.addDays(-20), today);
    ASSERT_EQ(lines.size(), 21);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  2026-03-02")));
    EXPECT_TRUE(lines[20].startsWith(QStringLiteral("  2026-03-21")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("    -----").repeated(8)));
    EXPECT_EQ(rateTable(db.home.context(), 1, today, today),
              QStringList{report_texts::rateHeader()});
    EXPECT_EQ(rateTable(db.home.context(), 1, today, today.addDays(-3)),
              QStringList{report_texts::rateHeader()});
}

} // namespace
