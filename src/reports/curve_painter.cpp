/*
 * Draws a curve chart onto a QPainter whose units are twips, doing only the work that reaches the
 * strip fromX..toX it was built with. paint() clears the strip and draws the frame, scale numbers,
 * half-hour grid, hour axis, caption, legend and last-reading line. It then draws either the
 * series curves, on a scale whose top seriesTop_ shares between labels and curves, or the
 * temperature curves with their limit lines. Pen widths are pixels times 15 twips, and texts are
 * placed by their top.
 */
#include "reports/curve_painter.h"

#include "reports/curve_chart.h"
#include "reports/curve_texts.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

// One screen pixel; pen widths are given in pixels and drawn in twips, so
// that a printed chart keeps the proportions of the screen.
constexpr int kPixel = 15;
// Texts reach this far to either side of the x they belong to.
constexpr double kTextSlack = 2500;

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGrey(192, 192, 192);
const QColor kLegendText(0, 0, 192);

QColor faceColour()
{
    // Only a GUI application has a palette to ask; without one, the button face is a fixed light
    // grey.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Button);
    return QColor(240, 240, 240);
}

// The chart's date patterns ("mm" month, "hh" hour of the day) as Qt formats.
QString qtFormat(QString pattern)
{
    // In Qt formats "mm" is minutes and "hh" may follow AM/PM, so "yyyy-mm-dd hh" becomes
    // "yyyy-MM-dd HH".
    return pattern.replace(QStringLiteral("mm"), QStringLiteral("MM"))
        .replace(QStringLiteral("hh"), QStringLiteral("HH"));
}

} // namespace

QString scaleNumber(int value)
{
    // A leading space takes the place of the minus sign so the column lines up: 20 gives " 20",
    // and -10 gives "-10".
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

CurvePainter::CurvePainter(QPainter& painter, const CurveGeometry& geometry, double fromX,
                           double toX)
    : p_(painter), g_(geometry), fromX_(fromX), toX_(toX), font_(CurveChart::surfaceFont()),
      metrics_(font_)
{
}

void CurvePainter::paint(const CurveChart& chart)
{
    if (chart.series()) {
        // series_ points into the chart and is used only during this call; the scale top is worked
        // out once for the labels, caption and curves.
        series_ = &*chart.series();
        seriesTop_ = seriesScaleTop(series_->maximum(g_));
    }
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setFont(font_);
    p_.fillRect(QRectF(fromX_, 0, toX_ - fromX_, CurveGeometry::kSurfaceHeight + g_.offsetY),
                Qt::white);
    frame();
    scaleLabels();
    if (g_.zoom >= 100)
        halfHourGrid();
    hourAxis();
    axisCaption();
    if (g_.withLegend)
        legend();
    lastReadingLine(chart);
    if (series_) {
        seriesCurves(*series_);
    } else {
        curves(chart);
        limitLines(chart); // temperatures: they have no place on another scale
    }
    p_.restore();
}

void CurvePainter::limitLines(const CurveChart& chart)
{
    for (const CurveLimitLine& limit : chart.limitLines()) {
        const double y = g_.yOf(limit.celsius);
        p_.setPen(QPen(QColor(255, 0, 0), 2 * kPixel, Qt::DashLine, Qt::FlatCap));
        // The dashed line is cut to the chart and to the strip; the caption always sits 100 twips
        // right of x0 and 40 twips above its line.
        p_.drawLine(QPointF(std::max<double>(g_.x0, fromX_), y), QPointF(std::min<double>(g_.xR, toX_), y));
        p_.setPen(QColor(255, 0, 0));
        p_.drawText(QPointF(g_.x0 + 100, y - 40), limit.caption);
    }
}

void CurvePainter::line(double x1, double y1, double x2, double y2, const QColor& colour,
                        int pixels)
{
    p_.setPen(QPen(colour, pixels * kPixel, Qt::SolidLine, Qt::FlatCap));
    p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void CurvePainter::outline(double left, double top, double right, double bottom,
                           const QColor& colour)
{
    p_.setPen(QPen(colour, kPixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

void CurvePainter::print(const QString& text, double x, double top, const QColor& colour)
{
    p_.setPen(colour);
    // The baseline is the top plus the font's ascent.
    p_.drawText(QPointF(x, top + metrics_.ascent()), text);
}

void CurvePainter::frame()
{
    const int y0 = g_.offsetY;
    // The frame reaches one pixel past each side of the strip, so the lines of neighbouring strips
    // meet; a strip wholly outside the chart gives left > right and draws no lines.
    const double left = std::max<double>(g_.x0, fromX_ - kPixel);
    const double right = std::min<double>(g_.xR, toX_ + kPixel);
    if (left <= right) {
        line(left, y0 + 1000, right, y0 + 1000, Qt::black);
        // Grey lines every 10 °C (400 twips at 40 per degree), from 1450 (90 °C, with zero at
        // 5050) down to 5850 (-20 °C), which the black line then covers.
        for (int y = 1450; y <= 5850; y += 400)
            line(left, y0 + y, right, y0 + y, kGrey);
        line(left, y0 + 5850, right, y0 + 5850, Qt::black);
        // The zero line: a red band with a black line in its middle.
        p_.fillRect(QRectF(QPointF(left, y0 + 5035), QPointF(right, y0 + 5065)), kRed);
        line(left, y0 + 5050, right, y0 + 5050, Qt::black);
    }
    // The left axis: a red band 30 twips wide.
    if (visible(g_.x0, kPixel * 2))
        p_.fillRect(QRectF(QPointF(g_.x0 - 15, y0 + 1000), QPointF(g_.x0 + 15, y0 + 5850)), kRed);
}

void CurvePainter::scaleLabels()
{
    if (!visible(g_.x0 - 400, kTextSlack))
        return;
    if (series_) {
        // Right-aligned: the numbers of another quantity may be wider.
        for (int row = 0; row <= 10; ++row) {
            const QString label = seriesLabel(row);
            // Row 0 holds the scale's top and row 10 holds zero, at the heights of the temperature
            // numbers.
            print(label, g_.x0 - 100 - textWidth(label), g_.offsetY + 1000 + 400 * row, Qt::black);
        }
        return;
    }
    // One number per 400 twips from 100 down to -20: y = 5400 gives (5000 - 5400) / 40 = -10,
    // printed with its top 50 twips above that degree's line.
    for (int y = 1000; y <= 5850; y += 400)
        print(scaleNumber((5000 - y) / 40), g_.x0 - 400, g_.offsetY + y, Qt::black);
}

void CurvePainter::halfHourGrid()
{
    const int w = g_.cellWidth;
    if (w <= 0)
        return;
    // The grid starts one cell left of the strip so a line just outside its edge is not lost; the
    // loop stops past the chart's right end or past the strip.
    const int first = std::max(0, static_cast<int>(std::floor((fromX_ - g_.x0) / w)) - 1);
    for (int k = first;; ++k) {
        const int x = g_.x0 + k * w;
        if (x > g_.xR || x > toX_ + kPixel)
            break;
        line(x, g_.offsetY + 1000, x, g_.offsetY + 5850, kGrey);
    }
}

void CurvePainter::hourAxis()
{
    const int z = g_.zoom;
    const int y0 = g_.offsetY;
    const double h = textHeight();
    // Hours are widened by kTextSlack so that texts centred on an hour just outside the strip
    // still show: with zoom 200, x0 4000 and fromX 10000, drawing starts at hour 17.
    const int firstHour = std::max(0, static_cast<int>(std::floor((fromX_ - kTextSlack - g_.x0) / z)));
    const int lastHour =
        std::min(g_.hours(), static_cast<int>(std::ceil((toX_ + kTextSlack - g_.x0) / z)));
    QString datePattern;
    if (z >= 150)
        datePattern = curve_texts::datePatternLong();
    else if (z >= 100)
        datePattern = curve_texts::datePatternShort();
    else if (z >= 50)
        datePattern = curve_texts::datePatternDots();
    const QDateTime start(g_.startDate, QTime(0, 0));

    for (int hour = firstHour; hour <= lastHour; ++hour) {
        const int x = g_.hourX(hour);
        // A blue line every 6 hours, or every 48 hours at zoom 10 or less, and always at the
        // chart's last hour.
        const bool lineHere = (z > 10 && hour % 6 == 0) || (z <= 10 && hour % 48 == 0) ||
                              hour == g_.hours();
        if (lineHere && visible(x, kPixel))
            line(x, y0 + 1000, x, y0 + 5850, kBlue);
        if (hour % 12 != 0)
            continue;
        const bool every48 = hour % 48 == 0;
        const QDateTime t = start.addSecs(qint64(hour) * 3600);
        // A tick above the frame at every 12-hour mark, except at zoom 1..49, where only every
        // 48th hour gets one.
        if ((z < 1 || z > 49 || every48) && visible(x, kPixel))
            line(x, y0 + 780, x, y0 + 980, kBlue);
        if (!datePattern.isEmpty()) {
            const int half = static_cast<int>(textWidth(datePattern)) / 2;
            print(t.toString(qtFormat(datePattern)), x - half, y0 + 780 - 2 * h - 100, Qt::black);
        } else if (z >= 1 && z <= 49 && every48) {
            const QString month = curve_texts::monthPattern();
            const QString day = curve_texts::dayPattern();
            print(t.toString(qtFormat(month)), x - static_cast<int>(textWidth(month)) / 2,
                  y0 + 780 - 3 * h - 100, Qt::black);
            print(t.toString(qtFormat(day)), x - static_cast<int>(textWidth(day)) / 2,
                  y0 + 780 - 2 * h - 100, Qt::black);
        }
        if (z >= 50 || every48) {
            // Hours show every 12 hours from zoom 50 up, and every 48 hours below that; they are
            // centred by the day pattern's width.
            const int half = static_cast<int>(textWidth(curve_texts::dayPattern())) / 2;
            print(t.toString(qtFormat(curve_texts::hourPattern())), x - half, y0 + 780 - h,
                  Qt::black);
        }
        // From zoom 100 up, every midnight except the first repeats the scale inside the chart.
        if (z >= 100 && hour > 0 && hour % 24 == 0)
            midnightScale(x);
    }
}

void CurvePainter::midnightScale(int x)
{
    const double left = x - textWidth(QStringLiteral("100"));
    const int lift = static_cast<int>(2 * textHeight()) / 3;
    if (series_) {
        for (int row = 2; row <= 10; row += 2) {
            const QString label = seriesLabel(row);
            print(label, x - 30 - textWidth(label), g_.offsetY + 1000 + 400 * row - lift,
                  Qt::black);
        }
        return;
    }
    // Every other temperature number is shown (80, 60, 40, 20, 0, -20); 100 is left out at the
    // top.
    for (int y = 1000; y <= 5850; y += 800) {
        const int value = (5000 - y) / 40;
        if (value != 100)
            print(scaleNumber(value), left, g_.offsetY + y - lift, Qt::black);
    }
}

void CurvePainter::axisCaption()
{
    if (!visible(g_.x0 - 650, kTextSlack))
        return;
    const QString caption = series_ ? series_->axisCaption : curve_texts::axisCaption();
    double x = g_.x0 - 650;
    if (series_) {
        // Left of the widest number of the scale.
        double widest = 0;
        for (int row = 0; row <= 10; ++row)
            widest = std::max(widest, textWidth(seriesLabel(row)));
        x = std::min(x, g_.x0 - 100 - widest - 100 - textWidth(curve_texts::heightSample()));
    }
    for (int i = 0; i < caption.size(); ++i)
        print(caption.mid(i, 1), x, g_.offsetY + 1850 + 400 * i, Qt::black);
}

void CurvePainter::legend()
{
    // The legend and title lie left of x = 6600, so strips starting further right skip them.
    if (fromX_ > 600 + 6000)
        return;
    const double h = metrics_.height();
    // The box takes its widest and its last entry with room to spare, and
    // is never smaller than 800..2800 × 2250..4250.
    double widest = 0;
    for (int k = 1; k <= 8; ++k)
        widest = std::max(widest, textWidth(curve_texts::sensorPrefix() + QString::number(k)));
    // A widest label of 900 twips gives a right edge of 2000 + 900 + 150 = 3050; the bottom is
    // 4150 plus a text height, and at least 4250.
    const double right = std::max(2800.0, std::ceil(2000 + widest + 150));
    const double bottom = std::max(4250.0, std::ceil(2450 + 200 * 8 + h + 100));
    // A face-coloured copy 100 twips down and right, under the white box, shows as its shadow.
    p_.fillRect(QRectF(QPointF(900, 2350), QPointF(right + 100, bottom + 100)), faceColour());
    p_.fillRect(QRectF(QPointF(800, 2250), QPointF(right, bottom)), Qt::white);
    outline(800, 2250, right, bottom, kBlue);
    print(curve_texts::legendCaption(), 1500, 2350, kLegendText);
    for (int k = 1; k <= 8; ++k) {
        const double yk = 2450 + 200 * k + h / 2;
        line(1000, yk, 1800, yk, sensorColour(k), 2);
        print(curve_texts::sensorPrefix() + QString::number(k), 2000, 2450 + 200 * k,
              sensorColour(k));
    }
    const QColor titleColour = sensorColour(8);
    const QString number = QStringLiteral("%1").arg(g_.station, 3, 10, QLatin1Char('0'));
    print(QString(10, QLatin1Char(' ')) + number + curve_texts::stationSuffix(), 600,
          1350 - 1.5 * h, titleColour);
    const QString spaces(4, QLatin1Char(' '));
    const QString title = series_ ? series_->title : curve_texts::chartTitle();
    print(spaces + title, 600, 1350, titleColour);
    const double w = textWidth(spaces + title + spaces);
    // A blue outer frame and a red one 50 twips inside it; w is measured with four spaces on each
    // side of the title.
    outline(600, 1350 - 3 * h, 600 + w, 1350 + 2 * h, kBlue);
    outline(650, 1350 - 3 * h + 50, 600 + w - 50, 1350 + 2 * h - 50, kRed);
}

void CurvePainter::curves(const CurveChart& chart)
{
    if (!chart.hasReadings())
        return;
    const int lastX = chart.lastReadingX();
    // Cells right of the last reading are not drawn.
    int lastCell = g_.cellCount();
    if (g_.cellWidth > 0)
        lastCell = std::min(lastCell, (lastX - g_.x0) / g_.cellWidth);
    else if (lastX < g_.x0)
        lastCell = 0;
    for (int k = 1; k <= 8; ++k)
        if (g_.sensorShown(k))
            curve(chart.cells().drawnValues(k), lastCell, sensorColour(k));
}

void CurvePainter::lastReadingLine(const CurveChart& chart)
{
    const int lastX = chart.lastReadingX();
    if (chart.hasReadings() && visible(lastX, kPixel))
        line(lastX, g_.zeroY(), lastX, g_.zeroY() - 4000, kRed);
}

void CurvePainter::curve(const std::vector<int>& values, int lastCell, const QColor& colour)
{
    if (lastCell < 1)
        return;
    const int w = g_.cellWidth;
    // Cell f holds values[f - 1] and sits at x0 + f × cellWidth.
    int first = 1;
    int last = lastCell;
    if (w > 0) {
        // One cell beyond each side of the strip, so segments crossing its edges are drawn.
        first = std::max(1, static_cast<int>(std::floor((fromX_ - g_.x0) / w)) - 1);
        last = std::min(lastCell, static_cast<int>(std::ceil((toX_ - g_.x0) / w)) + 1);
    }
    if (first > last)
        return;
    // Where many cells share one column of device pixels, the column keeps
    // its first, lowest, highest and last value: no peak disappears, and the
    // line is drawn once per column instead of once per cell.
    const QTransform device = p_.deviceTransform();
    // Device pixels per cell come from the painter's horizontal scale: at 15 twips to a pixel, a
    // 100-twip cell is 6.7 pixels and is drawn point by point.
    const double pixelsPerCell = std::abs(device.m11()) * w;
    QPolygonF points;
    points.reserve(pixelsPerCell >= 1 ? last - first + 1 : 4 * int(pixelsPerCell * (last - first) + 2));
    auto pointOf = [&](int f) {
        return QPointF(g_.cellX(f), g_.yOf(values[static_cast<size_t>(f - 1)]));
    };
    if (pixelsPerCell >= 1) {
        for (int f = first; f <= last; ++f)
            points << pointOf(f);
    } else {
        int f = first;
        while (f <= last) {
            const int column = static_cast<int>(std::floor(device.map(pointOf(f)).x()));
            const QPointF start = pointOf(f);
            double low = start.y();
            double high = start.y();
            QPointF end = start;
            for (++f; f <= last; ++f) {
                const QPointF next = pointOf(f);
                if (static_cast<int>(std::floor(device.map(next).x())) != column)
                    break;
                low = std::min(low, next.y());
                high = std::max(high, next.y());
                end = next;
            }
            // All points of a column share the first cell's x; low is the smaller y, which is the
            // higher value, since y grows downwards.
            points << start;
            if (low < start.y())
                points << QPointF(start.x(), low);
            if (high > start.y())
                points << QPointF(start.x(), high);
            points << QPointF(start.x(), end.y());
        }
    }
    p_.setPen(QPen(colour, 2 * kPixel, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.setBrush(Qt::NoBrush);
    // A single point is doubled so that the round cap draws it as a dot.
    if (points.size() == 1)
        points << points.front();
    p_.drawPolyline(points);
}

QString CurvePainter::seriesLabel(int row) const
{
    // The top is a round number, so are its tenths ("7.5", "2500").
    return QString::number(seriesTop_ * (10 - row) / 10, 'g', 7);
}

// The scale's top sits 4000 twips above zero, where 100 °C is: with a top of 250, a value of 50
// lies 800 twips above the zero line.
double CurvePainter::seriesY(double value) const
{
    return g_.zeroY() - 100.0 * CurveGeometry::kTwipsPerDegree * value / seriesTop_;
}

void CurvePainter::seriesCurves(const CurveSeries& series)
{
    p_.setBrush(Qt::NoBrush);
    auto xOf = [this](double hours) { return g_.x0 + g_.zoom * hours; };
    for (int k = 1; k <= 8; ++k) {
        if (!g_.sensorShown(k))
            continue;
        p_.setPen(QPen(sensorColour(k), 2 * kPixel, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const std::vector<QPointF>& run : series.runs[static_cast<size_t>(k - 1)]) {
            // Runs wholly outside the strip, with a pixel to spare, are skipped; the binary
            // searches below rely on each run being in time order.
            if (run.empty() || xOf(run.back().x()) < fromX_ - kPixel ||
                xOf(run.front().x()) > toX_ + kPixel)
                continue;
            // The visible part and one point either side of it.
            auto first =
                std::lower_bound(run.begin(), run.end(), fromX_,
                                 [&](const QPointF& p, double x) { return xOf(p.x()) < x; });
            auto last = std::upper_bound(
                first, run.end(), toX_, [&](double x, const QPointF& p) { return x < xOf(p.x()); });
            if (first != run.begin())
                --first;
            if (last != run.end())
                ++last;
            QPolygonF points;
            points.reserve(static_cast<int>(last - first) + 1);
            for (auto it = first; it != last; ++it)
                points << QPointF(xOf(it->x()), seriesY(it->y()));
            if (points.size() == 1)
                points << points.front(); // a lone reading shows as a dot
            p_.drawPolyline(points);
        }
    }
}
