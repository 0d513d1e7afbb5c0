/*
 * Pure layout arithmetic for the main screen, in pixels, with no widgets involved. mainAreas
 * divides the client area into a right panel, two scroll bars, the map frame and the status bar.
 * The other functions place the pop-up, the alarm mark and its tip relative to a station label,
 * map a scroll value to a picture offset, and keep label positions within the largest map size.
 */
#include "ui/main/model/map_geometry.h"

#include "shell/ui_units.h"

#include <algorithm>

QRect popupRect(const QRect& label, const QSize& popupSize)
{
    // Doubling keeps the half pixel until the final division. For example, top 10, height 21 and
    // pop-up height 30 give centreY2 41 and top (41-30)/2 = 5.
    const int centreY2 = 2 * label.top() + label.height(); // twice the centre, exact
    const int top = (centreY2 - popupSize.height()) / 2;
    return QRect(QPoint(label.left() + label.width(), top), popupSize);
}

QRect alarmMarkRect(const QRect& label, const QSize& markSize)
{
    return QRect(QPoint(label.left() - markSize.width(), label.top()), markSize);
}

QPoint alarmTipPosition(const QRect& popup, const QRect& mark, int tipHeight)
{
    // Integer arithmetic: a tip height of 20 puts the tip's top 12 pixels above the mark.
    return QPoint(popup.left() + popup.width(), mark.top() - (tipHeight * 3) / 5);
}

ScrollPlacement scrollPlacement(int pictureExtent, int frameExtent, int requestedValue)
{
    ScrollPlacement p;
    const int excess = pictureExtent - frameExtent;
    // A picture no larger than the frame keeps the bar at 0..0 and the offset at 0.
    if (excess <= 0)
        return p;
    p.maximum = 10;
    p.value = std::clamp(requestedValue, 0, p.maximum);
    // For example, a picture of 1060, a frame of 800 and value 3 give an excess of 260 and an
    // offset of -78.
    p.pictureOffset = -(p.value * excess) / 10;
    return p;
}

int rightPanelWidth()
{
    return twipsToPx(2655);
}

MainAreas mainAreas(const QSize& client, int windowHeight, int scrollBarExtent, int statusHeight)
{
    MainAreas a;
    const int w = client.width();
    const int h = client.height();
    const int panelWidth = rightPanelWidth();
    a.rightPanel = QRect(w - panelWidth, 0, panelWidth, h);
    const int lowerBand = twipsToPx(1500);
    const int mapHeight =
        std::clamp(windowHeight - lowerBand, 0, std::max(0, h - scrollBarExtent - statusHeight));
    const int vLeft = a.rightPanel.left() - scrollBarExtent;
    a.vScroll = QRect(vLeft, 0, scrollBarExtent, mapHeight);
    a.hScroll = QRect(0, mapHeight, vLeft + scrollBarExtent, scrollBarExtent);
    // A 10-twip gap is kept between the map frame and the vertical bar.
    a.mapFrame = QRect(0, 0, std::max(0, vLeft - twipsToPx(10)), mapHeight);
    a.statusBar = QRect(0, a.hScroll.top() + a.hScroll.height(), a.hScroll.width(), statusHeight);
    return a;
}

QPoint stationLabelTopLeft(double leftTwips, double topTwips)
{
    // The clamp runs after the conversion, so the result stays within 0..kMaxMapExtentPx.
    return QPoint(std::clamp(twipsToPx(leftTwips), 0, kMaxMapExtentPx),
                  std::clamp(twipsToPx(topTwips), 0, kMaxMapExtentPx));
}
