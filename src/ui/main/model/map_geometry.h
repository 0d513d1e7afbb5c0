#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Placement rules of the main screen, in pixels (positions given in twips are
// converted where they are defined).

// The largest picture the map shows, in pixels along either side.
constexpr int kMaxMapExtentPx = 32767;

// Where a station label goes, from its position in twips as the station record
// holds it: kept on the largest picture the map can show, so that whatever a
// record says (1e300, -1e300, text), the label and everything placed beside it
// stay within reach and no coordinate overflows.
QPoint stationLabelTopLeft(double leftTwips, double topTwips);

// The value pop-up: its left edge is the label's right edge, its vertical
// centre the label's vertical centre.
QRect popupRect(const QRect& label, const QSize& popupSize);

// The alarm mark: its right edge is the label's left edge, its top the label's top.
QRect alarmMarkRect(const QRect& label, const QSize& markSize);

// The alarm tip: left at the pop-up's right edge, top three fifths of the tip's
// height above the mark's top.
QPoint alarmTipPosition(const QRect& popup, const QRect& mark, int tipHeight);

// One scroll bar of the map: with a picture larger than the frame the bar runs
// 0..10 and the picture is moved by value tenths of the excess; otherwise the
// bar is 0..0 and the picture stays at 0.
struct ScrollPlacement {
    int maximum = 0;
    int value = 0;
    int pictureOffset = 0; // left (or top) of the picture in the frame, <= 0
};
ScrollPlacement scrollPlacement(int pictureExtent, int frameExtent, int requestedValue);

// The areas of the main window's client area, recomputed at every resize.
struct MainAreas {
    QRect rightPanel;
    QRect vScroll;
    QRect hScroll;
    QRect mapFrame;
    QRect statusBar;
};
// `client`: the window's client area below the menu bar, in whose coordinates
// the areas are given; `windowHeight`: the height of the whole window (caption,
// menu bar and borders included), from which the map's height is measured
// (the window's height less 1500 twips), so that the scroll bar and the status
// bar close the client area at its bottom; they always stay inside it.
// `scrollBarExtent`: width of the vertical bar and height of the horizontal
// one; `statusHeight`: height of the status bar.
MainAreas mainAreas(const QSize& client, int windowHeight, int scrollBarExtent, int statusHeight);

// Width of the right panel, 2655 twips.
int rightPanelWidth();
