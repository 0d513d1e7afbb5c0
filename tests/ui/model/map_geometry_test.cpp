#include "ui/main/model/map_geometry.h"

#include <gtest/gtest.h>

TEST(MapGeometry, PopupBesideTheLabelCentredOnIt)
{
    struct Case {
        QRect label;
        QSize popup;
        QRect expected;
    };
    const Case cases[] = {
        {QRect(100, 200, 30, 20), QSize(40, 100), QRect(130, 160, 40, 100)},
        {QRect(0, 0, 31, 21), QSize(10, 10), QRect(31, 5, 10, 10)},
        {QRect(50, 10, 30, 20), QSize(40, 120), QRect(80, -40, 40, 120)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(popupRect(c.label, c.popup), c.expected);
}

TEST(MapGeometry, AlarmMarkLeftOfTheLabelTopAligned)
{
    EXPECT_EQ(alarmMarkRect(QRect(100, 200, 30, 20), QSize(18, 18)), QRect(82, 200, 18, 18));
    EXPECT_EQ(alarmMarkRect(QRect(5, 7, 30, 20), QSize(18, 18)), QRect(-13, 7, 18, 18));
}

TEST(MapGeometry, AlarmTipBesideThePopupThreeFifthsAboveTheMark)
{
    const QRect popup(130, 160, 40, 100);
    const QRect mark(82, 200, 18, 18);
    EXPECT_EQ(alarmTipPosition(popup, mark, 162), QPoint(170, 200 - 97));
    EXPECT_EQ(alarmTipPosition(popup, mark, 5), QPoint(170, 197));
}

TEST(MapGeometry, ScrollBarsMoveOnlyAPictureLargerThanTheFrame)
{
    struct Case {
        int picture, frame, requested;
        int maximum, value, offset;
    };
    const Case cases[] = {
        {500, 800, 7, 0, 0, 0},      // smaller picture: 0..0, no move
        {800, 800, 3, 0, 0, 0},      // same size
        {1800, 800, 0, 10, 0, 0},    // top/left
        {1800, 800, 5, 10, 5, -500}, // half-way: half the excess
        {1800, 800, 10, 10, 10, -1000},
        {1803, 800, 3, 10, 3, -300}, // 3 * 1003 / 10 cut to whole pixels
        {1800, 800, 14, 10, 10, -1000},
    };
    for (const Case& c : cases) {
        const ScrollPlacement p = scrollPlacement(c.picture, c.frame, c.requested);
        EXPECT_EQ(p.maximum, c.maximum) << c.picture << "/" << c.frame << "/" << c.requested;
        EXPECT_EQ(p.value, c.value) << c.picture << "/" << c.frame << "/" << c.requested;
        EXPECT_EQ(p.pictureOffset, c.offset) << c.picture << "/" << c.frame << "/" << c.requested;
    }
}

TEST(MapGeometry, AreasOfTheWindowFollowItsSize)
{
    // 16-pixel bars, 24-pixel status bar; the right panel is 2655 twips = 177 px
    // wide. The map is as high as the whole window less 1500 twips = 100 px, so
    // the caption, menu bar and borders (here 50 px) come out of that band and
    // the status bar ends near the bottom of the client area.
    struct Case {
        QSize client;
        int windowHeight;
        int mapHeight;
    };
    const Case cases[] = {
        {{1200, 850}, 900, 800}, // 50 px of caption, menu and borders
        {{1200, 900}, 900, 800}, // no decorations at all
        {{1200, 820}, 900, 780}, // thick decorations: the bars still fit
        {{150, 30}, 60, 0},      // smaller than the bars themselves
    };
    for (const Case& c : cases) {
        const MainAreas a = mainAreas(c.client, c.windowHeight, 16, 24);
        const int w = c.client.width();
        EXPECT_EQ(a.rightPanel, QRect(w - 177, 0, 177, c.client.height()));
        EXPECT_EQ(a.vScroll, QRect(w - 177 - 16, 0, 16, c.mapHeight));
        EXPECT_EQ(a.hScroll, QRect(0, c.mapHeight, w - 177, 16));
        EXPECT_EQ(a.mapFrame.height(), c.mapHeight);
        EXPECT_EQ(a.statusBar, QRect(0, c.mapHeight + 16, w - 177, 24));
        if (c.mapHeight > 0) {
            EXPECT_LE(a.statusBar.bottom(), c.client.height() - 1);
        }
    }
    const MainAreas a = mainAreas(QSize(1200, 850), 900, 16, 24);
    EXPECT_EQ(a.mapFrame, QRect(0, 0, 1006, 800));
    EXPECT_EQ(a.statusBar.bottom() + 1, 840); // 10 px above the client's bottom
}
