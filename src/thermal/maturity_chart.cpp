/*
 * Draws a pour's maturity curves into a white RGB image. A first pass over the pour's stations
 * finds the shared time span and the highest value, so that every curve uses one scale. The title
 * and frame are drawn even when no station has data. A second pass draws each station's path in a
 * palette colour, with a legend entry to the right of the plot. Each curve is the evaluator's
 * maturity series plus the latest core value when that is later.
 */
#include "thermal/maturity_chart.h"

#include "thermal/thermal_texts.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Colours are taken as colour % 8, so a ninth station reuses the first colour.
const QColor kPalette[] = {QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
                           QColor(128, 0, 0),   QColor(128, 0, 128), QColor(128, 128, 0),
                           QColor(0, 0, 0),     QColor(0, 0, 255)};

// The hourly points of a station's curve and its latest value.
std::vector<std::pair<qint64, double>> curveOf(const StationFigures& f)
{
    std::vector<std::pair<qint64, double>> points = f.maturitySeries;
    // The latest value is appended only when it is later than the series' last point, which avoids
    // a duplicate or backward point.
    if (!points.empty() && f.lastCoreAt > points.back().first)
        points.emplace_back(f.lastCoreAt, f.coreMaturity.temperatureTimeFactor());
    return points;
}

} // namespace

QImage maturityChart(const ThermalEvaluator& evaluator, int pour, const QSize& size)
{
    if (pour < 0 || pour >= static_cast<int>(evaluator.pours().size()) || size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    const ResolvedPour& resolved = evaluator.pours()[pour];
    qint64 first = 0, last = 0;
    double top = 0;
    bool any = false;
    for (const PourStation& ps : resolved.stations) {
        const StationFigures* f = evaluator.figures(pour, ps.station);
        if (!f || f->maturitySeries.empty())
            continue;
        const auto points = curveOf(*f);
        // `any` marks the first station with data, so first and last start from real times and not
        // from zero.
        first = any ? std::min(first, points.front().first) : points.front().first;
        last = any ? std::max(last, points.back().first) : points.back().first;
        top = std::max(top, points.back().second);
        any = true;
    }
    // The margins leave 70 px on the left for value labels, 90 px on the right for the legend, 30
    // px above for the title and 40 px below for dates.
    const QRect plot(70, 30, size.width() - 160, size.height() - 70);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 4, size.width(), 22), Qt::AlignHCenter, thermal_texts::maturityChartTitle());
    p.drawRect(plot);
    if (!any)
        return picture;
    // The span is at least one hour, so a curve with a single time does not divide by zero.
    const double span = std::max<qint64>(last - first, 3600);
    // The 5% headroom keeps the highest point below the frame. An all-zero top uses a scale of 1.
    const double height = top > 0 ? top * 1.05 : 1.0;
    auto point = [&](qint64 at, double m) {
        return QPointF(plot.left() + plot.width() * (at - first) / span,
                       plot.bottom() - plot.height() * m / height);
    };
    for (int i = 0; i <= 4; ++i) {
        const double m = height * i / 4;
        const QPointF y = point(first, m);
        p.setPen(QColor(200, 200, 200));
        p.drawLine(QPointF(plot.left(), y.y()), QPointF(plot.right(), y.y()));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y.y() - 8, plot.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(m, 'g', 4));
    }
    // Day labels step by days / 8. For example, 20 days gives a step of 2 and labels on days 0, 2,
    // … 20. A span under one day gives one label at the start.
    const int days = static_cast<int>(span / 86400);
    for (int d = 0; d <= days; d += std::max(1, days / 8)) {
        const QPointF x = point(first + qint64(d) * 86400, 0);
        p.drawText(QRectF(x.x() - 40, plot.bottom() + 4, 80, 16), Qt::AlignHCenter,
                   secondsText(first + qint64(d) * 86400).left(10));
    }
    int colour = 0;
    for (const PourStation& ps : resolved.stations) {
        const StationFigures* f = evaluator.figures(pour, ps.station);
        if (!f || f->maturitySeries.empty())
            continue;
        const QColor c = kPalette[colour % 8];
        const auto points = curveOf(*f);
        QPainterPath path(point(points.front().first, points.front().second));
        for (const auto& [at, m] : points)
            path.lineTo(point(at, m));
        p.setPen(QPen(c, 2));
        p.drawPath(path);
        // Legend rows are 18 px apart, in the same order as the curves.
        const int legendY = plot.top() + 18 * colour;
        p.drawLine(plot.right() + 10, legendY + 8, plot.right() + 40, legendY + 8);
        p.setPen(Qt::black);
        p.drawText(QPointF(plot.right() + 45, legendY + 13), QString::number(ps.station) + QLatin1Char('#'));
        ++colour;
    }
    return picture;
}
