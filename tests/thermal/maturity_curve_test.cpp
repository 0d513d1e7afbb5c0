#include "curves/curve_fixture.h"

#include "config/station_table.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"
#include "support/temp_home.h"
#include "thermal/maturity_curve.h"
#include "thermal/pour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr qint64 kHour = 3600;
constexpr qint64 kT0 = 1'772'000'000; // any whole hour will do: a run's own clock

// Sensor 1# at the given hours (the others blank); texts as the store keeps them.
std::vector<TimedReading> history(const std::vector<std::pair<double, const char*>>& samples)
{
    std::vector<TimedReading> readings;
    for (const auto& [hour, text] : samples) {
        std::array<std::string_view, 8> t{text, "202", "202", "202", "202", "202", "202", "202"};
        readings.push_back({kT0 + static_cast<qint64>(hour * kHour), sensorValues(t)});
    }
    return readings;
}

std::vector<std::pair<double, const char*>> every(double fromHour, double toHour, double step,
                                                  const char* text)
{
    std::vector<std::pair<double, const char*>> s;
    for (double h = fromHour; h <= toHour + 1e-9; h += step)
        s.emplace_back(h, text);
    return s;
}

template <typename... Parts>
std::vector<std::pair<double, const char*>> joined(Parts... parts)
{
    std::vector<std::pair<double, const char*>> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

struct RunShape {
    double firstHour;
    double lastHour;
    double firstValue;
    double lastValue;
};

struct CurveCase {
    const char* name;
    std::vector<std::pair<double, const char*>> samples;
    MaturityQuantity quantity;
    double shownFromHour;
    std::vector<RunShape> runs;
};

// f(30 °C) = exp(-40000/8.314 · (1/303.15 - 1/293.15)) = 1.718377.
const double kAt30 = 24 * 1.718377;

TEST(MaturityCurve, KnownAnswersBreaksAndSkippedValues)
{
    const CurveCase cases[] = {
        {"20 °C for 24 h: M = 480 °C·h", every(0, 24, 0.5, "20"),
         MaturityQuantity::TemperatureTimeFactor, 0, {{0, 24, 0, 480}}},
        {"20 °C for 24 h: te = 24 h", every(0, 24, 0.5, "20"), MaturityQuantity::EquivalentAge, 0,
         {{0, 24, 0, 24}}},
        {"30 °C for 24 h: te by the Arrhenius factor", every(0, 24, 1, "30.00"),
         MaturityQuantity::EquivalentAge, 0, {{0, 24, 0, kAt30}}},
        // 10 h, a 3 h gap, 11 h more: the gap adds nothing and breaks the line,
        // the second run goes on from the value the first ended with.
        {"3 h gap breaks the line", joined(every(0, 10, 0.5, "20"), every(13, 24, 0.5, "20")),
         MaturityQuantity::TemperatureTimeFactor, 0, {{0, 10, 0, 200}, {13, 24, 200, 420}}},
        // A gap of exactly 2 h is bridged: one line, nothing lost.
        {"2 h gap is bridged", joined(every(0, 10, 1, "20"), every(12, 24, 1, "20")),
         MaturityQuantity::TemperatureTimeFactor, 0, {{0, 24, 0, 480}}},
        // Fault marks and blanks are not temperatures: "E1" and "202" between
        // 0 h and 1.5 h are bridged; from 1.5 h to 8 h there is no
        // temperature at all, a gap.
        {"E1, 202, -- and 201 skipped",
         joined(every(0, 0, 1, "20"), every(0.5, 0.5, 1, "E1"), every(1, 1, 1, "202"),
                every(1.5, 1.5, 1, "20"), every(2, 7, 0.5, "--"), every(7.5, 7.5, 1, "201"),
                every(8, 10, 1, "20")),
         MaturityQuantity::TemperatureTimeFactor, 0, {{0, 1.5, 0, 30}, {8, 10, 30, 70}}},
        // Counted from the first reading, shown from hour 12: the first point
        // shown already holds the first 12 hours.
        {"accumulated before the first point shown", every(0, 24, 1, "20"),
         MaturityQuantity::TemperatureTimeFactor, 12, {{12, 24, 240, 480}}},
        {"below the datum adds nothing", every(0, 10, 1, "-5"),
         MaturityQuantity::TemperatureTimeFactor, 0, {{0, 10, 0, 0}}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MaturityRuns runs = maturityRuns(history(c.samples), MaturityParameters{}, c.quantity,
                                               kT0 + static_cast<qint64>(c.shownFromHour * kHour));
        ASSERT_EQ(runs[0].size(), c.runs.size());
        for (size_t i = 0; i < c.runs.size(); ++i) {
            const auto& run = runs[0][i];
            ASSERT_FALSE(run.empty());
            EXPECT_EQ(run.front().first, kT0 + static_cast<qint64>(c.runs[i].firstHour * kHour));
            EXPECT_EQ(run.back().first, kT0 + static_cast<qint64>(c.runs[i].lastHour * kHour));
            EXPECT_NEAR(run.front().second, c.runs[i].firstValue, 1e-3);
            EXPECT_NEAR(run.back().second, c.runs[i].lastValue, 1e-3);
            for (size_t j = 1; j < run.size(); ++j)
                EXPECT_GE(run[j].second, run[j - 1].second); // maturity never falls
        }
        for (size_t k = 1; k < 8; ++k)
            EXPECT_TRUE(runs[k].empty()) << "sensor " << k + 1 << " is blank";
    }
}

TEST(MaturityCurve, EverySensorHasItsOwnCurveAndDatum)
{
    std::vector<TimedReading> readings;
    for (int h = 0; h <= 24; ++h) {
        std::array<std::string_view, 8> t{"20", "30", "10", "20", "20", "20", "20", "E1"};
        readings.push_back({kT0 + h * kHour, sensorValues(t)});
    }
    MaturityParameters p;
    p.datumC = -10;
    const MaturityRuns runs = maturityRuns(readings, p, MaturityQuantity::TemperatureTimeFactor, kT0);
    const double expected[] = {720, 960, 480};
    for (size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(runs[k].size(), 1u);
        EXPECT_EQ(runs[k][0].size(), 25u);
        EXPECT_NEAR(runs[k][0].back().second, expected[k], 1e-9);
    }
    EXPECT_TRUE(runs[7].empty());
}

// The series a chart of the store gets: counted from the station's pour
// placement (or its own pour time, or else the first day drawn), its points
// in hours from the chart's first midnight.
class MaturitySeriesTest : public CurveFixture {
protected:
    // Readings of `station` at 20 °C (1#) every half hour from `from` for `hours`.
    void storeHalfHourly(int station, const QDateTime& from, int hours)
    {
        std::vector<MeasurementRow> rows;
        for (int i = 0; i <= 2 * hours; ++i)
            rows.push_back(rowAt(station, from.addSecs(1800LL * i), {"20.00"}));
        ASSERT_TRUE(MeasurementStore(home.context()).insert(rows));
    }
    CurveGeometry chart(int station, const QDate& first, int days)
    {
        CurveRequest request;
        request.station = station;
        request.endDate = first.addDays(days - 1);
        request.dayCount = days;
        request.zoom = 100;
        return curveGeometry(request);
    }
    void writeStations(const QStringList& lines)
    {
        StationTable table;
        for (const QString& line : lines)
            table.append(*StationRecord::parse(line));
        ASSERT_TRUE(table.save(home.context()));
    }
};

TEST_F(MaturitySeriesTest, CountedFromThePlacementShownFromTheFirstDayDrawn)
{
    const QDateTime placed(QDate(2026, 3, 2), QTime(8, 0));
    PourConfig pour;
    pour.name = QStringLiteral("底板一区");
    pour.placedAt = placed;
    pour.stations = {4};
    ASSERT_TRUE(PourStore(home.context()).save({pour}));
    storeHalfHourly(4, placed.addSecs(-2 * 3600), 50); // two hours before the placement too

    // The chart starts a day after the placement: 16 h of maturity are in already.
    const CurveSeries series = maturitySeries(home.context(), chart(4, QDate(2026, 3, 3), 2),
                                              MaturityQuantity::TemperatureTimeFactor);
    ASSERT_EQ(series.runs[0].size(), 1u);
    const auto& run = series.runs[0][0];
    EXPECT_DOUBLE_EQ(run.front().x(), 0.0);
    EXPECT_NEAR(run.front().y(), 16 * 20.0, 1e-9);
    // The last reading: placement - 2 h + 50 h = 3 March 08:00 + 24 h.
    EXPECT_DOUBLE_EQ(run.back().x(), 24 + 8.0);
    EXPECT_NEAR(run.back().y(), 48 * 20.0, 1e-9);
    EXPECT_EQ(series.title, QString::fromUtf8("各传感器成熟度曲线"));
    EXPECT_EQ(series.note, QString::fromUtf8("自“底板一区”浇筑时间 2026-03-02 08:00 起算，T0 = 0℃，"
                                             "E = 40 kJ/mol；读数中断超过2小时处曲线断开。"));
    for (size_t k = 1; k < 8; ++k)
        EXPECT_TRUE(series.runs[k].empty());

    // Drawn from before the placement: the curve starts at the placement.
    const CurveSeries early = maturitySeries(home.context(), chart(4, QDate(2026, 3, 1), 4),
                                             MaturityQuantity::EquivalentAge);
    ASSERT_EQ(early.runs[0].size(), 1u);
    EXPECT_DOUBLE_EQ(early.runs[0][0].front().x(), 24 + 8.0);
    EXPECT_NEAR(early.runs[0][0].front().y(), 0.0, 1e-9);
    EXPECT_NEAR(early.runs[0][0].back().y(), 48.0, 1e-9);
    EXPECT_EQ(early.title, QString::fromUtf8("各传感器等效龄期曲线"));
}

TEST_F(MaturitySeriesTest, WithoutAPourTheStationsOwnTimeOrTheFirstDayDrawn)
{
    writeStations({QStringLiteral("5;1001;1500;1500;2026-03-02 12:00;11111111;1"),
                   QStringLiteral("6;1002;1500;1500;;11111111;1")});
    const QDateTime from(QDate(2026, 3, 2), QTime(0, 0));
    storeHalfHourly(5, from, 24);
    storeHalfHourly(6, from, 24);
    struct Case {
        int station;
        double firstHour;
        double lastValue;
        const char* note;
    };
    const Case cases[] = {
        {5, 12, 12 * 20.0, "自本站浇筑时间 2026-03-02 12:00 起算"},
        {6, 0, 24 * 20.0, "未设浇筑时间，自 2026-03-02 00:00 起算"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        const CurveSeries series = maturitySeries(home.context(), chart(c.station, QDate(2026, 3, 2), 2),
                                                  MaturityQuantity::TemperatureTimeFactor);
        ASSERT_EQ(series.runs[0].size(), 1u);
        EXPECT_DOUBLE_EQ(series.runs[0][0].front().x(), c.firstHour);
        EXPECT_NEAR(series.runs[0][0].back().y(), c.lastValue, 1e-9);
        EXPECT_TRUE(series.note.startsWith(QString::fromUtf8(c.note))) << series.note.toStdString();
    }
    // A station placed after the last day drawn has nothing to show yet.
    const CurveSeries before = maturitySeries(home.context(), chart(5, QDate(2026, 3, 1), 1),
                                              MaturityQuantity::TemperatureTimeFactor);
    EXPECT_FALSE(before.hasPoints());
}

} // namespace
