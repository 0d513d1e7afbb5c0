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
    // 1200 x 900 client, 16-pixel bars, 24-pixel status bar; the right panel is
    // 2655 twips = 177 px wide, the band under the map 1500 twips = 100 px.
    const MainAreas a = mainAreas(QSize(1200, 900), 16, 24);
    EXPECT_EQ(a.rightPanel, QRect(1023, 0, 177, 900));
    EXPECT_EQ(a.vScroll, QRect(1007, 0, 16, 800));
    EXPECT_EQ(a.hScroll, QRect(0, 800, 1023, 16));
    EXPECT_EQ(a.mapFrame, QRect(0, 0, 1006, 800));
    EXPECT_EQ(a.statusBar, QRect(0, 816, 1023, 24));

    const MainAreas tiny = mainAreas(QSize(150, 60), 16, 24);
    EXPECT_GE(tiny.vScroll.height(), 0);
    EXPECT_GE(tiny.mapFrame.width(), 0);
}
