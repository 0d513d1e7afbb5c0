#include "curve_fixture.h"
#include "text_recorder.h"

#include "reports/curve_pages.h"
#include "reports/curve_view.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>

namespace {

const QColor kBlue(0, 0, 255);

// A4 across, in twips.
constexpr int kPageWidth = 16838;
constexpr int kPageHeight = 11906;

class CurvePagesTest : public CurveFixture {
protected:
    // Page `page` drawn at 15 twips a pixel.
    static QImage pageImage(const CurveChart& chart, int page, int slice)
    {
        QImage image(kPageWidth / 15, kPageHeight / 15, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(1.0 / 15, 1.0 / 15);
        paintCurvePage(painter, chart, page, kPageWidth, kPageHeight, slice);
        return image;
    }
    static void keep(const QImage& image, const QString& name)
    {
        const QString folder = qEnvironmentVariable("CORVEXA_SCREENSHOTS");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            image.save(folder + '/' + name);
    }
};

TEST_F(CurvePagesTest, EachPageShowsItsSliceFittedToThePaper)
{
    const CurveChart chart = draw(1, QDate(2026, 3, 10), 10, 100); // 28200 twips
    ASSERT_EQ(chart.surfaceWidth(), 28200);
    const double chartTop = (kPageHeight - CurveGeometry::kSurfaceHeight) / 2;
    const double lineY = chartTop + 3000; // inside the scale, on no grid line
    const int hourLine = 4000 + 100 * 90; // the line of hour 90 at 13000

    const struct {
        bool half;
        int page;
        double pageX; // where the chart's x of hour 90 lands on the page
    } cases[] = {
        // Full scale: slices of 12838, hour 90 is on page 2 at 162 past the margin.
        {false, 2, 2000 + (hourLine - 12838)},
        // Half width: one slice of 29676 squeezed into 12838.
        {true, 1, 2000 + hourLine * 12838.0 / 29676},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.half ? "half width" : "full scale");
        const int slice = curve_view::sliceWidth(kPageWidth, c.half);
        const QImage page = pageImage(chart, c.page, slice);
        keep(page, QStringLiteral("curve_page_%1.png").arg(c.half ? "half" : "full"));
        EXPECT_TRUE(near(page, c.pageX, lineY, kBlue)) << c.pageX;
        // Nothing of the chart in the margins nor above and below it.
        for (int x : {1000, kPageWidth - 1000})
            EXPECT_TRUE(rowsOf(page, x, kBlue, 0, kPageHeight).empty()) << x;
        EXPECT_TRUE(rowsOf(page, 8000, kBlue, chartTop + CurveGeometry::kSurfaceHeight + 30,
                           kPageHeight)
                        .empty());
    }
}

TEST_F(CurvePagesTest, PageNumberCentredAboveTheChart)
{
    const CurveChart chart = draw(1, QDate(2026, 3, 10), 10, 100);
    TextRecorder recorder;
    QPainter painter(&recorder);
    paintCurvePage(painter, chart, 3, kPageWidth, kPageHeight, 12838);
    painter.end();
    const std::vector<TextRecorder::Text> found = recorder.find(QStringLiteral("第 3 页"));
    ASSERT_EQ(found.size(), 1u);
    const QFontMetricsF metrics(CurveChart::surfaceFont());
    EXPECT_NEAR(found[0].at.x(), (kPageWidth - metrics.horizontalAdvance("第xx页")) / 2, 0.01);
    EXPECT_NEAR(found[0].at.y(), 4000 + metrics.ascent(), 0.01);
}

} // namespace
