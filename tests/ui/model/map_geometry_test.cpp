#include "ui/main/model/map_geometry.h"

#include "config/station_record.h"
#include "shell/ui_units.h"

#include <limits>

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

// Whatever a station row says about the label's position, the label lands on
// the picture and the pop-up and mark placed beside it are computed without
// overflow.
TEST(MapGeometry, LabelPositionsFromAnyStationRowStayOnThePicture)
{
    struct Case {
        const char* row;
        QPoint expected;
    };
    const Case cases[] = {
        {"1;1001;1500;3000;;11111111;1", QPoint(100, 200)},
        {"1;1001;1e300;-1e300;;11111111;1", QPoint(kMaxMapExtentPx, 0)},
        {"1;1001;-1e300;1e300;;11111111;1", QPoint(0, kMaxMapExtentPx)},
        {"1;1001;1e20;1e10;;11111111;1", QPoint(kMaxMapExtentPx, kMaxMapExtentPx)},
        {"1;1001;nan;inf;;11111111;1", QPoint(0, 0)},
        {"1;1001;-inf;abc;;11111111;1", QPoint(0, 0)},
        {"1;1001;491505;491520;;11111111;1", QPoint(kMaxMapExtentPx, kMaxMapExtentPx)},
    };
    for (const Case& c : cases) {
        const std::optional<StationRecord> record = StationRecord::parse(QString::fromLatin1(c.row));
        ASSERT_TRUE(record) << c.row;
        const QPoint topLeft = stationLabelTopLeft(record->left(), record->top());
        EXPECT_EQ(topLeft, c.expected) << c.row;
        const QRect label(topLeft, QSize(40, 20));
        const QRect popup = popupRect(label, QSize(60, 130));
        EXPECT_EQ(popup.left(), label.right() + 1) << c.row;
        EXPECT_EQ(alarmMarkRect(label, QSize(16, 16)).right(), label.left() - 1) << c.row;
        EXPECT_GT(alarmTipPosition(popup, label, 50).x(), label.left()) << c.row;
    }
}

TEST(MapGeometry, TwipsSaturateInsteadOfOverflowing)
{
    struct Case {
        double twips;
        int px;
    };
    const Case cases[] = {
        {15, 1}, {22, 1}, {23, 2}, {-23, -2}, {1e300, 100'000'000}, {-1e300, -100'000'000},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 100'000'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(twipsToPx(c.twips), c.px) << c.twips;
}
