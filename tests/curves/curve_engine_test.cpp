#include "curve_fixture.h"
#include "text_recorder.h"

#include "reports/curve_painter.h"

#include <QFontMetricsF>

#include <QPainter>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGrey(192, 192, 192);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kTeal(0, 128, 128); // sensor 3#

// Every expected line (twips) has a pixel row (or column) within one pixel,
// and every pixel found belongs to one of them.
void expectLinesAt(const std::set<int>& found, const std::vector<double>& twips)
{
    for (double t : twips) {
        const int expected = static_cast<int>(t / 15);
        bool hit = false;
        for (int d = -1; d <= 1; ++d)
            hit = hit || found.count(expected + d);
        EXPECT_TRUE(hit) << "no line at " << t << " twips";
    }
    for (int px : found) {
        bool expected = false;
        for (double t : twips)
            expected = expected || std::abs(px - t / 15) <= 1.5;
        EXPECT_TRUE(expected) << "unexpected line at pixel " << px;
    }
}

// Columns right of the legend and the title (x from 3500 twips on).
std::set<int> columnsOf(const QImage& image, double yTwips, const QColor& colour)
{
    std::set<int> columns;
    const int y = static_cast<int>(yTwips / 15);
    for (int x = 3500 / 15; x < image.width(); ++x)
        if (image.pixelColor(x, y) == colour)
            columns.insert(x);
    return columns;
}

class CurveEngineTest : public CurveFixture {};

TEST_F(CurveEngineTest, FrameScaleLinesAndZeroLine)
{
    const QImage image = draw(1, QDate(2026, 3, 2), 2, 50).image();
    ASSERT_EQ(image.width(), (4000 + 50 * 48 + 200 + 14) / 15);
    ASSERT_EQ(image.height(), 409);
    const double x = 4000 + 150; // hour 3: no vertical line
    expectLinesAt(rowsOf(image, x, kGrey),
                  {1450, 1850, 2250, 2650, 3050, 3450, 3850, 4250, 4650, 5450});
    expectLinesAt(rowsOf(image, x, kBlack, 900, 6000), {1000, 5050, 5850});
    expectLinesAt(rowsOf(image, x, kRed, 4900, 5200), {5050}); // the band around the black line
    // The left axis is a red band over the whole height of the scale.
    EXPECT_TRUE(near(image, 4000 + 10, 3000, kRed) || near(image, 4000 - 10, 3000, kRed));
    EXPECT_TRUE(rowsOf(image, 4000 + 600, kRed, 1100, 4900).empty());
}

TEST_F(CurveEngineTest, HourLinesAndTicksByZoom)
{
    const struct {
        int zoom, days;
        std::vector<double> lines; // blue verticals (twips)
        std::vector<double> ticks;
    } cases[] = {
        // Every 6 hours, ticks every 12.
        {50, 2, {4000, 4300, 4600, 4900, 5200, 5500, 5800, 6100, 6400},
         {4000, 4600, 5200, 5800, 6400}},
        // Zoom 10: lines every 48 hours and at the right end; ticks every 48.
        {10, 3, {4000, 4480, 4720}, {4000, 4480}},
        // Zoom 60, 1 day: every 6 hours, ticks every 12.
        {60, 1, {4000, 4360, 4720, 5080, 5440}, {4000, 4720, 5440}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        const QImage image = draw(1, QDate(2026, 3, 2), c.days, c.zoom).image();
        expectLinesAt(columnsOf(image, 3000, kBlue), c.lines);
        expectLinesAt(columnsOf(image, 880, kBlue), c.ticks);
    }
}

TEST_F(CurveEngineTest, LegendAndTitleBoxes)
{
    const QImage image = draw(12, QDate(2026, 3, 2), 1, 100).image();
    const QFontMetricsF metrics(CurveChart::surfaceFont());
    const double h = metrics.height();
    const double w = metrics.horizontalAdvance("    各传感器温度记录曲线    ");
    auto columns = [&](double y, const QColor& colour) {
        std::set<int> found;
        for (int x = 0; x < 3900 / 15; ++x)
            if (image.pixelColor(x, int(y / 15)) == colour)
                found.insert(x);
        return found;
    };
    // The legend: a blue outline 800..2800 (its white box hides the face
    // coloured one but for a strip on the right and below).
    expectLinesAt(columns(3000, kBlue), {800, 2800});
    EXPECT_NE(image.pixelColor(2850 / 15, 3000 / 15), QColor(Qt::white));
    // The title: blue outline 600 .. 600 + w, red one 50 twips inside, from
    // 1350 - 3h to 1350 + 2h.
    const double y = 1350 + h; // below the title's texts
    expectLinesAt(columns(y, kBlue), {600, 600 + w});
    expectLinesAt(columns(y, kRed), {650, 600 + w - 50});
    expectLinesAt(rowsOf(image, 1000, kBlue, 0, 2200), {1350 - 3 * h, 1350 + 2 * h});
    expectLinesAt(rowsOf(image, 1000, kRed, 0, 2200), {1350 - 3 * h + 50, 1350 + 2 * h - 50});
}

TEST_F(CurveEngineTest, LegendBoxHoldsItsWidestAndItsLastEntryWithRoomToSpare)
{
    const QImage image = draw(12, QDate(2026, 3, 2), 1, 100).image();
    const QFontMetricsF metrics(CurveChart::surfaceFont());
    // The last entry, "传感器8", has its top at 2450 + 8 × 200 and its left at 2000.
    const double lastTop = 2450 + 200 * 8;
    const double lastBottom = lastTop + metrics.height();
    const double widestRight = 2000 + metrics.horizontalAdvance(QStringLiteral("传感器8"));
    // The outline's bottom and right edges: blue pixels below the entries and
    // right of the texts (left of the chart, which starts at 4000).
    const std::set<int> rows = rowsOf(image, 900, kBlue, lastTop, 5000);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(*rows.begin(), lastBottom / 15 + 3) << "the box's bottom touches the last entry";
    int right = 0;
    const int y = static_cast<int>((lastTop + metrics.height() / 2) / 15);
    for (int x = static_cast<int>(widestRight / 15); x < 3900 / 15 && !right; ++x)
        if (image.pixelColor(x, y) == kBlue)
            right = x;
    ASSERT_GT(right, 0);
    EXPECT_GE(right, widestRight / 15 + 3) << "the box's edge touches the widest entry";
}

TEST_F(CurveEngineTest, HalfHourGridFromZoom100)
{
    const QImage wide = draw(1, QDate(2026, 3, 2), 1, 100).image();
    EXPECT_TRUE(near(wide, 4050, 3000, kGrey));
    EXPECT_TRUE(near(wide, 4150, 3000, kGrey));
    const QImage narrow = draw(1, QDate(2026, 3, 2), 1, 90).image();
    EXPECT_TRUE(columnsOf(narrow, 3000, kGrey).empty());
}

// Texts: which label is printed where (baseline = top + ascent).
class CurveLabelsTest : public CurveFixture {
protected:
    TextRecorder recorder;
    QFontMetricsF metrics{CurveChart::surfaceFont()};

    void record(int station, int days, int zoom)
    {
        const CurveChart chart = draw(station, QDate(2026, 3, 3), days, zoom);
        QPainter painter(&recorder);
        chart.paint(painter);
    }
    void expectAt(const QString& text, double x, double top, size_t occurrence = 0)
    {
        const std::vector<TextRecorder::Text> found = recorder.find(text);
        ASSERT_GT(found.size(), occurrence) << text.toStdString();
        EXPECT_NEAR(found[occurrence].at.x(), x, 0.01) << text.toStdString();
        EXPECT_NEAR(found[occurrence].at.y(), top + metrics.ascent(), 0.01) << text.toStdString();
    }
    double width(const QString& text) const { return metrics.horizontalAdvance(text); }
    double h() const { return metrics.height(); }
};

TEST_F(CurveLabelsTest, ScaleTitleAndLegend)
{
    record(7, 1, 100);
    const QStringList scale = {" 100", " 90", " 80", " 70", " 60", " 50", " 40",
                               " 30",  " 20", " 10", " 0",  "-10", "-20"};
    for (int i = 0; i < scale.size(); ++i)
        expectAt(scale[i], 4000 - 400, 1000 + 400 * i);
    expectAt(QString(10, ' ') + "007#站点", 600, 1350 - 1.5 * h());
    expectAt("    各传感器温度记录曲线", 600, 1350);
    expectAt("图  例", 1500, 2350);
    for (int k = 1; k <= 8; ++k)
        expectAt(QStringLiteral("传感器%1").arg(k), 2000, 2450 + 200 * k);
    const QString caption = "温度值℃";
    for (int i = 0; i < 4; ++i)
        expectAt(caption.mid(i, 1), 4000 - 650, 1850 + 400 * i);
    EXPECT_EQ(recorder.find("图  例").front().colour, QColor(0, 0, 192));
    EXPECT_EQ(recorder.find("传感器4").front().colour, QColor(128, 0, 0));
    EXPECT_EQ(recorder.find("    各传感器温度记录曲线").front().colour, QColor(0, 0, 128));
}

TEST_F(CurveLabelsTest, ZoomHundredOneDay)
{
    record(1, 1, 100);
    const double dateLeft = int(width("yy年mm月dd日")) / 2;
    const double hourLeft = int(width("dd日")) / 2;
    const double dateTop = 780 - 2 * h() - 100;
    // Dates and hours at 0, 12 and 24 hours.
    expectAt("26年03月03日", 4000 - dateLeft, dateTop, 0);
    expectAt("26年03月03日", 5200 - dateLeft, dateTop, 1);
    expectAt("26年03月04日", 6400 - dateLeft, dateTop);
    expectAt("00时", 4000 - hourLeft, 780 - h(), 0);
    expectAt("12时", 5200 - hourLeft, 780 - h());
    expectAt("00时", 6400 - hourLeft, 780 - h(), 1);
    EXPECT_EQ(recorder.find("12时").size(), 1u);
    // The scale repeated left of the midnight line at 24 hours.
    const int lift = int(2 * h()) / 3;
    const QStringList repeated = {" 80", " 60", " 40", " 20", " 0", "-20"};
    for (int i = 0; i < repeated.size(); ++i)
        expectAt(repeated[i], 6400 - width("100"), 1800 + 800 * i - lift, 1);
    EXPECT_EQ(recorder.find(" 100").size(), 1u);
}

// Another quantity drawn in place of the temperatures: its own title,
// caption and scale (right-aligned, the top a round number), no limit lines.
TEST_F(CurveLabelsTest, SeriesScaleCaptionAndTitle)
{
    CurveChart chart = draw(7, QDate(2026, 3, 3), 1, 100);
    chart.setLimitLines({{50.0, QStringLiteral("limit")}});
    CurveSeries series;
    series.title = QStringLiteral("成熟度曲线");
    series.axisCaption = QStringLiteral("成熟度");
    series.runs[0] = {{{0, 0}, {12, 450}}, {{15, 450}, {24, 870}}};
    series.runs[1] = {{{0, 0}, {24, 5000}}}; // 2# is not shown: not on the scale
    chart.setSeries(series);
    QPainter painter(&recorder);
    CurveGeometry shown = chart.geometry();
    shown.mask = QStringLiteral("10111111");
    CurvePainter(painter, shown, 0, shown.surfaceWidth()).paint(chart);
    painter.end();

    for (int i = 0; i <= 10; ++i) {
        const QString label = QString::number(1000 - 100 * i);
        expectAt(label, 4000 - 100 - width(label), 1000 + 400 * i);
    }
    EXPECT_TRUE(recorder.find(" 100").empty());
    EXPECT_TRUE(recorder.find("limit").empty());
    expectAt("    成熟度曲线", 600, 1350);
    EXPECT_TRUE(recorder.find("    各传感器温度记录曲线").empty());
    const double captionX = 4000 - 100 - width("1000") - 100 - width("字");
    for (int i = 0; i < 3; ++i)
        expectAt(series.axisCaption.mid(i, 1), captionX, 1850 + 400 * i);
}

TEST(CurveSeriesScale, TopIsRoundAndHoldsTheLargestValue)
{
    const struct {
        double maximum, top;
    } cases[] = {{0, 10}, {-5, 10}, {9.5, 10}, {10, 10}, {10.5, 20}, {21, 25},
                 {480, 500}, {900, 1000}, {1001, 2000}, {2400, 2500}, {44640, 50000}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(seriesScaleTop(c.maximum), c.top) << c.maximum;
}

TEST_F(CurveLabelsTest, DateFormsByZoom)
{
    const struct {
        int zoom, days;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {150, 1, {"2026年03月03日", "12时"}, {"26年03月03日"}},
        {60, 1, {"03.03", "03.04", "12时"}, {"26年03月03日"}},
        // Below 50: month and day on two lines, hours, every 48 hours only.
        // The four days start on 28 February.
        {20, 4, {"02月", "28日", "03月", "02日", "04日", "00时"}, {"01日", "03日", "12时", "03.03"}},
        {50, 2, {"03.03", "03.04", "12时"}, {"26年03月03日"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        recorder.clear();
        record(1, c.days, c.zoom);
        for (const QString& t : c.present)
            EXPECT_FALSE(recorder.find(t).empty()) << t.toStdString();
        for (const QString& t : c.absent)
            EXPECT_TRUE(recorder.find(t).empty()) << t.toStdString();
    }
    recorder.clear();
    record(1, 4, 20);
    const double monthTop = 780 - 3 * h() - 100;
    expectAt("03月", 4000 + 960 - int(width("mm月")) / 2, monthTop);
    expectAt("02日", 4000 + 960 - int(width("dd日")) / 2, 780 - 2 * h() - 100);
}

// Readings of sensor 3# at known half hours, drawn at several layouts: the
// curve passes the pixels the values give, keeps the last value through
// gaps and fault codes, and ends at the last reading.
struct Layout {
    int zoom, days, unit; // unit: cells between two readings of the pattern
};

class CurvePlotTest : public CurveFixture, public ::testing::WithParamInterface<Layout> {};

TEST_P(CurvePlotTest, CurvePassesTheStoredValues)
{
    const Layout layout = GetParam();
    const QDate end(2026, 3, 31);
    const QDate start = end.addDays(-(std::min(layout.days, 31) - 1));
    auto at = [&](int cell) {
        return QDateTime(start, QTime(0, 0)).addSecs(qint64(cell) * layout.unit * 1800);
    };
    // Pattern position: 4 -> 50 (on a scale line), 8 -> 20, 9..12 fault codes
    // and marks, 16 -> 30 (the last reading).
    store(3, at(4), {"1", "1", "50"});
    store(3, at(8), {"1", "1", "20.4"});
    store(3, at(9), {"1", "1", "201"});
    store(3, at(10), {"1", "1", "E1"});
    store(3, at(11), {"1", "1", "202"});
    store(3, at(12), {"1", "1", "------"});
    store(3, at(16), {"1", "1", "30"});
    store(4, at(20), {"90", "90", "90"}); // another station

    const CurveChart chart = draw(3, end, layout.days, layout.zoom, "00100000");
    ASSERT_TRUE(chart.hasReadings());
    const CurveGeometry& g = chart.geometry();
    const QImage image = chart.image();
    auto x = [&](int position) { return double(g.cellX(position * layout.unit)); };

    EXPECT_EQ(chart.lastReadingX(), int(x(16)));
    EXPECT_TRUE(near(image, x(2), g.yOf(0), kTeal));   // nothing before: 0 degrees
    EXPECT_TRUE(near(image, x(4), 3050, kTeal));       // 50 degrees on the scale line
    EXPECT_TRUE(near(image, x(6), 3050, kTeal));       // carried on
    EXPECT_TRUE(near(image, x(8), g.yOf(20), kTeal));
    // Fault codes and marks are drawn at the value before, never as
    // temperatures of 201 or 202 degrees (above the top of the picture).
    for (int position : {9, 10, 11, 12, 14}) {
        SCOPED_TRACE(position);
        const std::set<int> rows = rowsOf(image, x(position) + 8 * g.cellWidth * layout.unit / 16, kTeal);
        ASSERT_FALSE(rows.empty());
        EXPECT_LE(std::abs(*rows.begin() - g.yOf(20) / 15), 2.5);
        EXPECT_LE(std::abs(*rows.rbegin() - g.yOf(20) / 15), 2.5);
    }
    EXPECT_TRUE(near(image, x(16), g.yOf(30), kTeal));
    // Nothing right of the last reading but its red mark.
    EXPECT_TRUE(rowsOf(image, x(16) + 60, kTeal).empty());
    EXPECT_TRUE(near(image, x(16), 3000, kRed));
    // Sensors switched off are not drawn.
    EXPECT_TRUE(rowsOf(image, x(6), QColor(0, 128, 0)).empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, CurvePlotTest,
                         ::testing::Values(Layout{200, 1, 1}, Layout{100, 2, 1}, Layout{50, 3, 1},
                                           Layout{20, 8, 4}, Layout{5, 31, 48}),
                         [](const auto& info) {
                             return "zoom" + std::to_string(info.param.zoom);
                         });

TEST_F(CurveEngineTest, APeakOfOneHalfHourSurvivesANarrowChart)
{
    // Zoom 5: about eight half hours share a pixel column.
    const QDate end(2026, 3, 31);
    const QDateTime start(end.addDays(-30), QTime(0, 0));
    std::vector<MeasurementRow> rows;
    for (int cell = 1; cell <= 200; ++cell)
        rows.push_back(rowAt(3, start.addSecs(cell * 1800), {"1", "1", cell == 101 ? "80" : "20"}));
    ASSERT_TRUE(MeasurementStore(home.context()).insert(rows));
    const CurveChart chart = draw(3, end, 31, 5, "00100000");
    const QImage image = chart.image();
    const double x = chart.geometry().cellX(101);
    EXPECT_TRUE(near(image, x, chart.geometry().yOf(80), kTeal));
    EXPECT_TRUE(near(image, x + 60, chart.geometry().yOf(20), kTeal));
}

TEST_F(CurveEngineTest, APeriodWithoutReadingsDrawsNoCurve)
{
    store(2, QDateTime(QDate(2026, 3, 1), QTime(10, 0)), {"30", "30", "30"});
    marks = {4321, 9999};
    const CurveChart chart = draw(2, QDate(2026, 2, 27), 3, 100);
    EXPECT_EQ(chart.resultText(), QStringLiteral("该站点在设定的时间段内尚无数据！"));
    EXPECT_EQ(marks.lastReadingX, 4321);
    EXPECT_EQ(marks.chartEndX, 9999);
    const QImage image = chart.image();
    for (int x = 4000 / 15 + 2; x < image.width(); x += 7)
        ASSERT_TRUE(rowsOf(image, x * 15.0, kTeal).empty()) << x;
}

TEST_F(CurveEngineTest, AStoreThatCannotBeReadSaysSo)
{
    QFile::remove(home.context().measurementStoreFile());
    const CurveChart chart = draw(2, QDate(2026, 2, 27), 3, 100);
    EXPECT_TRUE(chart.resultText().startsWith(QStringLiteral("测量数据库无法读取：")));
    EXPECT_FALSE(chart.hasReadings());
}

TEST(CurveScale, NumbersKeepTheSignsPlace)
{
    EXPECT_EQ(scaleNumber(100), QStringLiteral(" 100"));
    EXPECT_EQ(scaleNumber(0), QStringLiteral(" 0"));
    EXPECT_EQ(scaleNumber(-20), QStringLiteral("-20"));
}

} // namespace
