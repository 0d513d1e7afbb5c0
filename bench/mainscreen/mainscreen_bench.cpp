// The main screen with 255 stations: opening it (settings, station table,
// site picture, first paint) and its resident memory after a whole patrol on
// the simulated bus, run on a virtual clock.
#include "common/virtual_clock.h"
#include "config/station_table.h"
#include "device/simulator/bus_file.h"
#include "device/simulator/simulator_backend.h"
#include "storage/store_files.h"
#include "ui/main/main_window.h"
#include "ui/main/model/demo_home.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr int kStations = 255;

// Seed 7 and one section per collector, with ids 2001 to 2255 and pours 12 + (i % 10) × 20 hours
// back. For example, i = 3 gives "[collector 2004]" with "pour = -72h".
QString busText()
{
    QString text = QStringLiteral("[bus]\nseed = 7\n");
    for (int i = 0; i < kStations; ++i)
        text +=
            QStringLiteral("[collector %1]\npour = -%2h\n").arg(2001 + i).arg(12 + (i % 10) * 20);
    return text;
}

// A ProgramFolder with 255 stations on the built-in site picture.
struct Site {
    QTemporaryDir dir;
    AppContext ctx{dir.path()};
    VirtualClock clock;
    std::unique_ptr<SimulatorBackend> simulator;
    std::unique_ptr<UsbLink> link;

    Site()
    {
        // The simulator is made first because the link is built over it and keeps a reference to
        // it.
        simulator =
            std::make_unique<SimulatorBackend>(clock, *parseBusText(busText(), clock.now()));
        link = std::make_unique<UsbLink>(clock, *simulator, ctx);
        ensureStoreFiles(ctx);
        // Sets up the demo home for exactly the collectors the simulator has.
        prepareDemoHome(ctx, simulator->collectorIds());
        QFile ini(ctx.appSettingsFile());
        // Appended after the store files and the demo home have written the settings file; the
        // zero is read as the pause between stations.
        ini.open(QIODevice::Append);
        ini.write("[设置]\r\n站点间查询间歇=0\r\n"); // a patrol without pauses
    }

    std::unique_ptr<FrmMain> open()
    {
        auto window = std::make_unique<FrmMain>(clock, ctx, *link, QString());
        // No-op callbacks, so no message box or program exit stops the run.
        window->messageBox = [](const QString&, const QString&) {};
        window->endProgram = [](bool) {};
        window->load();
        window->resize(1280, 990);
        window->show();
        return window;
    }
};

// The second field of /proc/self/statm is the resident page count. For example, 25600 pages × 4096
// bytes / 1048576 = 100 MB. It returns 0 if the file cannot be read or has fewer than two fields.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

void BM_OpenMainScreenWith255Stations(benchmark::State& state)
{
    Site site;
    for (auto _ : state) {
        // A new window is made each iteration and destroyed at the end of the loop body, so
        // loading, first paint and teardown are all timed.
        std::unique_ptr<FrmMain> window = site.open();
        const QPixmap painted = window->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(BM_OpenMainScreenWith255Stations)->Unit(benchmark::kMillisecond);

void BM_PatrolOf255StationsThenResidentMemory(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh site per iteration, so the virtual clock and the store start from nothing.
        Site site;
        std::unique_ptr<FrmMain> window = site.open();
        // The first automatic patrol is due after a minute; 255 stations take
        // about three seconds each.
        site.clock.advance((60 + 3 * kStations + 120) * 1000LL);
        int shown = 0;
        // Counts the slots from 1 to 255 whose popup is visible after the patrol.
        for (int slot = 1; slot <= kStations; ++slot)
            shown += window->model().station(slot).popupVisible;
        state.counters["stations_shown"] = shown;
        // Paints before the memory is read, so the painted buffers are part of the resident
        // figure.
        window->grab();
        state.counters["rss_MB"] = residentMegabytes();
    }
}
BENCHMARK(BM_PatrolOf255StationsThenResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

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
