// The layout editor on a large site: 255 stations on a 4000 x 3000 site plan.
// Opening it (station table, picture, first paint) and one drag step of a
// label (the area repainted is reported as a counter).
#include "common/virtual_clock.h"
#include "config/setting_keys.h"
#include "config/station_table.h"
#include "storage/store_files.h"
#include "ui/dialogs/layout_canvas_window.h"
#include "ui/dialogs/xt_setup_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The stations are placed 17 to a row, so 255 stations fill 15 rows.
constexpr int kStations = 255;

// A ProgramFolder with 255 stations on a 4000 x 3000 JPEG site plan.
struct Site {
    QTemporaryDir dir;
    AppContext ctx{dir.path()};
    VirtualClock clock;

    Site()
    {
        ensureStoreFiles(ctx);
        StationTable table;
        for (int i = 0; i < kStations; ++i) {
            // Column i % 17 and row i / 17 from a 1500 margin. For example, i = 20 is column 3,
            // row 1: left 1500 + 3 × 3300 = 11400, top 1500 + 2850 = 4350.
            const double left = 1500.0 + (i % 17) * 3300.0;
            const double top = 1500.0 + (i / 17) * 2850.0;
            table.append(StationRecord::newStation(left, top));
            // Records are numbered from 1. The record is copied into r, so the edited copy must be
            // written back with setRecord.
            StationRecord r = *table.record(i + 1);
            r.setField(StationRecord::Number, QString::number(i + 1));
            r.setField(StationRecord::HardwareId, QString::number(2001 + i));
            r.setField(StationRecord::SensorFlags, QStringLiteral("11111111"));
            r.setField(StationRecord::Enabled, QStringLiteral("1"));
            table.setRecord(i + 1, r);
        }
        // Saved to the folder so that the editor's load reads the 255 stations from there.
        table.save(ctx);
        // A site plan with lines and text, as a scanned drawing would have.
        QImage plan(4000, 3000, QImage::Format_RGB32);
        plan.fill(Qt::white);
        QPainter p(&plan);
        p.setPen(QPen(Qt::darkGray, 3));
        // 32 slanted lines (4000 / 125) and 30 near-horizontal ones (3000 / 100), then 120 labels,
        // 12 to a row, give the JPEG detail to decode.
        for (int x = 0; x < 4000; x += 125)
            p.drawLine(x, 0, x + 300, 3000);
        for (int y = 0; y < 3000; y += 100)
            p.drawLine(0, y, 4000, y + 50);
        p.setFont(QFont(QStringLiteral("sans"), 28));
        for (int i = 0; i < 120; ++i)
            p.drawText(60 + (i % 12) * 320, 120 + (i / 12) * 290,
                       QStringLiteral("B-%1 C30").arg(i));
        p.end();
        const QString file = ctx.filePath(QStringLiteral("plan.jpg"));
        plan.save(file, "JPG", 85);
        // These settings turn the site plan on and point it at the saved JPEG.
        writeSetting(ctx, keys::MapUse, QStringLiteral("1"));
        writeSetting(ctx, keys::MapFile, file);
    }

    std::unique_ptr<FrmXtSetup> open()
    {
        auto editor = std::make_unique<FrmXtSetup>(ctx, clock, kStations);
        // A no-op message box, so no modal dialog can stop the benchmark.
        editor->messageBox = [](const QString&, const QString&) {};
        editor->load();
        editor->resize(1280, 990);
        editor->show();
        return editor;
    }
};

void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons held)
{
    // The event carries both the local and the global position; the button is always LeftButton,
    // and `held` gives the buttons still down.
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void BM_OpenLayoutEditor255StationsOn4000x3000(benchmark::State& state)
{
    Site site;
    // The editor is built, loaded, shown, grabbed and destroyed inside each iteration, so its
    // destruction is timed as well.
    for (auto _ : state) {
        std::unique_ptr<FrmXtSetup> editor = site.open();
        // The first paint of the whole window.
        const QPixmap painted = editor->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(BM_OpenLayoutEditor255StationsOn4000x3000)->Unit(benchmark::kMillisecond);

void BM_DragStepOfOneLabel(benchmark::State& state)
{
    Site site;
    std::unique_ptr<FrmXtSetup> editor = site.open();
    editor->chooseMode(1);
    LayoutCanvas* canvas = editor->canvas();
    // Lets the show and layout events run before the label's rectangle is read.
    QApplication::processEvents();
    const QRect label = canvas->labelRect(20);
    send(canvas, QEvent::MouseButtonPress, label.center(), Qt::LeftButton);
    // Discards the area repainted by the press, so only the moves are counted.
    canvas->takeRepainted();
    int step = 0;
    qint64 area = 0;
    for (auto _ : state) {
        // Moves 0 to 199 pixels right, then one pixel further down every 200 steps. For example,
        // step 205 is (5, 1) from the label's top-left corner.
        const QPoint to = label.topLeft() + QPoint(step % 200, (step / 200) % 100);
        send(canvas, QEvent::MouseMove, to, Qt::LeftButton);
        // The repaint happens while the events are processed, so takeRepainted sees the region of
        // this step.
        QApplication::processEvents();
        const QRegion repainted = canvas->takeRepainted();
        for (const QRect& r : repainted)
            area += qint64(r.width()) * r.height();
        ++step;
    }
    // The average area per step; max(step, 1) keeps the division defined when no step ran.
    state.counters["repainted_px_per_step"] =
        benchmark::Counter(double(area) / double(std::max(step, 1)));
    state.counters["canvas_px"] = double(canvas->width()) * canvas->height();
}
BENCHMARK(BM_DragStepOfOneLabel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
