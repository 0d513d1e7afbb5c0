// CPU cost of the simulated devices: one frame written, its answer built,
// scheduled on the virtual clock and delivered. The goal is under 50 µs a frame,
// so that a virtual patrol of 255 stations costs well under a second.
#include "common/virtual_clock.h"
#include "device/simulator/sim_time.h"
#include "device/simulator/simulator_backend.h"

#include <benchmark/benchmark.h>

namespace {

// Start sets the virtual clock in Rig and, through localMsOf, the start passed to defaultBus in
// siteOf.
const QDateTime Start(QDate(2026, 3, 2), QTime(8, 0, 0));

// Bytes are copied from index 0 into a zero-filled payload, so every byte past the list stays 0.
HidPayload frame(std::initializer_list<int> bytes)
{
    HidPayload p{};
    std::size_t i = 0;
    for (int b : bytes)
        p[i++] = std::uint8_t(b);
    return p;
}

// A bus of `collectors` curve collectors 0101, 0102, ... and the default relays.
BusConfig siteOf(int collectors)
{
    // Only the default bus's first collector is kept, as a template. The rest of the bus,
    // including its relays, is left unchanged.
    BusConfig bus = defaultBus(localMsOf(Start));
    const CollectorConfig model = bus.collectors.front();
    bus.collectors.clear();
    for (int i = 0; i < collectors; ++i) {
        CollectorConfig c = model;
        // The second part of the pair runs 1 to 99 and then carries into the first. i = 0 gives
        // (1, 1), i = 98 gives (1, 99), i = 99 gives (2, 1) and i = 254 gives (3, 57).
        c.id = idText(1 + i / 99, 1 + i % 99);
        // layout cycles through 250, 55 and 0 by i % 3.
        c.layout = i % 3 == 0 ? 250 : i % 3 == 1 ? 55 : 0;
        bus.collectors.push_back(c);
    }
    return bus;
}

struct Rig {
    // clock is declared before sim, so it is already built when sim is given it.
    explicit Rig(BusConfig bus) : clock(Start), sim(clock, std::move(bus))
    {
        Transport::Events e;
        // Sums the first byte of each delivered report, so delivery has a result that
        // DoNotOptimize can hold.
        e.report = [this](const HidPayload& p) { received += p[0]; };
        sim.connect(e);
        clock.advance(0);
    }
    VirtualClock clock;
    SimulatorBackend sim;
    std::int64_t received = 0;
};

// Each iteration writes one request and then advances the virtual clock by 1000, so the answer
// scheduled for it is delivered in the same iteration. Items processed therefore equals frames
// answered.
void answerOne(benchmark::State& state, const HidPayload& request, int collectors)
{
    Rig rig(siteOf(collectors));
    for (auto _ : state) {
        rig.sim.write(request);
        rig.clock.advance(1000);
    }
    benchmark::DoNotOptimize(rig.received);
    state.SetItemsProcessed(state.iterations());
}

void BM_ReadCollector(benchmark::State& state)
{
    answerOne(state, frame({240, 241, 242, 1, 1, 0}), int(state.range(0)));
}
// The same request on 6 and on 255 collectors shows how the bus size changes its cost.
BENCHMARK(BM_ReadCollector)->Arg(6)->Arg(255);

void BM_ReadBackupRecord(benchmark::State& state)
{
    // 22 × (16 + 48 × 24) = 25,696, sent below as high byte 100 and low byte 96.
    const int address = 22 * (16 + 48 * 24);
    answerOne(state, frame({240, 241, 242, 1, 1, address / 256, address % 256, 1}), 6);
}
BENCHMARK(BM_ReadBackupRecord);

void BM_SetRelays(benchmark::State& state)
{
    answerOne(state, frame({240, 241, 242, 2, 22, 129}), 6);
}
BENCHMARK(BM_SetRelays);

void BM_ReadAdapterClock(benchmark::State& state)
{
    answerOne(state, frame({240, 241, 242, 114, 117, 0, 0, 0, 0}), 6);
}
BENCHMARK(BM_ReadAdapterClock);

void BM_FaultyReadCollector(benchmark::State& state)
{
    BusConfig bus = siteOf(6);
    // Only collector 0 gets these fault fields. The request below carries the pair (1, 1), the
    // same pair siteOf gives that collector.
    bus.collectors[0].fault.splitAt = 11;
    bus.collectors[0].fault.extraReports = 1;
    bus.collectors[0].fault.noiseReports = 1;
    Rig rig(std::move(bus));
    const HidPayload request = frame({240, 241, 242, 1, 1, 0});
    for (auto _ : state) {
        rig.sim.write(request);
        rig.clock.advance(1000);
    }
    benchmark::DoNotOptimize(rig.received);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FaultyReadCollector);

// A whole patrol of 255 stations, each read once.
void BM_Patrol255(benchmark::State& state)
{
    Rig rig(siteOf(255));
    std::vector<HidPayload> requests;
    for (int i = 0; i < 255; ++i)
        requests.push_back(frame({240, 241, 242, 1 + i / 99, 1 + i % 99, 0}));
    for (auto _ : state) {
        for (const HidPayload& r : requests) {
            rig.sim.write(r);
            rig.clock.advance(1000);
        }
    }
    benchmark::DoNotOptimize(rig.received);
    // 255 frames per iteration, so items per second counts frames.
    state.SetItemsProcessed(state.iterations() * 255);
}
BENCHMARK(BM_Patrol255)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
