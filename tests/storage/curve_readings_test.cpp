/*
 * Tests for reading temperature curves from the measurement store. wholeNumber and
 * isUsableTemperature decide which channel texts count as temperatures. visitCurveReadings calls
 * back once for each reading of one station between two dates, and reports failure through its
 * return value and an optional error text. usableReadingSpan finds the first and last reading of a
 * station that has at least one usable temperature. The fixture's store inserts rows directly, so
 * each test controls station texts, timestamps and channel values.
 */
#include "storage/curve_readings.h"

#include "store_fixture.h"

#include <QFile>

namespace {

class CurveReadingsTest : public StoreFixture {
protected:
    // Returns "myId:first temperature" for each reading visited, and fails the test if the visit
    // reports an error.
    QStringList visited(int station, QDate from, QDate to)
    {
        QStringList ids;
        EXPECT_TRUE(visitCurveReadings(
            home.context(), station, from, to,
            [&](const CurveReading& r) {
                ids << QString::fromStdString(std::string(r.myId) + ':' + std::string(r.t[0]));
            }));
        ids.sort(); // the store gives them in no particular order
        return ids;
    }
};

TEST(CurveNumbers, OnlyWholeDecimalNumbersAreTemperatures)
{
    // Each case gives the parsed value and the usability: surrounding spaces, a sign, a leading
    // dot and an exponent parse; trailing letters, inner spaces, two signs, inf, nan and
    // full-width digits don't. Values above 200 are unusable even when they parse, so 200 is
    // usable and 200.4 is not.
    const struct {
        const char* text;
        std::optional<double> number;
        bool usable;
    } cases[] = {
        {"23.5", 23.5, true},     {" -5 ", -5.0, true},     {"200", 200.0, true},
        {"200.4", 200.4, false},  {"201", 201.0, false},    {"202", 202.0, false},
        {"E1", std::nullopt, false}, {"---", std::nullopt, false}, {"------", std::nullopt, false},
        {"", std::nullopt, false},   {"12abc", std::nullopt, false}, {"inf", std::nullopt, false},
        {"nan", std::nullopt, false}, {".5", 0.5, true},      {"1e1", 10.0, true},
        {"+7", 7.0, true},         {"--5", std::nullopt, false}, {"2 0", std::nullopt, false},
        {"１２", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wholeNumber(c.text), c.number);
        EXPECT_EQ(isUsableTemperature(c.text), c.usable);
    }
}

TEST_F(CurveReadingsTest, OneStationWithinTheDates)
{
    // Station texts compare as numbers, so "007" and "7 " are station 7 and "17" is not; both
    // dates are whole days, from midnight of the first day to 23:59:59 of the last.
    ASSERT_TRUE(store.insert({
        row("20260302080000", "7", {"3"}),
        row("20260301235959", "007", {"2"}), // the same station written with zeros
        row("20260228120000", "7", {"1"}),   // the day before the range
        row("20260301000000", "7", {"1b"}),
        row("20260303000000", "7", {"4"}),   // the day after
        row("20260302090000", "17", {"x"}),  // another station
        row("20260302100000", "7 ", {"5"}),
    }));
    EXPECT_EQ(visited(7, QDate(2026, 3, 1), QDate(2026, 3, 2)),
              (QStringList{"20260301000000:1b", "20260301235959:2", "20260302080000:3",
                           "20260302100000:5"}));
    // A station without readings gives an empty list, and the visit still succeeds.
    EXPECT_TRUE(visited(8, QDate(2026, 3, 1), QDate(2026, 3, 2)).isEmpty());
}

TEST_F(CurveReadingsTest, AStoreThatCannotBeReadIsReported)
{
    QFile::remove(home.context().measurementStoreFile());
    QString error;
    int rows = 0;
    // With the store file gone, the visit returns false, fills the error and never calls back.
    EXPECT_FALSE(visitCurveReadings(home.context(), 1, QDate(2026, 3, 1), QDate(2026, 3, 2),
                                    [&](const CurveReading&) { ++rows; }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(usableReadingSpan(home.context(), 1).has_value());
}

TEST_F(CurveReadingsTest, TheSpanSkipsReadingsWithoutAUsableTemperature)
{
    // Eight channels, none usable: values over 200, text codes and an empty value.
    const char* none[] = {"201", "202", "E1", "---", "", "250", "202", "202"};
    auto unusable = [&](const char* myId) {
        MeasurementRow r = row(QString::fromUtf8(myId), "3");
        for (size_t i = 0; i < 8; ++i)
            r.t[i] = QString::fromUtf8(none[i]);
        return r;
    };
    // The span starts at the first reading with at least one usable channel and ends at the last
    // such reading. A single 19.5, or a 0 among 201s, is enough, and the unusable readings before
    // and after are skipped.
    ASSERT_TRUE(store.insert({
        unusable("20260110080000"),
        row("20260112080000", "3", {"202", "202", "19.5", "202", "202", "202", "202", "202"}),
        row("20260115080000", "3"),
        row("20260120080000", "3", {"201", "201", "201", "201", "201", "201", "201", "0"}),
        unusable("20260125080000"),
        row("20260301080000", "4"), // another station
    }));
    const std::optional<UsableSpan> span = usableReadingSpan(home.context(), 3);
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(span->firstMyId, QStringLiteral("20260112080000"));
    EXPECT_EQ(span->lastMyId, QStringLiteral("20260120080000"));

    ASSERT_TRUE(store.deleteStation(3));
    ASSERT_TRUE(store.insert({unusable("20260201080000")}));
    // When every reading of the station is unusable, there is no span at all.
    EXPECT_FALSE(usableReadingSpan(home.context(), 3).has_value());
}

TEST_F(CurveReadingsTest, TheSpanOrdersReadingsOfOneDayByTime)
{
    // Stored out of order: the first is the earliest reading of the first day,
    // the last the latest of the last day.
    ASSERT_TRUE(store.insert({
        row("20260105230000", "2"),
        row("20260105010000", "2"),
        row("20260107000500", "2"),
        row("20260107220000", "2"),
        row("20260106120000", "2"),
    }));
    // The order comes from the full timestamp, not from the order of insertion.
    const std::optional<UsableSpan> span = usableReadingSpan(home.context(), 2);
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(span->firstMyId, QStringLiteral("20260105010000"));
    EXPECT_EQ(span->lastMyId, QStringLiteral("20260107220000"));
}

} // namespace
