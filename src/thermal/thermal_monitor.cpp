/*
 * Feeds stored and newly stored readings through a ThermalEvaluator and keeps the main screen's
 * thermal text in step. replayStore walks the readings table in MyId order and hands each row to
 * the evaluator. ThermalMonitor rebuilds its evaluator on reload by replaying the whole store
 * without logging. After that, each stored row adds one reading, logs its events and refreshes the
 * affected station slots.
 */
#include "thermal/thermal_monitor.h"

#include "acquisition/main_screen_model.h"
#include "common/app_context.h"
#include "common/text_number.h"
#include "storage/database.h"
#include "storage/measurement_row.h"
#include "storage/measurement_sql.h"

#include <sqlite3.h>

#include <set>

namespace {

std::string_view columnView(sqlite3_stmt* st, int column)
{
    // The view points into SQLite's buffer for the current row, which stays valid only until the
    // next step, so it must be used before stepping on; a NULL column gives an empty view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(st, column)))
                : std::string_view();
}

int stationOf(std::string_view text)
{
    return static_cast<int>(leadingNumber(text.data(), static_cast<int>(text.size())));
}

} // namespace

bool replayStore(const AppContext& context, ThermalEvaluator& evaluator,
                 const std::function<void(const ThermalEvent&)>& onEvent, QString* error)
{
    Database db = Database::open(context.measurementStoreFile());
    if (!db.isOpen()) {
        if (error)
            *error = db.errorText();
        return false;
    }
    if (!db.hasTable(QStringLiteral("测量数据")))
        return true;
    // Ordered by the expression indexedNumberSql builds on MyId, with rowid breaking ties in
    // insertion order, to give the evaluator the time order it needs.
    Statement st = db.prepare(
        QStringLiteral("SELECT 站点编号, MyId, t1, t2, t3, t4, t5, t6, t7, t8 FROM \"测量数据\" "
                       "ORDER BY %1, rowid")
            .arg(indexedNumberSql(QStringLiteral("MyId"))));
    if (!st.isValid()) {
        if (error)
            *error = db.errorText();
        return false;
    }
    Statement::Step step;
    while ((step = st.step()) == Statement::Step::Row) {
        sqlite3_stmt* h = st.handle();
        const int station = stationOf(columnView(h, 0));
        const std::optional<qint64> at = myIdSeconds(columnView(h, 1));
        // Rows whose MyId is not a valid date and time are skipped without error.
        if (!at)
            continue;
        std::array<std::string_view, 8> texts;
        for (int k = 0; k < 8; ++k)
            texts[k] = columnView(h, 2 + k);
        const std::vector<ThermalEvent> events = evaluator.add(station, *at, sensorValues(texts));
        if (onEvent) {
            for (const ThermalEvent& e : events)
                onEvent(e);
        }
    }
    if (step == Statement::Step::Error) {
        if (error)
            *error = st.errorText();
        return false;
    }
    return true;
}

// An evaluator with no pours exists from the start, so evaluator() and showAll work before the
// first reload.
ThermalMonitor::ThermalMonitor(const AppContext& context, MainScreenModel& model,
                               std::function<int(int)> slotOf,
                               std::function<void(const QStringList&)> log)
    : context_(context), model_(model), slotOf_(std::move(slotOf)), log_(std::move(log)),
      evaluator_(std::make_unique<ThermalEvaluator>(std::vector<ResolvedPour>{}))
{
}

ThermalMonitor::~ThermalMonitor() = default;

bool ThermalMonitor::reload()
{
    // Stations of the previous pours are refreshed too, so one whose pour was removed has its text
    // recomputed by the new evaluator.
    std::set<int> shown;
    for (const ResolvedPour& p : evaluator_->pours()) {
        for (const PourStation& s : p.stations)
            shown.insert(s.station);
    }
    evaluator_ = std::make_unique<ThermalEvaluator>(
        resolvePours(context_, PourStore(context_).load()));
    std::set<int> touched = shown;
    // The callback only records which stations had events; replayed events are not passed to the
    // log.
    const bool ok = replayStore(context_, *evaluator_, [&](const ThermalEvent& e) {
        touched.insert(e.station);
    });
    for (int station : touched)
        showStation(station);
    return ok;
}

void ThermalMonitor::onStored(const MeasurementRow& row)
{
    const int station = static_cast<int>(leadingNumber(row.stationNumber));
    const std::optional<qint64> at = myIdSeconds(row.myId.toStdString());
    if (!at)
        return;
    std::array<std::string_view, 8> texts;
    // The strings are held here because the views in texts point into them; views into the
    // temporaries from toStdString would dangle.
    std::array<std::string, 8> storage;
    for (int k = 0; k < 8; ++k) {
        storage[k] = row.t[k].toStdString();
        texts[k] = storage[k];
    }
    const std::vector<ThermalEvent> events = evaluator_->add(station, *at, sensorValues(texts));
    for (const ThermalEvent& e : events) {
        log_({QStringLiteral("▼") + secondsText(e.at), eventText(e, evaluator_->pours())});
        if (e.station != station)
            showStation(e.station);
    }
    showStation(station);
}

void ThermalMonitor::showAll()
{
    for (int station = 1; station <= 255; ++station)
        showStation(station);
}

void ThermalMonitor::showStation(int station)
{
    // Without a slotOf function, or for a station not on the map (slot 0), nothing is shown.
    const int slot = slotOf_ ? slotOf_(station) : 0;
    if (slot > 0)
        model_.setThermalTag(slot, evaluator_->activeText(station));
}
