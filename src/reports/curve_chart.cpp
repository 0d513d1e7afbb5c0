/*
 * Builds one chart. Geometry comes from the request, and a CurveCells table is filled from the
 * store (load) or from given readings (fromReadings). finish() then sets the result text and
 * publishes x positions into the shared CurveMarks. setSeries attaches plotted series, and paint
 * or image draw through CurvePainter. The marks, the limit source and the quantity list are
 * function statics shared by every caller.
 */
#include "reports/curve_chart.h"

#include "common/app_context.h"
#include "reports/curve_painter.h"
#include "reports/curve_texts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

CurveMarks& curveMarks()
{
    static CurveMarks marks;
    return marks;
}

CurveLimitSource& curveLimitSource()
{
    static CurveLimitSource source;
    return source;
}

std::vector<CurveQuantity>& curveQuantities()
{
    static std::vector<CurveQuantity> quantities;
    return quantities;
}

double CurveSeries::maximum(const CurveGeometry& shown) const
{
    // The top starts at 0, so only positive values raise it. Hidden sensors are skipped.
    double top = 0;
    for (int k = 1; k <= 8; ++k) {
        if (!shown.sensorShown(k))
            continue;
        for (const auto& run : runs[static_cast<size_t>(k - 1)])
            for (const QPointF& p : run)
                top = std::max(top, p.y());
    }
    return top;
}

bool CurveSeries::hasPoints() const
{
    return std::any_of(runs.begin(), runs.end(), [](const auto& sensor) {
        return std::any_of(sensor.begin(), sensor.end(),
                           [](const auto& run) { return !run.empty(); });
    });
}

double seriesScaleTop(double maximum)
{
    // The negated test also catches NaN, because any comparison with NaN is false.
    if (!(maximum > 10))
        return 10;
    const double power = std::pow(10.0, std::floor(std::log10(maximum)));
    // Picks the first of 1, 2, 2.5, 5 and 10 times the decade that reaches the maximum: 37 gives
    // 50, and 250 gives 250. The 1e-12 slack keeps a maximum that rounding put a hair above a step
    // on that step.
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * power >= maximum * (1 - 1e-12))
            return step * power;
    return 10 * power;
}

// cells_ is sized from geometry_, so geometry_ must be constructed first.
CurveChart::CurveChart(CurveRequest& request)
    : geometry_(curveGeometry(request)), cells_(geometry_)
{
}

CurveChart CurveChart::load(const AppContext& context, CurveRequest& request, CurveMarks& marks)
{
    CurveChart chart(request);
    // When the end is before the start, the store is never read and nothing is drawn.
    if (!chart.drawable()) {
        chart.result_ = curve_texts::endBeforeStart();
        return chart;
    }
    QString error;
    const bool read = visitCurveReadings(
        context, chart.geometry_.station, chart.geometry_.startDate, chart.geometry_.endDate,
        [&chart](const CurveReading& reading) { chart.cells_.take(reading); }, &error);
    if (!read) {
        // A store that cannot be read is not a period without readings.
        chart.result_ = curve_texts::storeUnreadable() + error;
        return chart;
    }
    chart.finish(marks);
    // Limits are fetched only when a source is installed. fromReadings never fetches them.
    if (curveLimitSource())
        chart.limits_ = curveLimitSource()(context, chart.geometry_.station);
    return chart;
}

CurveChart CurveChart::fromReadings(CurveRequest& request,
                                    const std::vector<CurveReading>& readings, CurveMarks& marks)
{
    CurveChart chart(request);
    if (!chart.drawable()) {
        chart.result_ = curve_texts::endBeforeStart();
        return chart;
    }
    for (const CurveReading& reading : readings)
        chart.cells_.take(reading);
    chart.finish(marks);
    return chart;
}

void CurveChart::setSeries(CurveSeries series)
{
    // The note follows the result text already set by load or fromReadings, on a new line.
    if (!series.note.isEmpty())
        result_ += QLatin1Char('\n') + series.note;
    series_ = std::move(series);
}

void CurveChart::finish(CurveMarks& marks)
{
    // With no readings, marks keeps its previous positions.
    if (!cells_.hasReadings()) {
        result_ = curve_texts::noData();
        return;
    }
    result_ = curve_texts::hasData();
    lastReadingX_ = geometry_.cellX(cells_.lastCell());
    marks.lastReadingX = lastReadingX_;
    marks.chartEndX = geometry_.cellX(geometry_.cellCount());
}

void CurveChart::paint(QPainter& painter, double fromX, double toX) const
{
    if (!drawable())
        return;
    CurvePainter(painter, geometry_, fromX, toX).paint(*this);
}

QImage CurveChart::image() const
{
    // Surface units are fifteenths of a pixel, rounded up. A width of 15001 gives 1001 pixels.
    const int width = (surfaceWidth() + 14) / 15;
    const int height = (CurveGeometry::kSurfaceHeight + 14) / 15;
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(1.0 / 15, 1.0 / 15);
    paint(painter);
    return picture;
}

QFont CurveChart::surfaceFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QString::fromUtf8("宋体"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(180); // 9 points
    return font;
}
