// Data maintenance on site-sized stores: compaction of a 1,000,000-row store
// (against the sqlite3 shell's VACUUM INTO of the same file), the merge of a
// 1,000,000-row backup that half overlaps the store, and the marks of the
// stored slots of one station and day in the retrieval window.
#include "backup/backup_slots.h"
#include "common/app_context.h"
#include "storage/data_maintenance.h"
#include "storage/database.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"
#include "storage/store_merge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kStations = 255;
constexpr int kRows = 1000000;
const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0, 0));
constexpr int kPatrolSeconds = 4000;

// Row `index` of a site's history: patrol index / 255, station index % 255 + 1;
// the same index always gives the same row.
void bindRow(Statement& insert, int index)
{
    const int station = index % kStations + 1;
    const QDateTime at = kStart.addSecs(qint64(index / kStations) * kPatrolSeconds + station * 3);
    insert.reset();
    insert.bindText(1, myIdOf(at));
    insert.bindText(2, storedDate(at.date()));
    insert.bindText(3, storedTime(at.time()));
    insert.bindText(4, QStringLiteral("%1").arg(1000 + station, 4, 10, QLatin1Char('0')));
    insert.bindText(5, QString::number(station));
    for (int t = 0; t < 8; ++t)
        insert.bindText(6 + t, QString::number(15.0 + ((index * 7 + t * 13) % 5000) / 100.0, 'f', 2));
}

// A store file in its own ProgramFolder holding the rows first..first+count-1.
struct StoreFile {
    QTemporaryDir dir;
    AppContext context{dir.path()};

    StoreFile(int first, int count)
    {
        const auto started = std::chrono::steady_clock::now();
        ensureStoreFiles(context);
        Database db = Database::open(context.measurementStoreFile());
        Transaction transaction(db);
        Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO \"测量数据\"(MyId,接收日期,接收时间,主地址,站点编号,t1,t2,t3,t4,t5,t6,t7,t8) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        for (int i = first; i < first + count; ++i) {
            bindRow(insert, i);
            insert.step();
        }
        transaction.commit();
        db.close();
        std::fprintf(stderr, "store of %d rows built in %.1f s, %lld bytes\n", count,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                     static_cast<long long>(QFileInfo(path()).size()));
    }
    QString path() const { return context.measurementStoreFile(); }
};

StoreFile& store()
{
    static StoreFile instance(0, kRows);
    return instance;
}

// Answers nothing; the steps run without questions.
class SilentHost final : public MaintenanceHost {
public:
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return path; }
    Answer ask(const QString&, bool) override { return Answer::No; }
    std::optional<QString> input(const QString&) override { return std::nullopt; }
    void message(const QString& text, const QString&) override { last = text; }
    QString path;
    QString last;
};

// The sqlite3 shell's VACUUM INTO of the same file, for comparison.
void BM_ShellVacuumInto(benchmark::State& state)
{
    const QString target = store().dir.filePath("shell.tmp");
    for (auto _ : state) {
        QFile::remove(target);
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"),
                    {store().path(), QStringLiteral("VACUUM INTO '%1'").arg(target)});
        if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
            state.SkipWithError("sqlite3 shell failed");
    }
    QFile::remove(target);
}
BENCHMARK(BM_ShellVacuumInto)->Unit(benchmark::kMillisecond)->Iterations(3);

// The compaction proper: a compacted copy, synced and renamed over the store.
void BM_CompactStore(benchmark::State& state)
{
    const QString temporary = store().context.filePath(QStringLiteral("xx.tmp"));
    for (auto _ : state) {
        QFile::remove(temporary);
        if (!compactStoreInto(store().path(), temporary).ok() ||
            !replaceFile(temporary, store().path()).ok())
            state.SkipWithError("compaction failed");
    }
}
BENCHMARK(BM_CompactStore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole "执行压缩": safety copy into dataBAK, quick check, compaction.
void BM_CompactButton(benchmark::State& state)
{
    SilentHost host;
    int n = 0;
    DataMaintenance maintenance(store().context, host,
                                [&] { return kStart.addSecs(++n); });
    for (auto _ : state) {
        maintenance.compact();
        state.PauseTiming();
        QDir(store().context.filePath(QStringLiteral("dataBAK"))).removeRecursively();
        state.ResumeTiming();
    }
    std::fprintf(stderr, "%s\n", host.last.toLocal8Bit().constData());
}
BENCHMARK(BM_CompactButton)->Unit(benchmark::kMillisecond)->Iterations(2);

// 1,000,000 backup rows, half of them held by the 1,000,000-row store already.
void BM_MergeHalfOverlappingBackup(benchmark::State& state)
{
    static StoreFile backup(kRows / 2, kRows);
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("store.mdb"));
    MergeOutcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(store().path(), copy);
        state.ResumeTiming();
        outcome = mergeReadingsFrom(copy, backup.path());
        if (!outcome.ok())
            state.SkipWithError("merge failed");
    }
    state.counters["added"] = static_cast<double>(outcome.added);
    state.counters["skipped"] = static_cast<double>(outcome.skipped);
}
BENCHMARK(BM_MergeHalfOverlappingBackup)->Unit(benchmark::kMillisecond)->Iterations(1);

// The marks of the retrieval window's slot list for one station and day.
void BM_MarkStoredSlotsOfOneDay(benchmark::State& state)
{
    MeasurementStore measurements(store().context);
    int i = 0;
    int marked = 0;
    for (auto _ : state) {
        const auto marks = storedSlots(measurements, 1 + (i * 37) % kStations,
                                       kStart.date().addDays((i * 13) % 40));
        marked = static_cast<int>(std::count(marks.begin(), marks.end(), true));
        ++i;
    }
    state.counters["marked"] = marked;
}
BENCHMARK(BM_MarkStoredSlotsOfOneDay)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
