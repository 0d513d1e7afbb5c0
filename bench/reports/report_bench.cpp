// Reports on a month of a full site: 255 stations read every half hour for 31
// days, 379,440 rows. The store is built once per run in a temporary
// ProgramFolder and shared by every case. The all-stations export reports the
// peak resident memory of the export alone (the peak is reset before it).
#include "common/app_context.h"
#include "reports/quick_report.h"
#include "reports/rate_table.h"
#include "reports/report_export.h"
#include "reports/report_list.h"
#include "reports/sheet_xlsx_file.h"
#include "storage/database.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

// kStations × kDays × kReadingsPerDay = 255 × 31 × 48 = 379,440 rows, the count the constructor
// below inserts.
constexpr int kStations = 255;
constexpr int kDays = 31;
constexpr int kReadingsPerDay = 48;
const QDate kFirstDay(2026, 3, 1);

// Members are built in declared order, and context reads dir.path(), so dir must stay declared
// before context.
struct SiteMonth {
    QTemporaryDir dir;
    AppContext context{dir.path()};

    // Builds the whole month once. Store files are created first, then every row goes through one
    // prepared insert inside a single transaction that is committed after the last row.
    SiteMonth()
    {
        ensureStoreFiles(context);
        Database db = Database::open(context.measurementStoreFile());
        Transaction transaction(db);
        Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO "
            "\"测量数据\"(MyId,接收日期,接收时间,主地址,站点编号,t1,t2,t3,t4,t5,t6,t7,t8) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // The fixed seed 7 gives the same sensor values on every run, so timings compare across
        // runs.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> centi(1500, 6500);
        // The loop order of day, half-hour slot, then station writes rows in time order, with all
        // 255 stations of a slot next to each other.
        for (int day = 0; day < kDays; ++day)
            for (int slot = 0; slot < kReadingsPerDay; ++slot)
                for (int station = 1; station <= kStations; ++station) {
                    // Slot 2n becomes n:00 and slot 2n+1 becomes n:30, so slot 47 is 23:30.
                    // station % 60 supplies the seconds, so stations 60, 120, 180 and 240 share
                    // second 0.
                    const QDateTime at(kFirstDay.addDays(day),
                                       QTime(slot / 2, (slot % 2) * 30, station % 60));
                    // reset() before the new bindings lets the one prepared statement serve every
                    // row.
                    insert.reset();
                    insert.bindText(1, myIdOf(at));
                    insert.bindText(2, storedDate(at.date()));
                    insert.bindText(3, storedTime(at.time()));
                    // Column 4 gets the station zero-padded to four digits (station 77 gives
                    // "0077"). Column 5 gets the plain number.
                    insert.bindText(4, QStringLiteral("%1").arg(station, 4, 10, QLatin1Char('0')));
                    insert.bindText(5, QString::number(station));
                    // Placeholders 6 to 13 are t1..t8. The first seven get a random 1500..6500
                    // divided by 100 and printed with one decimal (4237 gives "42.4"). t8 is
                    // always the text "202".
                    for (int k = 0; k < 8; ++k)
                        insert.bindText(6 + k,
                                        k == 7 ? QStringLiteral("202")
                                               : QString::number(centi(random) / 100.0, 'f', 1));
                    insert.step();
                }
        transaction.commit();
    }
};

// As a function-local static, the month is built on the first call, before that case's timing loop
// starts. Every later case reuses the same store and folder.
SiteMonth& site()
{
    static SiteMonth month;
    return month;
}

// 30 days after kFirstDay, so an inclusive range from kFirstDay to kLastDay covers all 31 days.
const QDate kLastDay = kFirstDay.addDays(kDays - 1);

// Reads the VmHWM line of /proc/self/status, which Linux reports in kB. A line "VmHWM:   123456
// kB" loses its 6-character label, is trimmed to "123456 kB" and yields 123456. Returns 0 when the
// file can't be opened or has no such line, as on systems without /proc.
long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// On Linux, writing "5" to /proc/self/clear_refs resets the process's peak resident size, so the
// next VmHWM reading covers only what follows. If the file can't be opened, nothing is reset.
void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_ReportListOneStation31Days(benchmark::State& state)
{
    SiteMonth& s = site();
    qint64 rows = 0;
    // Every iteration lists the same station 77 over the same range. The counter keeps the row
    // count of the last one.
    for (auto _ : state)
        rows = reportListing(s.context, 77, kFirstDay, kLastDay).rows;
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReportListOneStation31Days)->Unit(benchmark::kMillisecond);

void BM_ExportOneStation31Days(benchmark::State& state)
{
    SiteMonth& s = site();
    const QString path = s.dir.filePath(QStringLiteral("one.xlsx"));
    qint64 rows = 0;
    for (auto _ : state)
        rows = exportReportWorkbook(s.context, {77, kFirstDay, kLastDay, path}, {}).rows;
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ExportOneStation31Days)->Unit(benchmark::kMillisecond);

void BM_ExportAllStations31Days(benchmark::State& state)
{
    SiteMonth& s = site();
    const QString path = s.dir.filePath(QStringLiteral("all.xlsx"));
    qint64 rows = 0;
    long peakKb = 0;
    double firstRowMs = 0;
    double longestGapMs = 0;
    // Iterations(1) at registration means a single export, so every counter below describes that
    // one run.
    for (auto _ : state) {
        // The reset comes right before the export, so peak_MB leaves out the memory used to build
        // the month.
        resetPeakResident();
        // How long the window would wait for its next chance to run events:
        // until the first row, and between two rows.
        const auto started = std::chrono::steady_clock::now();
        auto last = started;
        bool first = true;
        rows =
            exportReportWorkbook(s.context, {999, kFirstDay, kLastDay, path}, [&](qint64, qint64) {
                const auto now = std::chrono::steady_clock::now();
                const double gap = std::chrono::duration<double, std::milli>(now - last).count();
                // The first call is measured from started, giving the wait until the first row.
                // Later calls measure the gap since the previous call, and only the largest gap is
                // kept.
                if (first)
                    firstRowMs = gap;
                else
                    longestGapMs = std::max(longestGapMs, gap);
                first = false;
                last = now;
                return true;
            }).rows;
        // Read right after the export, before anything else in the case allocates.
        peakKb = peakResidentKb();
    }
    state.counters["first_row_ms"] = firstRowMs;
    state.counters["longest_gap_ms"] = longestGapMs;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_MB"] = peakKb / 1024.0;
    // The size, in MiB, of the file the export left on disk.
    state.counters["file_MB"] = QFileInfo(path).size() / 1048576.0;
}
BENCHMARK(BM_ExportAllStations31Days)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DailyRateOneStation31Days(benchmark::State& state)
{
    SiteMonth& s = site();
    for (auto _ : state)
        benchmark::DoNotOptimize(rateTable(s.context, 77, kFirstDay, kLastDay));
}
BENCHMARK(BM_DailyRateOneStation31Days)->Unit(benchmark::kMillisecond);

void BM_QuickReport255Stations(benchmark::State& state)
{
    SiteMonth& s = site();
    // The input is built once, outside the timed loop: 255 filled and enabled slots, one per
    // station, each with all eight flags set.
    QuickReportInput in;
    // The chained assignment sets all three fields to "x".
    in.organisation = in.projectName = in.staff = QStringLiteral("x");
    in.today = kFirstDay;
    for (int i = 1; i <= kStations; ++i) {
        QuickReportSlot slot;
        slot.filled = slot.enabled = true;
        slot.stationNumber = i;
        slot.sensorFlags = QStringLiteral("11111111");
        // Each slot shows the values "20" to "27".
        for (int k = 0; k < 8; ++k)
            slot.shownValues << QString::number(20 + k);
        slot.surfaceSlot = i;
        slot.surfaceSensor = 1;
        in.slotEntries.push_back(slot);
    }
    const QString path = s.dir.filePath(QStringLiteral("quick.xlsx"));
    for (auto _ : state)
        benchmark::DoNotOptimize(writeSheetFile(buildQuickReport(in).sheet, path));
}
BENCHMARK(BM_QuickReport255Stations)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
