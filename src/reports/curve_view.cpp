/*
 * Pure functions that compute the curve window's rules from plain numbers and dates, with no
 * widgets involved. Date ranges are built from today, from a ten-day step or from the dates inside
 * MyIds, and converted to and from yyyy-MM-dd labels. Zoom texts become fixed zooms or paper fits,
 * and a paper fit is searched over odd zooms with the same width formula the surface uses. The
 * placement, scroll, drag and clamp functions all work in twips on the same frame and picture
 * widths, and the print page count divides the picture into slices.
 */
#include "reports/curve_view.h"

#include "common/text_number.h"
#include "config/station_table.h"
#include "reports/curve_geometry.h"
#include "reports/curve_texts.h"

#include <algorithm>

namespace curve_view {

int dayCount(const DateRange& range)
{
    // QDate::daysTo counts whole days, so equal dates give 1 and an end ten days after the start
    // gives 11; daysTo returns 0 when either date is invalid, which makes the result 1.
    return static_cast<int>(range.start.daysTo(range.end)) + 1;
}

DateRange openingRange(const QDate& today)
{
    return {today.addDays(-10), today};
}

DateRange todayRange(const QDate& today)
{
    // This range holds 31 days, the most that surfaceWidth counts.
    return {today.addDays(-30), today};
}

DateRange stepBack(const DateRange& range)
{
    const QDate start = range.start.addDays(-10);
    // The end is taken from the new start, not from the old end, so a range of any length becomes
    // an 11-day range after one step.
    return {start, start.addDays(10)};
}

DateRange stepForward(const DateRange& range)
{
    const QDate start = range.start.addDays(10);
    return {start, start.addDays(10)};
}

static QDate dateOfMyId(const QString& myId)
{
    // The first eight characters are read as year, month and day digits; a part that is not a
    // number reads as 0, which gives an invalid QDate.
    return QDate(myId.mid(0, 4).toInt(), myId.mid(4, 2).toInt(), myId.mid(6, 2).toInt());
}

DateRange rangeOfMyIds(const QString& firstMyId, const QString& lastMyId)
{
    return {dateOfMyId(firstMyId), dateOfMyId(lastMyId)};
}

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateOfText(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

QStringList zoomEntries()
{
    QStringList entries;
    // 11 entries from 200 to 100, then 19 from 95 to 5, then the two paper fits: 32 entries in
    // all.
    for (int z = 200; z >= 100; z -= 10)
        entries << QString::number(z);
    for (int z = 95; z >= 5; z -= 5)
        entries << QString::number(z);
    entries << curve_texts::paperLandscape() << curve_texts::paperPortrait();
    return entries;
}

ZoomChoice parseZoom(const QString& text)
{
    ZoomChoice choice;
    // Any text containing an "A", in either case, is never read as a number; only an exact match
    // of one of the two paper texts gives a fit.
    if (text.contains(QLatin1Char('A'), Qt::CaseInsensitive)) {
        if (text == curve_texts::paperLandscape())
            return {ZoomChoice::PaperFit, 0, 12871};
        if (text == curve_texts::paperPortrait())
            return {ZoomChoice::PaperFit, 0, 8505};
        return {ZoomChoice::Nothing, 0, 0};
    }
    choice.zoom = std::clamp(leadingInt(text), 0, 200);
    return choice;
}

int surfaceWidth(int zoom, int dayCount)
{
    // 24 hours per day times the zoom in twips per hour, plus a fixed 4200; for example, zoom 100
    // over 11 days gives 24 × 11 × 100 + 4200 = 30600.
    return 24 * std::min(dayCount, 31) * zoom + 4200;
}

int paperFitZoom(int targetWidth, int dayCount)
{
    // Example: a target of 12871 over 11 days needs 264 z + 4200 ≥ 12871, which first holds at z =
    // 33; the function returns 31, whose width of 12384 still fits the target.
    for (int z = 1; z <= 199; z += 2)
        if (surfaceWidth(z, dayCount) >= targetWidth)
            return std::max(1, z - 2);
    return 199;
}

Placement placementAfterDrawing(int frameWidth, int pictureWidth, int dayCount,
                                int lastReadingX, int chartEndX)
{
    Placement place;
    if (frameWidth > pictureWidth) {
        place.centred = true;
        // The picture is centred in the frame and shifted a further 200 twips to the right.
        place.left = (frameWidth - pictureWidth) / 2 + 200;
        return place;
    }
    // This puts the last reading at the middle of the frame; the value is negative when that
    // reading lies beyond half the frame.
    place.left = frameWidth / 2 - lastReadingX;
    place.scrollMax = std::max(0, dayCount - 1);
    if (chartEndX > 0)
        place.scrollValue = std::clamp(
            roundHalfEven(double(lastReadingX) / chartEndX * (dayCount - 1)), 0, place.scrollMax);
    return place;
}

int clampLeft(int left, int frameWidth, int pictureWidth)
{
    // When the picture is narrower than the frame, frameWidth - pictureWidth is positive and wins,
    // so the picture's right edge meets the frame's right edge.
    left = std::min(left, 0);
    return std::max(left, frameWidth - pictureWidth);
}

int scrolledLeft(int value, int pictureWidth, int dayCount, int frameWidth)
{
    // Example: a width of 30600 over 11 days rounds 2781.8 up to a step of 2782, so value 3 gives
    // a left of -8346 before it is clamped.
    const int step = dayCount > 0 ? roundHalfEven(double(pictureWidth) / dayCount) : 0;
    return clampLeft(-step * value, frameWidth, pictureWidth);
}

int draggedLeft(int left, int pressedX, int releasedX, int frameWidth, int pictureWidth)
{
    // Dragging to the right (released x greater than pressed x) raises the left, which moves the
    // picture right.
    left -= pressedX - releasedX;
    if (left > 0)
        return 0;
    if (frameWidth > left + pictureWidth)
        return frameWidth - pictureWidth;
    return left;
}

int sliceWidth(int pageWidth, bool halfWidth)
{
    return (halfWidth ? 2 * pageWidth : pageWidth) - 4000;
}

int pageCount(int pictureWidth, int slice)
{
    if (slice <= 0)
        return 0;
    // This rounds up, so a width of 30600 in slices of 10000 takes 4 pages.
    return pictureWidth / slice + (pictureWidth % slice > 0 ? 1 : 0);
}

QStringList stationEntries(const StationTable& table)
{
    QStringList entries;
    // Each number comes from the record of a slot that presentSlots returns.
    for (int slot : table.presentSlots())
        entries << QString::number(table.record(slot)->number());
    return entries;
}

} // namespace curve_view
