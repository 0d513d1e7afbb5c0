// Thermal control on a full site: 255 stations in five pours. One new reading
// (rules, suspect-sensor watch and maturity), and the recomputation of a
// 1,000,000-row store when the program starts or the pours change. Then the
// maturity curve of the curve window for a station read every minute for 180
// days, the 31 days drawn being the last (all 259,200 of its readings are
// counted).
#include "acquisition/main_screen_model.h"
#include "common/app_context.h"
#include "storage/database.h"
#include "storage/measurement_row.h"
#include "storage/store_files.h"
#include "reports/curve_geometry.h"
#include "thermal/maturity_curve.h"
#include "thermal/pour.h"
#include "thermal/thermal_monitor.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// 255 / 5 = 51 stations per pour.
constexpr int kStations = 255;
constexpr int kPours = 5;
constexpr int kRows = 1000000;
// Patrols are 1,800 seconds apart, one every half hour.
constexpr qint64 kPatrolSeconds = 1800;
const QDateTime kPlaced(QDate(2025, 6, 1), QTime(8, 0));

// A hydration-like curve: a rise to a peak after three days, then slow cooling.
double coreAt(int station, qint64 seconds)
{
    // Days since placement. At days = 3 both the power and exp factors equal 1, so the curve peaks
    // at 20 + rise; at days = 0 it starts at 20.
    const double days = static_cast<double>(seconds) / 86400.0;
    // rise runs from 45 to 54; station 77 gets 52 and peaks at 72.0 on day 3.
    const double rise = 45.0 + station % 10;
    return 20.0 + rise * std::pow(days / 3.0, 1.5) * std::exp(1.5 * (1.0 - days / 3.0));
}

std::vector<PourConfig> sitePours()
{
    std::vector<PourConfig> pours;
    for (int p = 0; p < kPours; ++p) {
        PourConfig pour;
        pour.name = QStringLiteral("P%1").arg(p + 1);
        pour.placedAt = kPlaced;
        pour.surfaceSensor = 8;
        // Pour p covers stations 1 + 51p through 51(p + 1), so P1 holds 1–51 and P5 holds 205–255.
        for (int s = 1 + p * (kStations / kPours); s <= (p + 1) * (kStations / kPours); ++s)
            pour.stations.push_back(s);
        pours.push_back(pour);
    }
    return pours;
}

SensorValues valuesAt(int station, qint64 seconds)
{
    SensorValues v;
    const double core = coreAt(station, seconds);
    for (int k = 0; k < 8; ++k)
        v[k] = std::round((core - k * 3.5) * 100.0) / 100.0;
    return v;
}

std::vector<ResolvedPour> resolvedSitePours()
{
    std::vector<ResolvedPour> resolved;
    for (const PourConfig& p : sitePours()) {
        ResolvedPour r{p, {}, {}};
        for (int s : p.stations)
            r.stations.push_back({s, {s, 1}, {s, 8}});
        resolved.push_back(r);
    }
    return resolved;
}

void BM_EvaluateOneReading(benchmark::State& state)
{
    ThermalEvaluator evaluator(resolvedSitePours());
    // Dereferenced without a check; kPlaced must convert.
    const qint64 start = *dateTimeSeconds(kPlaced);
    // Two days of history, so the 24-hour window is full.
    qint64 patrol = 0;
    // 96 patrols × 1,800 s = 172,800 s, two days of untimed history for all 255 stations.
    for (; patrol < 96; ++patrol) {
        for (int s = 1; s <= kStations; ++s)
            evaluator.add(s, start + patrol * kPatrolSeconds + s, valuesAt(s, patrol * kPatrolSeconds));
    }
    int station = 1;
    for (auto _ : state) {
        // Continues the same cadence: patrol × 1,800 plus the station number in seconds.
        const qint64 t = patrol * kPatrolSeconds + station;
        benchmark::DoNotOptimize(evaluator.add(station, start + t, valuesAt(station, t)));
        // After station 255 the loop wraps to station 1 of the next patrol, so the timed readings
        // keep going forward in time.
        if (++station > kStations) {
            station = 1;
            ++patrol;
        }
    }
}
BENCHMARK(BM_EvaluateOneReading)->Unit(benchmark::kMicrosecond);

// Rows are written straight through one prepared statement inside one
// transaction: a million rows would not fit a vector for MeasurementStore.
Statement prepareInsert(Database& db)
{
    return db.prepare(QStringLiteral(
        "INSERT INTO \"测量数据\"(MyId,接收日期,接收时间,主地址,站点编号,t1,t2,t3,t4,t5,t6,t7,t8) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
}

void insertRow(Statement& insert, const MeasurementRow& r)
{
    // Values are bound in the column order listed in prepareInsert.
    insert.bind({r.myId, r.date, r.time, r.collectorId, r.stationNumber, r.t[0], r.t[1], r.t[2],
                 r.t[3], r.t[4], r.t[5], r.t[6], r.t[7]});
    insert.step();
}

struct SiteHistory {
    QTemporaryDir dir;
    AppContext context{dir.path()};

    SiteHistory()
    {
        const auto started = std::chrono::steady_clock::now();
        ensureStoreFiles(context);
        // The pours are saved before the rows are written.
        PourStore(context).save(sitePours());
        Database db = Database::open(context.measurementStoreFile());
        Transaction transaction(db);
        Statement insert = prepareInsert(db);
        // 1,000,000 rows fill 3,922 patrols, about 3,922 × 1,800 s ≈ 81.7 days after placement.
        for (int row = 0; row < kRows; ++row) {
            const int station = 1 + row % kStations;
            // Row 300 is station 46 (300 % 255 = 45, plus 1) in patrol 1, so offset = 1 × 1,800 +
            // 46 = 1,846 s.
            const qint64 offset = (row / kStations) * kPatrolSeconds + station;
            const MeasurementRow r = measurementRowAt(
                kPlaced.addSecs(offset), QString::number(1000 + station), QString::number(station),
                [&] {
                    std::array<QString, 8> t;
                    const SensorValues v = valuesAt(station, offset);
                    for (int k = 0; k < 8; ++k)
                        t[k] = QString::number(*v[k], 'f', 2);
                    return t;
                }());
            insertRow(insert, r);
        }
        transaction.commit();
        db.close();
        std::fprintf(stderr, "history of %d rows built in %.1f s, %lld bytes\n", kRows,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                     static_cast<long long>(QFileInfo(context.measurementStoreFile()).size()));
    }
};

void BM_RecomputeWholeHistory(benchmark::State& state)
{
    // Built on the first call, before the timing loop starts.
    static SiteHistory history;
    MainScreenModel model;
    model.resetStations(kStations);
    // Station numbers map to themselves, and the string-list callback discards what it is given.
    ThermalMonitor monitor(history.context, model, [](int station) { return station; },
                           [](const QStringList&) {});
    for (auto _ : state)
        benchmark::DoNotOptimize(monitor.reload());
    // The counter reports the constant kRows, not a count taken from reload.
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_RecomputeWholeHistory)->Unit(benchmark::kMillisecond)->Iterations(2);

struct MinuteStation {
    static constexpr int kDays = 180;
    QTemporaryDir dir;
    AppContext context{dir.path()};

    MinuteStation()
    {
        ensureStoreFiles(context);
        PourConfig pour;
        pour.name = QStringLiteral("P");
        pour.placedAt = kPlaced;
        pour.stations = {1};
        PourStore(context).save({pour});
        Database db = Database::open(context.measurementStoreFile());
        Transaction transaction(db);
        Statement insert = prepareInsert(db);
        // 180 × 24 × 60 = 259,200 readings of station 1, one per minute.
        for (qint64 minute = 0; minute < kDays * 24 * 60; ++minute) {
            const SensorValues v = valuesAt(1, minute * 60);
            std::array<QString, 8> t;
            for (int k = 0; k < 8; ++k)
                t[k] = QString::number(*v[k], 'f', 2);
            const MeasurementRow r = measurementRowAt(kPlaced.addSecs(minute * 60), "1001", "1", t);
            insertRow(insert, r);
        }
        transaction.commit();
    }
};

void BM_MaturityCurveOfAMinuteStation(benchmark::State& state)
{
    static MinuteStation station;
    CurveRequest request;
    request.station = 1;
    // Day 179 after placement, the last day written, so the 31 days drawn are days 149 to 179.
    request.endDate = kPlaced.date().addDays(MinuteStation::kDays - 1);
    request.dayCount = 31;
    request.zoom = 100;
    // The geometry is computed once, outside the timed loop.
    const CurveGeometry geometry = curveGeometry(request);
    size_t points = 0;
    for (auto _ : state) {
        const CurveSeries series =
            maturitySeries(station.context, geometry, MaturityQuantity::TemperatureTimeFactor);
        // Length of the first entry of the first run, or 0 when that run is empty.
        points = series.runs[0].empty() ? 0 : series.runs[0][0].size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_MaturityCurveOfAMinuteStation)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
