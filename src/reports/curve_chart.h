#pragma once

#include "reports/curve_cells.h"
#include "reports/curve_geometry.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class AppContext;
class QPainter;

// Two positions the chart window reads after a drawing: the x of the last
// plotted reading and the x of the chart's right end (twips). Both start at 0
// and change only when a drawing finds readings.
struct CurveMarks {
    int lastReadingX = 0;
    int chartEndX = 0;
};
// The marks of the running program.
CurveMarks& curveMarks();

// A horizontal line at a temperature limit, drawn across the chart with its
// caption (the limits of the station's thermal control).
struct CurveLimitLine {
    double celsius = 0;
    QString caption;
    bool operator==(const CurveLimitLine&) const = default;
};
// Where a chart gets the limit lines of a station; none when unset.
using CurveLimitSource = std::function<std::vector<CurveLimitLine>(const AppContext&, int station)>;
CurveLimitSource& curveLimitSource();

// Another quantity of the sensors that the chart draws in place of their
// temperatures, on a scale of its own (the thermal control's maturity). The
// frame, time axis and legend stay those of the temperature chart.
struct CurveSeries {
    QString title;       // the chart's title
    QString axisCaption; // printed one character a line beside the scale
    QString note;        // added to the result text
    // For sensors 1..8: runs of points (hours from the first day's midnight,
    // value), in time order; a break in the readings starts a new run.
    std::array<std::vector<std::vector<QPointF>>, 8> runs;

    // The largest value of the sensors shown (0 when there is none).
    double maximum(const CurveGeometry& shown) const;
    bool hasPoints() const;
};
// The top of the scale for values up to `maximum`: 1, 2, 2.5 or 5 times a
// power of ten, at least 10, so that each of its ten steps is a round number.
double seriesScaleTop(double maximum);

// A quantity the curve window offers besides the temperatures: its name in
// the window's choice and how its series is read for a drawn chart.
struct CurveQuantity {
    QString name;
    std::function<CurveSeries(const AppContext&, const CurveGeometry&)> load;
};
// The quantities of the running program (none unless another part adds them).
std::vector<CurveQuantity>& curveQuantities();

// The temperature chart of one station: the frame with its scales, time axis,
// legend and title, and one curve per sensor from the stored readings.
//
// load() does the chart's one query and keeps the half-hour table; paint()
// then draws on any QPainter whose coordinates are twips (a window, a picture,
// a printer page), as often as needed and only where it is asked to.
class CurveChart {
public:
    // Reads the station's readings for the request (day count and zoom are
    // capped and written back) and updates `marks` when there are any.
    static CurveChart load(const AppContext& context, CurveRequest& request, CurveMarks& marks);
    // The same from readings at hand, in time order.
    static CurveChart fromReadings(CurveRequest& request, const std::vector<CurveReading>& readings,
                                   CurveMarks& marks);

    // False when the request cannot be drawn (a day count below 1).
    bool drawable() const { return geometry_.dayCount > 0; }
    const CurveGeometry& geometry() const { return geometry_; }
    const CurveCells& cells() const { return cells_; }
    // What the result box shows: whether the period holds readings, or why
    // the store could not be read.
    QString resultText() const { return result_; }
    bool hasReadings() const { return cells_.hasReadings(); }
    int lastReadingX() const { return lastReadingX_; }
    int surfaceWidth() const { return geometry_.surfaceWidth(); }
    const std::vector<CurveLimitLine>& limitLines() const { return limits_; }
    void setLimitLines(std::vector<CurveLimitLine> lines) { limits_ = std::move(lines); }
    // The quantity drawn instead of the temperatures; none for the
    // temperature chart. Its note is added to the result text.
    const std::optional<CurveSeries>& series() const { return series_; }
    void setSeries(CurveSeries series);

    // Draws the part of the chart between x = fromX and x = toX (twips) onto
    // a painter already set up in twips; the surface is cleared to white
    // there first.
    void paint(QPainter& painter, double fromX, double toX) const;
    void paint(QPainter& painter) const { paint(painter, 0, surfaceWidth()); }
    // The whole surface as a picture, 15 twips to a pixel.
    QImage image() const;

    // The font of the surface, sized in twips.
    static QFont surfaceFont();

private:
    explicit CurveChart(CurveRequest& request);
    void finish(CurveMarks& marks);

    CurveGeometry geometry_;
    CurveCells cells_;
    QString result_;
    int lastReadingX_ = 0;
    std::vector<CurveLimitLine> limits_;
    std::optional<CurveSeries> series_;
};
