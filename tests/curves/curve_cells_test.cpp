#include "reports/curve_cells.h"
#include "reports/curve_chart.h"

#include <gtest/gtest.h>

namespace {

// A reading stored after the ones made before it (rowids count up).
CurveReading reading(const char* myId, std::initializer_list<const char*> values)
{
    static qint64 rowid = 0;
    CurveReading r;
    r.rowid = ++rowid;
    r.myId = myId;
    size_t i = 0;
    for (const char* v : values)
        r.t[i++] = v;
    return r;
}

CurveGeometry geometry(int days, int zoom = 100, const char* mask = "11111111")
{
    CurveRequest request;
    request.endDate = QDate(2026, 3, 2).addDays(days - 1);
    request.dayCount = days;
    request.zoom = zoom;
    request.mask = QString::fromUtf8(mask);
    return curveGeometry(request);
}

TEST(CurveGeometry, CapsAreWrittenBackAndPositionsFollow)
{
    const struct {
        int days, zoom;
        int daysUsed, zoomUsed, cellWidth, xR;
        QDate start;
    } cases[] = {
        {1, 100, 1, 100, 50, 6400, QDate(2026, 3, 10)},
        {40, 100, 31, 100, 50, 78400, QDate(2026, 2, 8)},
        {31, 0, 31, 200, 100, 152800, QDate(2026, 2, 8)},
        {2, 5, 2, 5, 2, 4240, QDate(2026, 3, 9)},    // 2.5 rounds to 2
        {2, 15, 2, 15, 8, 4720, QDate(2026, 3, 9)},  // 7.5 rounds to 8
        {1, 25, 1, 25, 12, 4600, QDate(2026, 3, 10)}, // 12.5 rounds to 12
        {1, 199, 1, 199, 100, 8776, QDate(2026, 3, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << " days, zoom " << c.zoom);
        CurveRequest request;
        request.endDate = QDate(2026, 3, 10);
        request.dayCount = c.days;
        request.zoom = c.zoom;
        const CurveGeometry g = curveGeometry(request);
        EXPECT_EQ(request.dayCount, c.daysUsed);
        EXPECT_EQ(request.zoom, c.zoomUsed);
        EXPECT_EQ(g.cellWidth, c.cellWidth);
        EXPECT_EQ(g.x0, 4000);
        EXPECT_EQ(g.xR, c.xR);
        EXPECT_EQ(g.surfaceWidth(), c.xR + 200);
        EXPECT_EQ(g.startDate, c.start);
    }
    CurveRequest backwards;
    backwards.endDate = QDate(2026, 3, 10);
    backwards.dayCount = 0;
    EXPECT_EQ(curveGeometry(backwards).dayCount, 0);
    EXPECT_EQ(backwards.dayCount, 0);
}

TEST(CurveGeometry, SensorColoursRunThroughTheSevenEntries)
{
    EXPECT_EQ(sensorColour(1), QColor(0, 0, 128));
    EXPECT_EQ(sensorColour(6), QColor(128, 128, 0));
    EXPECT_EQ(sensorColour(7), QColor(0, 0, 0));
    EXPECT_EQ(sensorColour(8), QColor(0, 0, 128));
}

TEST(CurveCells, AReadingFallsIntoTheHalfHourThatEndsAfterIt)
{
    const QDate start(2026, 3, 2);
    const struct {
        const char* myId;
        std::optional<int> cell;
    } cases[] = {
        {"20260302000000", 0},  {"20260302000059", 0},   {"20260302000100", 1},
        {"20260302001500", 1},  {"20260302003000", 1},   {"20260302003059", 1},
        {"20260302003100", 2},  {"20260302235900", 48},  {"20260303000000", 48},
        {"20260303000100", 49}, {"20260301235900", std::nullopt},
        {"2026030208", std::nullopt}, {"20260230080000", std::nullopt}, {"abcd0302080000", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.myId);
        EXPECT_EQ(CurveCells::cellOf(c.myId, start), c.cell);
    }
}

TEST(CurveCells, TakingReadingsIn)
{
    CurveCells cells(geometry(1, 100, "11111110"));
    cells.take(reading("20260302001000", {"20.5", "21.5", "-0.5", "E1", "", "---", "7", "9"}));
    EXPECT_EQ(cells.value(1, 1), 20); // halves go to the even neighbour
    EXPECT_EQ(cells.value(2, 1), 22);
    EXPECT_EQ(cells.value(3, 1), 0);
    EXPECT_EQ(cells.value(4, 1), CurveCells::kEmpty); // not a number: nothing taken
    EXPECT_EQ(cells.value(5, 1), CurveCells::kEmpty);
    EXPECT_EQ(cells.value(6, 1), CurveCells::kEmpty);
    EXPECT_EQ(cells.value(7, 1), 7);
    EXPECT_EQ(cells.value(8, 1), CurveCells::kEmpty); // switched off in the mask

    // A later reading of the same half hour overwrites, except where its text
    // is no number.
    cells.take(reading("20260302002500", {"30", "E1", "201", "202", "", "", "", "9"}));
    EXPECT_EQ(cells.value(1, 1), 30);
    EXPECT_EQ(cells.value(2, 1), 22);
    EXPECT_EQ(cells.value(3, 1), 201);
    EXPECT_EQ(cells.value(4, 1), 202);
    EXPECT_EQ(cells.lastCell(), 1);

    // The first minute of the first day and the next day are outside; the
    // first is also earlier than the latest reading, which stays the latest.
    cells.take(reading("20260302000030", {"99"}));
    EXPECT_EQ(cells.lastCell(), 1);
    cells.take(reading("20260303003000", {"98"}));
    EXPECT_EQ(cells.lastCell(), 48);
    for (int f = 2; f <= 48; ++f)
        ASSERT_EQ(cells.value(1, f), CurveCells::kEmpty) << f;
    EXPECT_EQ(cells.readingCount(), 4);
}

TEST(CurveCells, TheOrderOfTakingDoesNotMatter)
{
    // Three readings of one half hour and a later one, in time order: the
    // same second twice (stored one after the other), and one whose sensor 2
    // is no number.
    const std::vector<CurveReading> inOrder = {
        reading("20260302080500", {"10", "11", "12"}),
        reading("20260302081000", {"20", "21", "E1"}),
        reading("20260302081000", {"30", "---", "202"}),
        reading("20260302090000", {"40", "41", "42"}),
    };
    const std::vector<CurveReading> shuffled = {inOrder[3], inOrder[2], inOrder[0], inOrder[1]};
    for (const auto* readings : {&inOrder, &shuffled}) {
        CurveCells cells(geometry(1));
        for (const CurveReading& r : *readings)
            cells.take(r);
        EXPECT_EQ(cells.value(1, 17), 30);
        EXPECT_EQ(cells.value(2, 17), 21);
        EXPECT_EQ(cells.value(3, 17), 202);
        EXPECT_EQ(cells.value(1, 18), 40);
        EXPECT_EQ(cells.lastCell(), 18);
    }
}

TEST(CurveCells, EmptyAndFaultCellsAreDrawnAtTheValueBefore)
{
    CurveCells cells(geometry(1));
    // Sensor 1: 24 degrees in cells 1-4, fault codes in 5-7, 26 in cell 8.
    // Sensor 2: nothing before cell 10, then 18.
    for (int f = 1; f <= 10; ++f) {
        const std::string id = QDateTime(QDate(2026, 3, 2), QTime(0, 0))
                                   .addSecs(f * 1800)
                                   .toString(QStringLiteral("yyyyMMddHHmmss"))
                                   .toStdString();
        const char* s1 = f <= 4 ? "24" : f <= 7 ? (f == 6 ? "202" : "201") : "26";
        const char* s2 = f < 10 ? "202" : "18";
        cells.take(reading(id.c_str(), {s1, s2}));
    }
    const std::vector<int> one = cells.drawnValues(1);
    const std::vector<int> two = cells.drawnValues(2);
    EXPECT_EQ(std::vector<int>(one.begin(), one.begin() + 10),
              (std::vector<int>{24, 24, 24, 24, 24, 24, 24, 26, 26, 26}));
    EXPECT_EQ(std::vector<int>(two.begin(), two.begin() + 11),
              (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 18}));
    EXPECT_EQ(one.back(), 26); // carried on to the end of the day
}

TEST(CurveChartMarks, SetByADrawingWithReadingsOnly)
{
    CurveMarks marks{123, 456};
    CurveRequest request;
    request.endDate = QDate(2026, 3, 3);
    request.dayCount = 2;
    request.zoom = 15; // cells 8 twips wide
    const CurveChart none = CurveChart::fromReadings(request, {}, marks);
    EXPECT_FALSE(none.hasReadings());
    EXPECT_EQ(none.resultText(), QStringLiteral("该站点在设定的时间段内尚无数据！"));
    EXPECT_EQ(marks.lastReadingX, 123);
    EXPECT_EQ(marks.chartEndX, 456);

    const CurveChart some = CurveChart::fromReadings(
        request,
        {reading("20260302101500", {"20"}), reading("20260303064000", {"21"})}, marks);
    EXPECT_EQ(some.resultText(), QStringLiteral("该站点在设定的时间段内有数据存在！"));
    // The last reading: day 2, 06:40 is minute 1840, cell 62.
    EXPECT_EQ(marks.lastReadingX, 8 * 62 + 4000);
    EXPECT_EQ(marks.chartEndX, 8 * 96 + 4000);
    EXPECT_EQ(some.lastReadingX(), marks.lastReadingX);
}

} // namespace
