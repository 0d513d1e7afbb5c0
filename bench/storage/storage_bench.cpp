// Measurement store on a site-sized file: 255 stations read about every 67
// minutes for six months, 1,000,000 rows. The store is built once per run in a
// temporary ProgramFolder and shared by every case.
#include "common/app_context.h"
#include "storage/database.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

constexpr int kStations = 255;
constexpr int kRows = 1000000;
// Rounds up: (1,000,000 + 254) / 255 = 3,922 patrols, the last holding only 145 rows.
constexpr int kPatrols = (kRows + kStations - 1) / kStations;
const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0, 0));
// 182 × 86,400 / 3,922 = 4,009 seconds in integer division, about 67 minutes between patrols.
constexpr int kPatrolSeconds = 182 * 86400 / kPatrols; // ~6 months in all

// Members are built in declared order: dir, then context from its path, then store from context.
// The constructor body runs only after all three exist.
struct SiteStore {
    QTemporaryDir dir;
    AppContext context{dir.path()};
    MeasurementStore store{context};

    SiteStore()
    {
        // The clock covers file creation, the inserts and the commit. The result goes to stderr
        // with the row count and file size.
        const auto started = std::chrono::steady_clock::now();
        ensureStoreFiles(context);
        Database db = Database::open(context.measurementStoreFile());
        Transaction transaction(db);
        Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO "
            "\"测量数据\"(MyId,接收日期,接收时间,主地址,站点编号,t1,t2,t3,t4,t5,t6,t7,t8) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // The fixed seed 42 gives the same values on every run.
        std::mt19937 random(42);
        std::uniform_int_distribution<int> centi(1500, 6500);
        int written = 0;
        // Both loops also stop once written reaches kRows, so the 3,922nd patrol ends after
        // station 145.
        for (int patrol = 0; patrol < kPatrols && written < kRows; ++patrol) {
            for (int station = 1; station <= kStations && written < kRows; ++station, ++written) {
                // Within a patrol, stations are 3 seconds apart, so station 255 is written 765
                // seconds after the patrol's start.
                const QDateTime at = kStart.addSecs(qint64(patrol) * kPatrolSeconds + station * 3);
                insert.reset();
                insert.bindText(1, myIdOf(at));
                insert.bindText(2, storedDate(at.date()));
                insert.bindText(3, storedTime(at.time()));
                insert.bindText(4,
                                QStringLiteral("%1").arg(1000 + station, 4, 10, QLatin1Char('0')));
                insert.bindText(5, QString::number(station));
                for (int t = 0; t < 8; ++t)
                    insert.bindText(6 + t, t == 7 ? kErrorCode202
                                                  : QString::number(centi(random) / 100.0, 'f', 2));
                insert.step();
            }
        }
        transaction.commit();
        // The connection that wrote the rows is closed here. Every case afterwards goes through
        // the store member.
        db.close();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "store of %d rows built in %.1f s, %lld bytes\n", written, seconds,
                     static_cast<long long>(QFileInfo(context.measurementStoreFile()).size()));
    }
};

SiteStore& site()
{
    // Built on the first call, before the calling case's timing loop starts, and shared by every
    // case after it.
    static SiteStore instance;
    return instance;
}

QDate dayOf(int index)
{
    // index % 150 keeps the day within the first 150 days. A 31-day range starting there ends on
    // day 179 at most, inside the 182 days of data.
    return kStart.date().addDays(index % 150);
}

void BM_OneStation31Days(benchmark::State& state)
{
    MeasurementStore& store = site().store;
    int i = 0;
    size_t rows = 0;
    for (auto _ : state) {
        // The start day steps 7 days per iteration. The station steps by 37, which shares no
        // factor with 255, so 255 iterations visit each station exactly once.
        const QDate from = dayOf(i * 7);
        const auto result =
            store.stationRowsBetween(1 + (i * 37) % kStations, from, from.addDays(30));
        rows = result.size();
        benchmark::DoNotOptimize(result.data());
        ++i;
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OneStation31Days)->Unit(benchmark::kMillisecond);

void BM_AllStationsOneDay(benchmark::State& state)
{
    MeasurementStore& store = site().store;
    int i = 0;
    size_t rows = 0;
    for (auto _ : state) {
        const QDate day = dayOf(i * 11);
        // One day holds about 86,400 / 4,009 ≈ 21.6 patrols, so roughly 5,500 rows from the base
        // data.
        const auto result = store.allStationsBetween(day, day);
        rows = result.size();
        benchmark::DoNotOptimize(result.data());
        ++i;
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_AllStationsOneDay)->Unit(benchmark::kMillisecond);

void BM_OneStationAllRows(benchmark::State& state)
{
    MeasurementStore& store = site().store;
    int i = 0;
    size_t rows = 0;
    for (auto _ : state) {
        // In the base data, stations 1 to 145 have 3,922 rows and the others 3,921.
        const auto result = store.stationRows(1 + (i++ * 37) % kStations);
        rows = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OneStationAllRows)->Unit(benchmark::kMillisecond);

void BM_OneStationOneDay(benchmark::State& state)
{
    MeasurementStore& store = site().store;
    int i = 0;
    size_t rows = 0;
    for (auto _ : state) {
        const auto result = store.stationRowsOn(1 + (i * 37) % kStations, dayOf(i * 13));
        rows = result.size();
        benchmark::DoNotOptimize(result.data());
        ++i;
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OneStationOneDay)->Unit(benchmark::kMillisecond);

// Every row in time order, as the web console walks the store.
void BM_AllRowsInTimeOrder(benchmark::State& state)
{
    MeasurementStore& store = site().store;
    qint64 rows = 0;
    for (auto _ : state) {
        // Reset on every pass so the counter holds one full walk. The visitor returns true for
        // each row.
        rows = 0;
        store.visitAllRows([&](const MeasurementRow& row) {
            benchmark::DoNotOptimize(row.myId.size());
            ++rows;
            return true;
        });
    }
    state.counters["rows"] = static_cast<double>(rows);
}
// Two passes over a million rows are enough for a stable time.
BENCHMARK(BM_AllRowsInTimeOrder)->Unit(benchmark::kMillisecond)->Iterations(2);

// The check of the whole file that precedes every start-up repair.
void BM_CheckWholeStore(benchmark::State& state)
{
    const QString path = site().store.path();
    for (auto _ : state)
        benchmark::DoNotOptimize(checkDatabase(path).ok());
}
BENCHMARK(BM_CheckWholeStore)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DataRepairOfARepairedStore(benchmark::State& state)
{
    MeasurementStore& store = site().store;
    // One untimed repair first, so every timed call starts on a store that has already been
    // repaired.
    store.dataRepair();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.dataRepair());
}
BENCHMARK(BM_DataRepairOfARepairedStore)->Unit(benchmark::kMillisecond);

// 10,000 rows as a merge or an old program leaves them: no date or time yet,
// raw marks in two sensors.
void BM_DataRepairAfter10000RawRows(benchmark::State& state)
{
    MeasurementStore& store = site().store;
    store.dataRepair();
    int batch = 0;
    for (auto _ : state) {
        // Building and inserting the batch are untimed; only dataRepair is measured.
        state.PauseTiming();
        std::vector<MeasurementRow> raw;
        raw.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            // Batch n starts on day 190 + n, past the 182 days of base data. Its 10,000 rows, 7
            // seconds apart, span 70,000 seconds, so each batch fits inside one day.
            const QDateTime at = kStart.addDays(190 + batch).addSecs(i * 7);
            MeasurementRow row = measurementRowAt(at, QStringLiteral("1001"),
                                                  QString::number(1 + i % kStations), {});
            row.date.clear();
            row.time.clear();
            // Every sensor is set to "21.50", then t[2] and t[5] are overwritten with the two raw
            // marks.
            row.t.fill(QStringLiteral("21.50"));
            row.t[2] = kRawSensorFault;
            row.t[5] = kRawNoData;
            raw.push_back(row);
        }
        // These rows stay in the shared store, so cases that run after this one see a store grown
        // by 10,000 rows per iteration.
        store.insert(raw);
        ++batch;
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.dataRepair());
    }
}
BENCHMARK(BM_DataRepairAfter10000RawRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// One reading appended as the patrol does it: open, insert, close.
void BM_AppendOneReading(benchmark::State& state)
{
    MeasurementStore& store = site().store;
    std::vector<double> milliseconds;
    int i = 0;
    for (auto _ : state) {
        // The measured time covers building the row as well as the insert.
        const auto started = std::chrono::steady_clock::now();
        const MeasurementRow row = measurementRowAt(
            kStart.addDays(200).addSecs(i++), QStringLiteral("1001"), QStringLiteral("1"),
            {"21.5", "22.0", "E1", "202", "23.25", "19.75", "20.0", "202"});
        store.insert(row);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        milliseconds.push_back(ms);
        // Under UseManualTime, this value is the iteration's reported time instead of wall time.
        state.SetIterationTime(ms / 1000.0);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    // With Iterations(500), the sorted times give the median at index 250 and the 95th percentile
    // at index 475.
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p95_ms"] = milliseconds[milliseconds.size() * 95 / 100];
}
BENCHMARK(BM_AppendOneReading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace

BENCHMARK_MAIN();
