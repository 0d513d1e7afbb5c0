// Speed of the acquisition: decoding one reply, and the CPU cost of a whole
// patrol of 255 stations on the simulated bus (virtual clock, so the waits
// cost nothing but the events they run).

#include "support/bench_site.h"
#include "acquisition/acquisition.h"
#include "common/virtual_clock.h"
#include "config/setting_keys.h"
#include "device/replies.h"
#include "device/simulator/sim_time.h"
#include "device/simulator/simulator_backend.h"
#include "storage/store_files.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A received text as the link holds it: one 64-value report with the reply of
// collector 12/34 (layout 250) and zeros after it.
QString receivedReport()
{
    QString text = "246,247,248,12,34,23,24,195,140,30,31,32,33,50,7,100,0,99,1,2,3,250,";
    for (int i = 22; i < 64; ++i)
        text += "0,";
    return text;
}

void BM_DecodeCorrectSubstituteOneReply(benchmark::State& state)
{
    const QString received = receivedReport();
    const HardwareId id{12, 34};
    const QString adjust = "0.5,-1,0,0.25,0,0,-0.5,1";
    const SubstitutionSettings substitution{"1#,1#,1#,1#,1#,1#,1#,2#", "0,0,0,0,0,0,0,-2",
                                            "0,0,0,0,0,0,0,1"};
    SeededSubstitutionOffsets offsets(1);
    for (auto _ : state) {
        const CollectorReply reply = recogniseCollectorReply(received, id);
        Reading reading = decodeReading(reply.values);
        applyCorrections(reading, adjust);
        applySubstitutions(reading, substitution, offsets);
        applySensorFlags(reading, QStringLiteral("11111111"));
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_DecodeCorrectSubstituteOneReply);

class QuietHost final : public AcquisitionHost {
public:
    bool CheckRight(int) override { return true; }
    void showMessage(const QString&, const QString&) override {}
    void PlayWav(const QString&) override {}
    void AutoRunRelays() override {}
    void ResetSoft() override {}
    void PublishReading(const QString&) override {}
    QString ChkConnect() override { return {}; }
};

// A site of 255 stations on the simulated bus in a fresh ProgramFolder.
struct Site {
    Site()
    {
        ensureStoreFiles(app);
        const BusConfig bus = benchSiteBus(localMsOf(clock.now()), 255, stations);
        sim = std::make_unique<SimulatorBackend>(clock, bus);
        link = std::make_unique<UsbLink>(clock, *sim, app);
        link->StartLink();
        model.resetStations(255);
        acquisition = std::make_unique<Acquisition>(clock, *link, app, model, host, stations);
    }

    QTemporaryDir dir;
    AppContext app{dir.path()};
    VirtualClock clock;
    StationTexts stations;
    std::unique_ptr<SimulatorBackend> sim;
    std::unique_ptr<UsbLink> link;
    MainScreenModel model;
    QuietHost host;
    std::unique_ptr<Acquisition> acquisition;
};

// state.range(0): patrols run before the measured one. The first patrol of a
// fresh folder also writes the empty per-collector settings back (1020 file
// writes); later patrols find them.
void BM_Patrol255StationsOnTheSimulator(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto site = std::make_unique<Site>();
        for (int i = 0; i < state.range(0); ++i)
            site->acquisition->Patrol(-1);
        site->sim->clearLogs();
        state.ResumeTiming();

        site->acquisition->Patrol(-1);

        state.PauseTiming();
        if (site->sim->frameCount(FrameKind::ReadCollector) != 255)
            state.SkipWithError("not every station was read");
        site.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Patrol255StationsOnTheSimulator)
    ->ArgName("earlierPatrols")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
