/*
 * Checks the thermal assessment sheet built from a ThermalEvaluator that is fed simulated readings
 * of one pour at station 3. AssessedPour builds an evaluator over 480 readings, with optional
 * calibration pairs. FaultyPour builds one whose readings include a stuck sensor and a jumping
 * one, and it also feeds a station outside the pour. Tests find each section of the sheet by its
 * text in column 1 using rowOf, then compare cells with the evaluator's figures, breach episodes
 * and suspect sensors. Two tests write the sheet as a workbook, read it back through CalcReader,
 * and skip when CalcReader is not available.
 */
#include "reports/calc_reader.h"
#include "reports/sheet_formula.h"
#include "reports/sheet_xlsx_file.h"
#include "support/temp_home.h"
#include "thermal/thermal_assessment.h"
#include "thermal_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct AssessedPour {
    SimulatedPour sim{60.0};
    // samples is declared after sim, so sim already exists when the 480 readings are taken. The
    // constructor then feeds them to the evaluator in order.
    std::vector<SimulatedPour::Sample> samples = sim.read(10 * 48);
    std::unique_ptr<ThermalEvaluator> evaluator;

    explicit AssessedPour(std::vector<std::pair<double, double>> calibration = {})
    {
        // The calibration goes into the pour before the evaluator is built, because the vector
        // passed to the evaluator holds a copy of the pour.
        ResolvedPour pour = sim.pour(3, RuleSetId::Gb50496);
        pour.config.calibration = std::move(calibration);
        evaluator = std::make_unique<ThermalEvaluator>(std::vector<ResolvedPour>{pour});
        for (const auto& s : samples)
            evaluator->add(3, s.seconds, s.values);
    }
};

// Scans column 1 from row 1 to lastRow() for an exact match and returns 0 when there is none.
// Callers therefore assert a positive row before using it.
int rowOf(const Sheet& sheet, const QString& text)
{
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        if (displayText(sheet, r, 1) == text)
            return r;
    }
    return 0;
}

TEST(Assessment, SheetHoldsTheFiguresOfEveryStationAndEveryBreach)
{
    // With calibration pairs column 9 holds an estimated strength. Without them it shows "-", as
    // the last plain test checks.
    AssessedPour a({{100, 10}, {1000, 20}, {10000, 30}});
    const Sheet sheet = assessmentSheet(*a.evaluator, 0, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    EXPECT_EQ(displayText(sheet, 1, 1), QString::fromUtf8("温控评估"));
    EXPECT_EQ(displayText(sheet, 2, 1), QString::fromUtf8("浇筑分区：底板一区"));
    // Pour index 0, station 3.
    const StationFigures* f = a.evaluator->figures(0, 3);
    ASSERT_NE(f, nullptr);
    // Row 6 is the first station row. Its columns hold the peak, its time, the largest
    // core-surface difference, the largest cooling, air, the maturity factor, the equivalent age
    // and the strength.
    ASSERT_EQ(displayText(sheet, 6, 1), QStringLiteral("3#"));
    EXPECT_NEAR(sheet.content(6, 2).number, *f->peak, 0.005);
    EXPECT_EQ(displayText(sheet, 6, 3), secondsText(f->peakAt));
    EXPECT_NEAR(sheet.content(6, 4).number, *f->maxCoreSurface, 0.005);
    EXPECT_NEAR(sheet.content(6, 5).number, *f->maxCooling, 0.005);
    EXPECT_EQ(displayText(sheet, 6, 6), QStringLiteral("-")); // no air sensor
    const double m = f->coreMaturity.temperatureTimeFactor();
    EXPECT_NEAR(sheet.content(6, 7).number, m, 0.005);
    EXPECT_NEAR(sheet.content(6, 8).number, f->coreMaturity.equivalentAgeHours(), 0.005);
    // Estimated strength from S = -10 + 10·log10(M).
    EXPECT_NEAR(sheet.content(6, 9).number, -10 + 10 * std::log10(m), 0.005);

    // One row per breach episode, after the heading of the breach table.
    const int caption = rowOf(sheet, QString::fromUtf8("超限记录"));
    ASSERT_GT(caption, 6);
    // The caption is followed by a heading row, then one row per episode in the order of
    // f->episodes.
    int row = caption + 2;
    for (const BreachEpisode& e : f->episodes) {
        EXPECT_EQ(displayText(sheet, row, 1), QStringLiteral("3#"));
        EXPECT_TRUE(displayText(sheet, row, 2).startsWith(ruleCaption(e.rule)));
        EXPECT_EQ(displayText(sheet, row, 3), secondsText(e.started));
        // An episode not yet ended shows a fixed text instead of an end time.
        EXPECT_EQ(displayText(sheet, row, 4),
                  e.ended ? secondsText(e.lastBreach) : QString::fromUtf8("持续中"));
        EXPECT_DOUBLE_EQ(sheet.content(row, 6).number, e.limit);
        ++row;
    }
    EXPECT_FALSE(f->episodes.empty());
    // The healthy sensors' table follows, and the printed range takes it in.
    EXPECT_EQ(displayText(sheet, row + 1, 1), QString::fromUtf8("传感器异常记录"));
    // One blank row follows the breach table, then the caption and its heading. With no suspect
    // sensor, a single line takes the place of the rows, and the printed range ends there.
    EXPECT_EQ(displayText(sheet, row + 3, 1), QString::fromUtf8("无传感器异常"));
    EXPECT_EQ(assessmentRange(sheet).last.row, row + 3);
}

// Station 3 of the pour with a stuck 3# (a fixed value from reading 10 to 39)
// and a 5# that jumps at reading 70 and again at 90, still jumping at the last
// reading; station 4, outside the pour, has a stuck sensor that is not listed.
// The pour may be placed `placedLater` readings after the first one.
struct FaultyPour {
    SimulatedPour sim{5.0};
    std::vector<SimulatedPour::Sample> samples;
    std::unique_ptr<ThermalEvaluator> evaluator;

    explicit FaultyPour(int placedLater = 0)
    {
        SimCollector reference(sim.config, sim.placedMs, 7);
        // at(i) is the reference collector's value for index 4 at reading i, that is i * 1800 s
        // after placement. At readings 70 and 90, 5# is fixed 15 above this value.
        auto at = [&](int i) { return reference.temperature(4, sim.placedMs + i * 1800 * 1000LL); };
        samples = sim.read(91, [&](CollectorConfig& c, int i) {
            // Index 2 shows as 3# and index 4 as 5#. The value is fixed at 25.0 for readings 10 to
            // 39, 30 readings in all.
            c.fixedC[2] = i >= 10 && i < 40 ? std::optional<double>(25.0) : std::nullopt;
            c.fixedC[4] = i == 70 || i == 90 ? std::optional<double>(at(i) + 15) : std::nullopt;
        });
        ResolvedPour pour = sim.pour(3, RuleSetId::Gb50496);
        // Each reading is 1800 s apart, so placedLater = 50 moves placement by 90000 s.
        pour.config.placedAt = pour.config.placedAt.addSecs(placedLater * 1800LL);
        evaluator = std::make_unique<ThermalEvaluator>(std::vector<ResolvedPour>{pour});
        for (const auto& s : samples) {
            evaluator->add(3, s.seconds, s.values);
            // Station 4 gets the same samples, so its sensors are watched, but it is not the
            // pour's station.
            evaluator->add(4, s.seconds, s.values);
        }
    }
    QString timeOf(int reading) const { return secondsText(samples[reading].seconds); }
};

TEST(Assessment, StuckAndJumpingSensorsAreListedWithTheirTimeRanges)
{
    FaultyPour a;
    const Sheet sheet = assessmentSheet(*a.evaluator, 0, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    const int caption = rowOf(sheet, QString::fromUtf8("传感器异常记录"));
    ASSERT_GT(caption, 0);
    const QStringList heading{"站点", "传感器", "开始", "结束", "异常类型"};
    for (int c = 0; c < heading.size(); ++c)
        EXPECT_EQ(displayText(sheet, caption + 1, c + 1), heading[c]);
    const struct {
        const char* sensor;
        const char* kind;
        QString from, to;
    } expected[] = {
        // Unchanged since reading 10, flagged 6 h later, cleared at reading 40.
        {"3#", "传感器疑似卡死", a.timeOf(10), a.timeOf(39)},
        // The spike and the step back are both jumps.
        {"5#", "传感器读数跳变", a.timeOf(70), a.timeOf(71)},
        {"5#", "传感器读数跳变", a.timeOf(90), QString::fromUtf8("持续中")},
    };
    int row = caption + 2;
    for (const auto& e : expected) {
        SCOPED_TRACE(row);
        EXPECT_EQ(displayText(sheet, row, 1), QStringLiteral("3#"));
        EXPECT_EQ(displayText(sheet, row, 2), QString::fromUtf8(e.sensor));
        EXPECT_EQ(displayText(sheet, row, 3), e.from);
        EXPECT_EQ(displayText(sheet, row, 4), e.to);
        EXPECT_EQ(displayText(sheet, row, 5), QString::fromUtf8(e.kind));
        ++row;
    }
    // The range ends at the last 5# row, so station 4's three suspects never reach the sheet.
    EXPECT_EQ(assessmentRange(sheet).last.row, row - 1); // nothing of station 4
    EXPECT_EQ(a.evaluator->suspects(4).size(), 3u);      // though it was watched too

    // Placed at reading 50: the stuck sensor was over before, the jumps count.
    FaultyPour later(50);
    const Sheet laterSheet =
        assessmentSheet(*later.evaluator, 0, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    const int laterCaption = rowOf(laterSheet, QString::fromUtf8("传感器异常记录"));
    ASSERT_GT(laterCaption, 0);
    // The stuck run ended at reading 39, before placement at 50, so it drops out. The table keeps
    // only the two jump rows.
    EXPECT_EQ(displayText(laterSheet, laterCaption + 2, 3), a.timeOf(70));
    EXPECT_EQ(displayText(laterSheet, laterCaption + 3, 3), a.timeOf(90));
    EXPECT_EQ(assessmentRange(laterSheet).last.row, laterCaption + 3);
}

TEST(Assessment, WithoutCalibrationOrBreachesNothingIsMadeUp)
{
    SimulatedPour sim(5.0); // a small rise stays inside every limit
    ResolvedPour pour = sim.pour(3, RuleSetId::Gb50496);
    ThermalEvaluator evaluator({pour});
    for (const auto& s : sim.read(2 * 48))
        evaluator.add(3, s.seconds, s.values);
    const Sheet sheet = assessmentSheet(evaluator, 0, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    // Without calibration pairs the strength column shows "-".
    EXPECT_EQ(displayText(sheet, 6, 9), QStringLiteral("-"));
    const int caption = rowOf(sheet, QString::fromUtf8("超限记录"));
    ASSERT_GT(caption, 0);
    EXPECT_EQ(displayText(sheet, caption + 2, 1), QString::fromUtf8("无超限"));
    // There is no pour at index 1, so the sheet is empty and lastRow() is 0.
    EXPECT_EQ(assessmentSheet(evaluator, 1, QDateTime()).lastRow(), 0); // no such pour
}

// The sheet written as a workbook and read back by the spreadsheet program
// (kept as `name` for looking at); nothing when it could not be.
std::optional<std::vector<QStringList>> readBack(const Sheet& sheet, const QString& name)
{
    TempHome home;
    const QString path = home.path(QStringLiteral("assessment.xlsx"));
    const QString error = writeSheetFile(sheet, path);
    // A failed write is recorded here, and the nullopt return makes the caller's ASSERT_TRUE stop
    // the test.
    EXPECT_EQ(error, QString());
    if (!error.isEmpty())
        return std::nullopt;
    keepWorkbook(path, name);
    return CalcReader::read(path);
}

TEST(Assessment, ExportedWorkbookReadsBackTheSameCells)
{
    if (!CalcReader::available())
        GTEST_SKIP() << "LibreOffice is not installed";
    AssessedPour a;
    const Sheet sheet = assessmentSheet(*a.evaluator, 0, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    const auto table = readBack(sheet, QStringLiteral("thermal_assessment.xlsx"));
    ASSERT_TRUE(table);
    EXPECT_EQ(cellAt(*table, 1, 1), QString::fromUtf8("温控评估"));
    EXPECT_EQ(cellAt(*table, 6, 1), QStringLiteral("3#"));
    EXPECT_NEAR(cellAt(*table, 6, 2).toDouble(), sheet.content(6, 2).number, 0.01);
    const int caption = rowOf(sheet, QString::fromUtf8("超限记录"));
    // The sheet's own row numbers are used on the table, so workbook rows must line up one for one
    // with sheet rows.
    EXPECT_EQ(cellAt(*table, caption + 2, 3), displayText(sheet, caption + 2, 3));
}

TEST(Assessment, ExportedWorkbookListsTheSuspectSensors)
{
    if (!CalcReader::available())
        GTEST_SKIP() << "LibreOffice is not installed";
    FaultyPour a;
    const Sheet sheet = assessmentSheet(*a.evaluator, 0, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    const auto table = readBack(sheet, QStringLiteral("thermal_assessment_suspects.xlsx"));
    ASSERT_TRUE(table);
    const int caption = rowOf(sheet, QString::fromUtf8("传感器异常记录"));
    ASSERT_GT(caption, 0);
    EXPECT_EQ(cellAt(*table, caption, 1), QString::fromUtf8("传感器异常记录"));
    // The heading and the three suspect rows, five columns each, must read back as the sheet shows
    // them.
    for (int row = caption + 1; row <= caption + 4; ++row)
        for (int column = 1; column <= 5; ++column)
            EXPECT_EQ(cellAt(*table, row, column), displayText(sheet, row, column))
                << row << "," << column;
    EXPECT_EQ(cellAt(*table, caption + 2, 5), QString::fromUtf8("传感器疑似卡死"));
    EXPECT_EQ(cellAt(*table, caption + 4, 4), QString::fromUtf8("持续中"));
}

} // namespace
