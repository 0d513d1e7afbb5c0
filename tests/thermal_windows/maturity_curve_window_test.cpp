#include "curves/curve_fixture.h"

#include "common/virtual_clock.h"
#include "config/station_table.h"
#include "reports/curve_chart.h"
#include "reports/curve_surface_window.h"
#include "reports/curve_window.h"
#include "shell/screenshots.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"
#include "support/temp_home.h"
#include "thermal/maturity_curve.h"
#include "thermal/pour.h"

#include <QComboBox>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

const QColor kNavy(0, 0, 128); // sensor 1#

// Station 5 in a pour placed on 2 March 08:00; its 1# reads 20 °C every half
// hour for two days but for a 3-hour gap on the first afternoon. The curve
// window offers the maturity curves as the program does.
class MaturityCurveWindow : public CurveFixture {
protected:
    void SetUp() override
    {
        CurveFixture::SetUp();
        curveQuantities() = maturityCurveQuantities();
        stations.append(*StationRecord::parse("5;1001;1500;1500;;11111111;1"));
        PourConfig pour;
        pour.name = QStringLiteral("底板一区");
        pour.placedAt = kPlaced;
        pour.stations = {5};
        ASSERT_TRUE(PourStore(home.context()).save({pour}));
        std::vector<MeasurementRow> rows;
        for (QDateTime t = kPlaced; t <= kPlaced.addDays(2); t = t.addSecs(1800)) {
            if (t > kGapFrom && t < kGapTo)
                continue;
            rows.push_back(rowAt(5, t, {"20.00"}));
        }
        ASSERT_TRUE(MeasurementStore(home.context()).insert(rows));

        window = std::make_unique<CurveWindow>(clock, home.context(), stations, 5);
        window->resize(1200, 800);
        window->show();
        clock.advance(1000); // the first drawing: the stored range, 2..4 March
        ASSERT_NE(window->chart(), nullptr);
    }
    void TearDown() override
    {
        window.reset();
        curveQuantities().clear();
    }

    void choose(int index)
    {
        window->Combo3()->setCurrentIndex(index);
        emit window->Combo3()->activated(index);
    }
    // Whether a pixel of sensor 1#'s colour lies within two pixels of (x, y) twips.
    static bool navyNear(const QImage& image, double x, double y)
    {
        return near(image, x, y, kNavy, 2);
    }
    // The x (twips) of a time of the drawn chart.
    double xOf(const QDateTime& t) const
    {
        const CurveGeometry& g = window->chart()->geometry();
        return g.x0 + g.zoom * QDateTime(g.startDate, QTime(0, 0)).secsTo(t) / 3600.0;
    }

    const QDateTime kPlaced{QDate(2026, 3, 2), QTime(8, 0)};
    const QDateTime kGapFrom{QDate(2026, 3, 2), QTime(14, 0)};
    const QDateTime kGapTo{QDate(2026, 3, 2), QTime(17, 0)};
    VirtualClock clock{QDateTime(QDate(2026, 3, 5), QTime(8, 0, 0))};
    StationTable stations;
    std::unique_ptr<CurveWindow> window;
};

TEST_F(MaturityCurveWindow, TemperatureIsTheDefaultAndDrawnAsBefore)
{
    QComboBox* choice = window->Combo3();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->objectName(), QStringLiteral("Combo3"));
    EXPECT_EQ(choice->count(), 3);
    EXPECT_EQ(choice->itemText(0), QString::fromUtf8("温度"));
    EXPECT_EQ(choice->itemText(1), QString::fromUtf8("成熟度(℃·h)"));
    EXPECT_EQ(choice->itemText(2), QString::fromUtf8("等效龄期(h)"));
    EXPECT_EQ(choice->currentIndex(), 0);
    EXPECT_FALSE(window->chart()->series().has_value());
    EXPECT_EQ(window->Text1()->toPlainText(), QString::fromUtf8("该站点在设定的时间段内有数据存在！"));

    // The same picture as the temperature chart on its own.
    EXPECT_EQ(window->chart()->image(),
              draw(5, window->chart()->geometry().endDate, window->dayCount(), window->zoomUsed())
                  .image());
}

TEST_F(MaturityCurveWindow, MaturityAndAgeAreDrawnOnTheirOwnScaleWithTheGapAsABreak)
{
    const QImage temperatures = window->chart()->image();
    choose(1);
    const CurveChart* chart = window->chart();
    ASSERT_TRUE(chart->series().has_value());
    const QImage maturity = chart->image();
    EXPECT_NE(maturity, temperatures);
    EXPECT_TRUE(window->Text1()->toPlainText().contains(
        QString::fromUtf8("自“底板一区”浇筑时间 2026-03-02 08:00 起算")))
        << window->Text1()->toPlainText().toStdString();

    // 20 °C for 48 h less the 3 h gap: 900 °C·h at the end, on a scale up to 1000.
    const CurveGeometry& g = chart->geometry();
    auto yOf = [&](double m) { return g.zeroY() - 4000 * m / 1000; };
    EXPECT_TRUE(navyNear(maturity, xOf(kPlaced.addSecs(4 * 3600)), yOf(80)));
    EXPECT_TRUE(navyNear(maturity, xOf(kPlaced.addDays(2)), yOf(900)));
    // Nothing across the gap: its middle column holds no 1# pixel at all.
    const int gapX = static_cast<int>(xOf(kGapFrom.addSecs(5400)) / 15);
    int navyInGap = 0;
    for (int y = 0; y < maturity.height(); ++y)
        navyInGap += maturity.pixelColor(gapX, y) == kNavy ? 1 : 0;
    EXPECT_EQ(navyInGap, 0);
    // The temperature curve bridges it (the chart keeps the last value).
    EXPECT_TRUE(navyNear(temperatures, xOf(kGapFrom.addSecs(5400)), g.yOf(20)));
    keepScreenshot(window.get(), QStringLiteral("curve_maturity.png"));

    choose(2);
    ASSERT_TRUE(window->chart()->series().has_value());
    const QImage age = window->chart()->image();
    EXPECT_NE(age, maturity);
    // 45 h at 20 °C are 45 h of equivalent age, on a scale up to 50.
    EXPECT_TRUE(navyNear(age, xOf(kPlaced.addDays(2)), g.zeroY() - 4000 * 45 / 50.0));

    // Back to the temperatures: the first picture again.
    choose(0);
    EXPECT_FALSE(window->chart()->series().has_value());
    EXPECT_EQ(window->chart()->image(), temperatures);
    EXPECT_EQ(window->Text1()->toPlainText(), QString::fromUtf8("该站点在设定的时间段内有数据存在！"));
}

} // namespace
