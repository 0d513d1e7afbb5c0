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
    std::vector<SimulatedPour::Sample> samples = sim.read(10 * 48);
    std::unique_ptr<ThermalEvaluator> evaluator;

    explicit AssessedPour(std::vector<std::pair<double, double>> calibration = {})
    {
        ResolvedPour pour = sim.pour(3, RuleSetId::Gb50496);
        pour.config.calibration = std::move(calibration);
        evaluator = std::make_unique<ThermalEvaluator>(std::vector<ResolvedPour>{pour});
        for (const auto& s : samples)
            evaluator->add(3, s.seconds, s.values);
    }
};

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
    AssessedPour a({{100, 10}, {1000, 20}, {10000, 30}});
    const Sheet sheet = assessmentSheet(*a.evaluator, 0, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    EXPECT_EQ(displayText(sheet, 1, 1), QString::fromUtf8("温控评估"));
    EXPECT_EQ(displayText(sheet, 2, 1), QString::fromUtf8("浇筑分区：底板一区"));
    const StationFigures* f = a.evaluator->figures(0, 3);
    ASSERT_NE(f, nullptr);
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
    int row = caption + 2;
    for (const BreachEpisode& e : f->episodes) {
        EXPECT_EQ(displayText(sheet, row, 1), QStringLiteral("3#"));
        EXPECT_TRUE(displayText(sheet, row, 2).startsWith(ruleCaption(e.rule)));
        EXPECT_EQ(displayText(sheet, row, 3), secondsText(e.started));
        EXPECT_EQ(displayText(sheet, row, 4),
                  e.ended ? secondsText(e.lastBreach) : QString::fromUtf8("持续中"));
        EXPECT_DOUBLE_EQ(sheet.content(row, 6).number, e.limit);
        ++row;
    }
    EXPECT_FALSE(f->episodes.empty());
    EXPECT_EQ(assessmentRange(sheet).last.row, row - 1);
}

TEST(Assessment, WithoutCalibrationOrBreachesNothingIsMadeUp)
{
    SimulatedPour sim(5.0); // a small rise stays inside every limit
    ResolvedPour pour = sim.pour(3, RuleSetId::Gb50496);
    ThermalEvaluator evaluator({pour});
    for (const auto& s : sim.read(2 * 48))
        evaluator.add(3, s.seconds, s.values);
    const Sheet sheet = assessmentSheet(evaluator, 0, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    EXPECT_EQ(displayText(sheet, 6, 9), QStringLiteral("-"));
    const int caption = rowOf(sheet, QString::fromUtf8("超限记录"));
    ASSERT_GT(caption, 0);
    EXPECT_EQ(displayText(sheet, caption + 2, 1), QString::fromUtf8("无超限"));
    EXPECT_EQ(assessmentSheet(evaluator, 1, QDateTime()).lastRow(), 0); // no such pour
}

TEST(Assessment, ExportedWorkbookReadsBackTheSameCells)
{
    if (!CalcReader::available())
        GTEST_SKIP() << "LibreOffice is not installed";
    AssessedPour a;
    const Sheet sheet = assessmentSheet(*a.evaluator, 0, QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    TempHome home;
    const QString path = home.path(QStringLiteral("assessment.xlsx"));
    ASSERT_EQ(writeSheetFile(sheet, path), QString());
    keepWorkbook(path, QStringLiteral("thermal_assessment.xlsx"));
    const auto table = CalcReader::read(path);
    ASSERT_TRUE(table);
    EXPECT_EQ(cellAt(*table, 1, 1), QString::fromUtf8("温控评估"));
    EXPECT_EQ(cellAt(*table, 6, 1), QStringLiteral("3#"));
    EXPECT_NEAR(cellAt(*table, 6, 2).toDouble(), sheet.content(6, 2).number, 0.01);
    const int caption = rowOf(sheet, QString::fromUtf8("超限记录"));
    EXPECT_EQ(cellAt(*table, caption + 2, 3), displayText(sheet, caption + 2, 3));
}

} // namespace
