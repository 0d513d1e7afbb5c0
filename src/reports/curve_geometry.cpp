/*
 * Turns a chart request into positions, capping the request's day count and zoom in place, and
 * gives the sensor colours and the rounding the positions use.
 */
#include "reports/curve_geometry.h"

#include <array>
#include <cmath>

CurveGeometry curveGeometry(CurveRequest& request)
{
    CurveGeometry g;
    if (request.dayCount < 1) {
        g.dayCount = 0;
        return g;
    }
    if (request.dayCount > 30)
        request.dayCount = 31;
    if (request.zoom <= 0)
        request.zoom = 200;
    g.station = request.station;
    g.offsetY = request.offsetY;
    g.dayCount = request.dayCount;
    g.zoom = request.zoom;
    g.endDate = request.endDate;
    g.startDate = request.endDate.addDays(-(request.dayCount - 1));
    g.x0 = 200 * request.margin;
    // With margin 20, zoom 200 and 3 days: x0 = 4000 and xR = 200 × 72 + 4000 = 18400.
    g.xR = g.zoom * 24 * g.dayCount + g.x0;
    g.cellWidth = roundHalfEven(g.zoom / 2.0);
    g.withLegend = request.withLegend;
    g.mask = request.mask;
    return g;
}

QColor sensorColour(int k)
{
    static const std::array<QColor, 7> palette = {
        QColor(0, 0, 0),   QColor(0, 0, 128),   QColor(0, 128, 0),  QColor(0, 128, 128),
        QColor(128, 0, 0), QColor(128, 0, 128), QColor(128, 128, 0),
    };
    // Negative k wraps too: k = -1 gives entry 6 (olive), and k = 8 gives entry 1 (navy).
    return palette[static_cast<size_t>(((k % 7) + 7) % 7)];
}

int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: ties to even
}
