/*
 * Tests the curve view's helpers: the date ranges behind the buttons and their stepping, the zoom
 * list and how its texts are read, the zoom that fits a paper width, where the picture sits and
 * scrolls in its frame after drawing and dragging, and how a surface is cut into printed slices
 * and pages. The helpers take plain dates, texts and twip widths, so no chart is drawn.
 */
#include "reports/curve_view.h"

#include "config/station_table.h"

#include <gtest/gtest.h>

namespace {

using namespace curve_view;

TEST(CurveDates, ButtonsAndDayCount)
{
    const QDate today(2026, 3, 2);
    EXPECT_EQ(openingRange(today), (DateRange{QDate(2026, 2, 20), today}));
    // Both ends count: 31 January to 2 March is 31 days.
    EXPECT_EQ(todayRange(today), (DateRange{QDate(2026, 1, 31), today}));
    EXPECT_EQ(dayCount(todayRange(today)), 31);
    EXPECT_EQ(dayCount({today, today}), 1);
    // An end before the start gives 0 days, not a negative count.
    EXPECT_EQ(dayCount({today, today.addDays(-1)}), 0);
    // "<< " then a redraw shows the 11 days that end on the old start.
    const DateRange before{QDate(2026, 2, 10), QDate(2026, 3, 2)};
    const DateRange back = stepBack(before);
    EXPECT_EQ(back, (DateRange{QDate(2026, 1, 31), QDate(2026, 2, 10)}));
    EXPECT_EQ(dayCount(back), 11);
    // Forward keeps the end and moves the start to 20 February, again 11 days.
    EXPECT_EQ(stepForward(before), (DateRange{QDate(2026, 2, 20), QDate(2026, 3, 2)}));
    // Only the date part of each myId counts, and the range may cross a year end.
    EXPECT_EQ(rangeOfMyIds("20251230235959", "20260102000000"),
              (DateRange{QDate(2025, 12, 30), QDate(2026, 1, 2)}));
    EXPECT_EQ(dateText(QDate(2026, 3, 2)), QStringLiteral("2026-03-02"));
    EXPECT_EQ(dateOfText(QStringLiteral("2026-03-02")), QDate(2026, 3, 2));
    EXPECT_FALSE(dateOfText(QStringLiteral("2026/3/2x")).isValid());
}

TEST(CurveZoom, ListAndTexts)
{
    const QStringList entries = zoomEntries();
    // 11 entries from 200 down to 100 in tens, then 19 from 95 down to 5 in fives, then the two
    // paper entries.
    ASSERT_EQ(entries.size(), 11 + 19 + 2);
    EXPECT_EQ(entries.mid(9, 4), (QStringList{"110", "100", "95", "90"}));
    EXPECT_EQ(entries.front(), QStringLiteral("200"));
    EXPECT_EQ(entries.mid(29), (QStringList{"5", "A4横向", "A4纵向"}));

    const struct {
        const char* text;
        ZoomChoice::Kind kind;
        int zoom, target;
    } cases[] = {
        {"100", ZoomChoice::Fixed, 100, 0},       {"35", ZoomChoice::Fixed, 35, 0},
        {"0", ZoomChoice::Fixed, 0, 0},           {"xyz", ZoomChoice::Fixed, 0, 0},
        {"250", ZoomChoice::Fixed, 200, 0},       {"-5", ZoomChoice::Fixed, 0, 0},
        {"A4横向", ZoomChoice::PaperFit, 0, 12871}, {"A4纵向", ZoomChoice::PaperFit, 0, 8505},
        {"a4横向", ZoomChoice::Nothing, 0, 0},     {"A3", ZoomChoice::Nothing, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ZoomChoice choice = parseZoom(QString::fromUtf8(c.text));
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.zoom, c.zoom);
        EXPECT_EQ(choice.targetWidth, c.target);
    }
}

TEST(CurveZoom, PaperFit)
{
    const struct {
        int target, days, zoom;
    } cases[] = {
        {12871, 1, 199}, // 199 gives 8976, still short of the paper
        {8505, 3, 59},   // 61 gives 8592, the first to reach it
        {12871, 31, 11}, // 13 gives 13872
        {8505, 40, 5},   // capped at 31 days: 7 gives 9408
        {12871, 10, 35}, // 37 gives 13080
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.days);
        // The zoom keeps the surface narrower than the target. For 61 over 3 days: 4000 + 61 × 144
        // half hours / 2 + 200 = 8592, past 8505, so 59 is chosen.
        EXPECT_EQ(paperFitZoom(c.target, c.days), c.zoom);
        EXPECT_LT(surfaceWidth(c.zoom, c.days), c.target);
    }
    EXPECT_EQ(surfaceWidth(199, 1), 8976);
    EXPECT_EQ(surfaceWidth(61, 3), 8592);
}

TEST(CurvePlacement, AfterADrawing)
{
    // Narrower than the frame: centred, 200 twips to the right, no scrolling.
    const Placement centred = placementAfterDrawing(18000, 10000, 3, 6000, 11200);
    // Left is (18000 − 10000) / 2 + 200 = 4200.
    EXPECT_TRUE(centred.centred);
    EXPECT_EQ(centred.left, 4200);
    EXPECT_EQ(centred.scrollMax, 0);
    // Wider: the last reading in the middle of the frame, one scroll step per
    // day, the value where the last reading is.
    const Placement wide = placementAfterDrawing(18000, 78600, 31, 60000, 78400);
    EXPECT_FALSE(wide.centred);
    // The last reading lands at the frame's middle, 9000; there is one scroll step per day after
    // the first, 30 here.
    EXPECT_EQ(wide.left, 9000 - 60000);
    EXPECT_EQ(wide.scrollMax, 30);
    EXPECT_EQ(wide.scrollValue, 23); // 60000 / 78400 * 30 = 22.96
    // No reading drawn yet in this run: value 0.
    EXPECT_EQ(placementAfterDrawing(18000, 78600, 31, 0, 0).scrollValue, 0);
    EXPECT_EQ(placementAfterDrawing(18000, 78600, 31, 78400, 78400).scrollValue, 30);
}

TEST(CurvePlacement, ScrollClampAndDrag)
{
    const int frame = 18000;
    // Each step is 78600 / 31, truncated to 2535; from value 24 on, the left stops at 18000 −
    // 78600 = −60600.
    const int picture = 78600; // 31 days: one step 2535.48 -> 2535
    const struct {
        int value, left;
    } scrolls[] = {{0, 0}, {1, -2535}, {20, -50700}, {24, -60600}, {30, -60600}};
    for (const auto& s : scrolls)
        EXPECT_EQ(scrolledLeft(s.value, picture, 31, frame), s.left) << s.value;

    // The left stays between frame − picture and 0.
    EXPECT_EQ(clampLeft(500, frame, picture), 0);
    EXPECT_EQ(clampLeft(-70000, frame, picture), -60600);
    EXPECT_EQ(clampLeft(-3000, frame, picture), -3000);

    const struct {
        int left, pressed, released, result;
    } drags[] = {
        {-3000, 9000, 6000, -6000}, // dragged left by 3000
        {-3000, 6000, 9000, 0},     // right past the start
        {-60000, 9000, 6000, -60600},
        {-30000, 100, 100, -30000},
    };
    // The left moves by released − pressed, then is held to the same range as clampLeft.
    for (const auto& d : drags)
        EXPECT_EQ(draggedLeft(d.left, d.pressed, d.released, frame, picture), d.result)
            << d.left << " " << d.pressed << " " << d.released;
}

TEST(CurvePrinting, SlicesAndPages)
{
    // 29000 twips on a page 16838 wide (A4 across).
    EXPECT_EQ(sliceWidth(16838, false), 12838);
    EXPECT_EQ(sliceWidth(16838, true), 29676);
    // Pages round up: 29000 / 12838 needs 3.
    EXPECT_EQ(pageCount(29000, sliceWidth(16838, false)), 3);
    EXPECT_EQ(pageCount(29000, sliceWidth(16838, true)), 1);
    EXPECT_EQ(pageCount(25676, 12838), 2); // exactly two slices
    EXPECT_EQ(pageCount(25677, 12838), 3);
    // A page no wider than its margins gives 0 pages.
    EXPECT_EQ(pageCount(29000, sliceWidth(4000, false)), 0); // a page too narrow
    EXPECT_EQ(pageCount(29000, sliceWidth(1500, true)), 0);
}

} // namespace
