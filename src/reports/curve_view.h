#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class StationTable;

// The rules of the chart window, kept apart from its widgets: dates and day
// count, the zoom list and the paper fit, where the picture stands in its
// frame, and how many pages a print takes. Positions and widths are twips.
namespace curve_view {

struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange&) const = default;
};

// Whole days from start to end, plus 1 (0 or less when end is before start).
int dayCount(const DateRange& range);
// The dates the window opens with: today - 10 .. today.
DateRange openingRange(const QDate& today);
// "设为今日": today - 30 .. today.
DateRange todayRange(const QDate& today);
// "<< " and ">>": the start moves 10 days, the end is 10 days after it.
DateRange stepBack(const DateRange& range);
DateRange stepForward(const DateRange& range);
// The dates of the first and last usable reading (MyIds) as a range.
DateRange rangeOfMyIds(const QString& firstMyId, const QString& lastMyId);
QString dateText(const QDate& date); // yyyy-mm-dd
QDate dateOfText(const QString& text);

// The zoom list: 200 .. 100 by 10, 95 .. 5 by 5, then the two paper fits.
QStringList zoomEntries();

// What a zoom text asks for.
struct ZoomChoice {
    enum Kind { Fixed, PaperFit, Nothing } kind = Fixed;
    int zoom = 0;        // Fixed: twips per hour (0: the chart's default, 200)
    int targetWidth = 0; // PaperFit: the width the chart should fill
};
// "A4横向" fits 12871 twips ((247 - 20) mm), "A4纵向" 8505 ((170 - 20) mm);
// any other text with an "A" draws nothing; otherwise its leading number,
// kept within 0..200 (larger zooms would make pictures of millions of pixels).
ZoomChoice parseZoom(const QString& text);
// The surface width of a chart of `dayCount` days (capped at 31) and `zoom`.
int surfaceWidth(int zoom, int dayCount);
// The odd zoom just below the first odd zoom (1, 3 .. 199) whose chart
// reaches `targetWidth`: the largest that stays within the paper. 199 when
// none reaches it, never below 1.
int paperFitZoom(int targetWidth, int dayCount);

// Where the picture stands after a drawing.
struct Placement {
    bool centred = false; // the picture is narrower than the frame
    int left = 0;         // before the scroll value is applied
    int scrollMax = 0;
    int scrollValue = 0;
};
Placement placementAfterDrawing(int frameWidth, int pictureWidth, int dayCount,
                                int lastReadingX, int chartEndX);
// Keeps the picture covering the frame: its left not right of 0 and its
// right edge not left of the frame's right edge (when it is wider).
int clampLeft(int left, int frameWidth, int pictureWidth);
// The left of the picture for a scroll value: one step per day.
int scrolledLeft(int value, int pictureWidth, int dayCount, int frameWidth);
// The left of the picture after a drag from pressedX to releasedX.
int draggedLeft(int left, int pressedX, int releasedX, int frameWidth, int pictureWidth);

// Printing: the width of the picture one page takes (page width less 4000,
// twice the page width less 4000 at half width), and the pages needed. 0
// pages when the page is too narrow to take any.
int sliceWidth(int pageWidth, bool halfWidth);
int pageCount(int pictureWidth, int sliceWidth);

// The station list: the number of every station, in slot order.
QStringList stationEntries(const StationTable& table);

} // namespace curve_view
