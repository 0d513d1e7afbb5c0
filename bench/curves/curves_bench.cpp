// The temperature chart on site-sized stores:
// - a store of 1,000,000 rows in which station 1 holds 31 days of half-hour
//   readings (1,488 rows): query and draw a screen's worth, redraw after a
//   zoom or a scroll;
// - one station read every minute for 180 days (259,200 rows): the window's
//   31 days of it (44,640 rows) and the search for its first and last day.
// Each store is built once per run in a temporary ProgramFolder.
#include "common/app_context.h"
#include "reports/curve_chart.h"
#include "storage/curve_readings.h"
#include "storage/measurement_row.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

const QDate kEnd(2026, 3, 31);

class BenchStore {
    QTemporaryDir dir_; // before the context that names it
public:
    AppContext context{dir_.path()};

    template <typename Fill>
    explicit BenchStore(Fill fill)
    {
        ensureStoreFiles(context);
        fill(*this);
        flush();
    }

    // Appends `count` readings of `station`, `stepSeconds` apart, ending on kEnd.
    void add(int station, int count, int stepSeconds)
    {
        const QDateTime last(kEnd, QTime(23, 59, 0));
        for (int i = count - 1; i >= 0; --i) {
            const QDateTime at = last.addSecs(-qint64(i) * stepSeconds);
            const double hours = at.toSecsSinceEpoch() / 3600.0;
            std::array<QString, 8> t;
            for (int k = 0; k < 8; ++k)
                t[static_cast<size_t>(k)] = QString::number(40 + 15 * std::sin(hours / 30 + k), 'f', 1);
            pending_.push_back(measurementRowAt(at, QStringLiteral("1001"), QString::number(station), t));
            if (pending_.size() == 50000)
                flush();
        }
    }

private:
    void flush()
    {
        MeasurementStore(context).insert(pending_);
        pending_.clear();
    }

    std::vector<MeasurementRow> pending_;
};

// Station 1: 31 days of half-hour readings; 254 other stations fill the
// store to 1,000,000 rows over a year.
BenchStore& siteStore()
{
    static BenchStore store([](BenchStore& s) {
        s.add(1, 1488, 1800);
        const int rest = 1000000 - 1488;
        for (int station = 2; station <= 255; ++station)
            s.add(station, rest / 254 + (station - 2 < rest % 254 ? 1 : 0), 1200);
    });
    return store;
}

// One station read every minute for 180 days.
BenchStore& minuteStore()
{
    static BenchStore store([](BenchStore& s) { s.add(1, 259200, 60); });
    return store;
}

CurveChart load(BenchStore& store, int zoom)
{
    CurveRequest request;
    request.station = 1;
    request.endDate = kEnd;
    request.dayCount = 31;
    request.zoom = zoom;
    CurveMarks marks;
    return CurveChart::load(store.context, request, marks);
}

// A screen of 1920 x 1080 pixels showing the chart from `left` (twips).
void drawScreen(const CurveChart& chart, QImage& screen, double left)
{
    QPainter painter(&screen);
    painter.scale(1.0 / 15, 1.0 / 15);
    painter.translate(-left, 0);
    chart.paint(painter, left, left + 1920 * 15);
}

// The window's view: the last reading in the middle of the screen.
double lastReadingLeft(const CurveChart& chart)
{
    return std::max(0.0, chart.lastReadingX() - 960.0 * 15);
}

void BM_QueryAndDraw31DaysFromMillionRows(benchmark::State& state)
{
    BenchStore& store = siteStore();
    QImage screen(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        const CurveChart chart = load(store, 100);
        drawScreen(chart, screen, lastReadingLeft(chart));
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_QueryAndDraw31DaysFromMillionRows)->Unit(benchmark::kMillisecond);

void BM_ZoomRedraw(benchmark::State& state)
{
    BenchStore& store = siteStore();
    QImage screen(1920, 1080, QImage::Format_RGB32);
    const int zooms[] = {200, 150, 100, 50, 20, 5};
    int i = 0;
    for (auto _ : state) {
        const CurveChart chart = load(store, zooms[i++ % 6]);
        drawScreen(chart, screen, lastReadingLeft(chart));
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_ZoomRedraw)->Unit(benchmark::kMillisecond);

void BM_ScrollRedraw(benchmark::State& state)
{
    const CurveChart chart = load(siteStore(), 200);
    QImage screen(1920, 1080, QImage::Format_RGB32);
    double left = 0;
    for (auto _ : state) {
        drawScreen(chart, screen, left);
        left = std::fmod(left + 7777, chart.surfaceWidth() - 1920 * 15);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_ScrollRedraw)->Unit(benchmark::kMillisecond);

void BM_QueryAndDraw31DaysOfMinuteReadings(benchmark::State& state)
{
    BenchStore& store = minuteStore();
    QImage screen(1920, 1080, QImage::Format_RGB32);
    const int zoom = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const CurveChart chart = load(store, zoom);
        drawScreen(chart, screen, lastReadingLeft(chart));
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_QueryAndDraw31DaysOfMinuteReadings)->Arg(200)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_FirstAndLastDayOfMinuteReadings(benchmark::State& state)
{
    BenchStore& store = minuteStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(usableReadingSpan(store.context, 1));
}
BENCHMARK(BM_FirstAndLastDayOfMinuteReadings)->Unit(benchmark::kMillisecond);

void BM_WholePicture31DaysZoom200(benchmark::State& state)
{
    const CurveChart chart = load(siteStore(), 200);
    for (auto _ : state) {
        const QImage picture = chart.image();
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["width_px"] = chart.image().width();
}
BENCHMARK(BM_WholePicture31DaysZoom200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
