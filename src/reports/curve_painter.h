#pragma once

#include "reports/curve_geometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPen>

class CurveChart;
struct CurveSeries;
class QPainter;

// The drawing steps of the temperature chart, in their order: frame, zero
// line and left axis, scale labels, half-hour grid, hour lines with ticks and
// date and hour labels, axis caption, legend and title, then the curves.
// Only what lies between fromX and toX (twips) is drawn, so a window that
// shows part of a wide chart draws only that part.
class CurvePainter {
public:
    CurvePainter(QPainter& painter, const CurveGeometry& geometry, double fromX, double toX);
    void paint(const CurveChart& chart);

private:
    void frame();
    void scaleLabels();
    void halfHourGrid();
    void hourAxis();
    void midnightScale(int x);
    void axisCaption();
    void legend();
    void curves(const CurveChart& chart);
    void lastReadingLine(const CurveChart& chart);
    void limitLines(const CurveChart& chart);
    void curve(const std::vector<int>& values, int lastCell, const QColor& colour);
    void seriesCurves(const CurveSeries& series);
    // The scale's numbers of a series: at row i (0..10, y = 1000 + 400 i) the
    // value top × (10 - i) / 10.
    QString seriesLabel(int row) const;
    double seriesY(double value) const;

    // Prints a text with its top left corner at (x, top).
    void print(const QString& text, double x, double top, const QColor& colour);
    void line(double x1, double y1, double x2, double y2, const QColor& colour, int pixels = 1);
    void outline(double left, double top, double right, double bottom, const QColor& colour);
    double textWidth(const QString& text) const { return metrics_.horizontalAdvance(text); }
    double textHeight() const { return metrics_.height(); }
    bool visible(double x, double slack = 0) const
    {
        return x >= fromX_ - slack && x <= toX_ + slack;
    }

    QPainter& p_;
    const CurveGeometry& g_;
    double fromX_;
    double toX_;
    QFont font_;
    QFontMetricsF metrics_;
    const CurveSeries* series_ = nullptr; // drawn instead of the temperatures
    double seriesTop_ = 10;               // the value at the top of its scale
};

// A temperature as the scales print it: a space in the sign's place before a
// value that is not negative (" 90", " 0", "-10").
QString scaleNumber(int value);
