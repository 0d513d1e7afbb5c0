// Web publishing under load: a patrol of 255 stations on the simulated bus
// with publishing off and with publishing on while the server is down, and
// the delivery of 10,000 readings that waited in the outbox.
//
// The patrol runs on a virtual clock whose event processing also runs Qt's
// events, as the program's real clock does inside every wait: the refused
// connections and the retries of publishing happen during the patrol.

#include "support/bench_site.h"
#include "acquisition/acquisition.h"
#include "common/virtual_clock.h"
#include "config/setting_keys.h"
#include "device/simulator/sim_time.h"
#include "device/simulator/simulator_backend.h"
#include "storage/database.h"
#include "storage/store_files.h"
#include "web/web_outbox.h"
#include "web/web_publisher.h"
#include "web_test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A virtual clock whose waits also run Qt's own events (network replies).
class QtEventsVirtualClock final : public Clock {
public:
    QDateTime now() const override { return vc.now(); }
    std::int64_t monotonicMs() const override { return vc.monotonicMs(); }
    void sleepMs(int ms) override { vc.sleepMs(ms); }
    void processEvents() override
    {
        vc.processEvents();
        QCoreApplication::processEvents();
    }
    TimerId singleShot(std::int64_t delayMs, Callback cb) override { return vc.singleShot(delayMs, std::move(cb)); }
    TimerId repeating(std::int64_t intervalMs, Callback cb) override { return vc.repeating(intervalMs, std::move(cb)); }
    void cancel(TimerId id) override { vc.cancel(id); }

    VirtualClock vc;
};

class PublishingHost final : public AcquisitionHost {
public:
    bool CheckRight(int) override { return true; }
    void showMessage(const QString&, const QString&) override {}
    void PlayWav(const QString&) override {}
    void AutoRunRelays() override {}
    void ResetSoft() override {}
    void PublishReading(const QString& record) override
    {
        if (publisher)
            publisher->PublishReading(record);
    }
    QString ChkConnect() override { return {}; }
    WebPublisher* publisher = nullptr;
};

// 255 stations on the simulated bus; publishing to a server that is down.
struct Site {
    explicit Site(bool publishing)
    {
        ensureStoreFiles(app);
        const BusConfig bus = benchSiteBus(localMsOf(clock.now()), 255, stations);
        // A port that refuses: the server was there and has stopped.
        server.start();
        server.stop();
        writeSetting(app, keys::WebSite, server.hostText());
        writeSetting(app, keys::WebUserName, QStringLiteral("1234567890"));
        writeSetting(app, keys::WebPassWord, QStringLiteral("10_0_0_7"));
        writeSetting(app, keys::Send2WebYN, publishing ? QStringLiteral("1") : QStringLiteral("0"));
        publisher = std::make_unique<WebPublisher>(clock, app, WebPublisher::ShowLabel());
        host.publisher = publisher.get();
        sim = std::make_unique<SimulatorBackend>(clock, bus);
        link = std::make_unique<UsbLink>(clock, *sim, app);
        link->StartLink();
        model.resetStations(255);
        acquisition = std::make_unique<Acquisition>(clock, *link, app, model, host, stations);
    }

    QTemporaryDir dir;
    AppContext app{dir.path()};
    QtEventsVirtualClock clock;
    WebTestServer server;
    StationTexts stations;
    std::unique_ptr<WebPublisher> publisher;
    std::unique_ptr<SimulatorBackend> sim;
    std::unique_ptr<UsbLink> link;
    MainScreenModel model;
    PublishingHost host;
    std::unique_ptr<Acquisition> acquisition;
};

// Arg 0: publishing off; 1: on, server down. Counters: the patrol's own
// duration on the site (virtual seconds) and the readings left waiting.
void BM_Patrol255Stations(benchmark::State& state)
{
    const bool publishing = state.range(0) == 1;
    double patrolSeconds = 0;
    double waiting = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto site = std::make_unique<Site>(publishing);
        site->acquisition->Patrol(-1); // the first patrol writes the per-collector defaults
        const std::int64_t start = site->clock.monotonicMs();
        state.ResumeTiming();

        site->acquisition->Patrol(-1);

        state.PauseTiming();
        patrolSeconds = double(site->clock.monotonicMs() - start) / 1000.0;
        waiting = double(site->publisher->waiting());
        if (publishing && waiting < 255)
            state.SkipWithError("readings were lost");
        site.reset();
        state.ResumeTiming();
    }
    state.counters["patrol_s"] = patrolSeconds;
    state.counters["waiting"] = waiting;
}
BENCHMARK(BM_Patrol255Stations)
    ->ArgName("publishing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One reading written to the outbox (it is on disk when this returns).
void BM_OutboxAppend(benchmark::State& state)
{
    QTemporaryDir dir;
    WebOutbox outbox(dir.filePath(QStringLiteral("web_outbox.db")));
    const QString record = QStringLiteral("1|20260302080000|2026-03-02|08:00:00|1001|1|20|20|20|20|20|20|20|20");
    for (auto _ : state)
        benchmark::DoNotOptimize(outbox.append(record));
}
BENCHMARK(BM_OutboxAppend)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// 10,000 readings in the outbox are delivered to the local server on the real
// clock. Counter: the longest time the event loop went without running an
// event (a 10-ms timer stands for the windows).
void BM_DrainOutbox10000(benchmark::State& state)
{
    constexpr int kReadings = 10000;
    double longestGapMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const AppContext app(dir.path());
        WebTestServer server;
        server.start();
        writeSetting(app, keys::WebSite, server.hostText());
        writeSetting(app, keys::WebUserName, QStringLiteral("1234567890"));
        writeSetting(app, keys::WebPassWord, QStringLiteral("10_0_0_7"));
        writeSetting(app, keys::Send2WebYN, QStringLiteral("1"));
        WebOutbox outbox(WebPublisher::outboxFile(app));
        outbox.append(QStringLiteral("1|20260302080000|2026-03-02|08:00:00|1001|1|20|20|20|20|20|20|20|20"));
        {
            Database db = Database::open(outbox.path());
            Transaction tx(db);
            for (int i = 1; i < kReadings; ++i)
                db.execute(QStringLiteral("insert into outbox(record) values(?1)"),
                           {QStringLiteral("1|2026030208%1|2026-03-02|08:00:00|1001|%2|20|20|20|20|20|20|20|20")
                                .arg(i % 10000, 4, 10, QLatin1Char('0'))
                                .arg(i)});
            tx.commit();
        }
        WebPublisher publisher(realClock(), app, WebPublisher::ShowLabel());
        QEventLoop loop;
        QElapsedTimer sinceTick;
        QTimer ui;
        double gap = 0;
        QObject::connect(&ui, &QTimer::timeout, [&] {
            gap = std::max(gap, double(sinceTick.restart()));
        });
        state.ResumeTiming();

        sinceTick.start();
        ui.start(10);
        publisher.resume();
        while (publisher.waiting() > 0)
            loop.processEvents(QEventLoop::WaitForMoreEvents);

        state.PauseTiming();
        ui.stop();
        longestGapMs = std::max(longestGapMs, gap);
        if (server.readings(QStringLiteral("1234567890")).size() != kReadings)
            state.SkipWithError("not every reading arrived");
        state.ResumeTiming();
    }
    state.counters["longest_event_gap_ms"] = longestGapMs;
}
BENCHMARK(BM_DrainOutbox10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
