#pragma once

#include <QColor>
#include <QDate>
#include <QString>

// What the temperature chart of one station is drawn from. Day count and zoom
// are in/out: the chart caps them and the caller reads the values used back.
struct CurveRequest {
    int station = 0;
    int margin = 20;  // left margin unit: the chart starts at 200 × margin
    int offsetY = 0;  // added to every position of the frame
    QDate endDate;    // last day shown
    int dayCount = 1; // days shown; above 30 it becomes 31
    bool withLegend = true;
    int zoom = 0;     // twips per hour; 0 becomes 200
    QString mask = QStringLiteral("11111111"); // "1" at k-1: sensor k# shown
};

// Every position of the chart follows from the request; all figures are
// twips (15 to a screen pixel), y grows downwards.
struct CurveGeometry {
    static constexpr int kSurfaceHeight = 6135; // the picture's height
    static constexpr int kTwipsPerDegree = 40;

    int station = 0;
    int offsetY = 0;
    int dayCount = 1;
    int zoom = 200;
    QDate startDate;
    QDate endDate;
    int x0 = 0;        // left end of the chart
    int xR = 0;        // right end of the chart
    int cellWidth = 0; // one half hour
    bool withLegend = true;
    QString mask;

    int surfaceWidth() const { return xR + 200; }
    int zeroY() const { return offsetY + 5050; }
    double yOf(double celsius) const { return zeroY() - kTwipsPerDegree * celsius; }
    int hours() const { return 24 * dayCount; }
    int cellCount() const { return 48 * dayCount; }
    int hourX(int hour) const { return zoom * hour + x0; }
    int cellX(int cell) const { return cellWidth * cell + x0; }
    bool sensorShown(int k) const { return mask.size() >= k && mask[k - 1] == u'1'; }
};

// Applies the caps (day count above 30 -> 31, zoom 0 or below -> 200) to the
// request, writes them back, and derives the positions. A day count below 1
// cannot be drawn: the result then has dayCount 0 and the request is left as
// it was.
CurveGeometry curveGeometry(CurveRequest& request);

// The colour of sensor k#: entry k mod 7 of black, navy, green, teal, maroon,
// purple, olive.
QColor sensorColour(int k);

// Rounds to the nearest whole number, halves to the even neighbour.
int roundHalfEven(double value);
