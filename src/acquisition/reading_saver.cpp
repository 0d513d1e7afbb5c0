/*
 * Implements ReadingSaver. save writes straight to the store while nothing is kept; otherwise it
 * queues the row behind the kept ones and flushes the whole queue. refused and recovered switch
 * the failing state, the warning and the log. A single retry timer calls flush until the store
 * takes writes again. kept_, reason_, failing_ and retryTimer_ are shared by every path.
 */
#include "acquisition/reading_saver.h"

#include "acquisition/main_screen_model.h"
#include "common/app_context.h"
#include "common/clock.h"
#include "common/traffic_log.h"
#include "storage/database.h"
#include "storage/measurement_store.h"
#include "storage/storage_texts.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <vector>

namespace {

// Less free space than this on the ProgramFolder's disk counts as a full disk.
constexpr qint64 kLowDiskBytes = 256 * 1024;

QString logStamp(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

ReadingSaver::ReadingSaver(Clock& clock, const AppContext& app, MainScreenModel& model)
    : clock_(clock), app_(app), model_(model)
{
}

ReadingSaver::~ReadingSaver()
{
    // The pending retry captures this, so it is cancelled before the saver goes away.
    if (retryTimer_)
        clock_.cancel(retryTimer_);
}

bool ReadingSaver::save(const MeasurementRow& row, const QDateTime& at)
{
    // The direct path is taken only with an empty queue, so a new reading never overtakes older
    // kept ones.
    if (kept_.empty()) {
        MeasurementStore store(app_);
        if (store.insert(row)) {
            if (failing_)
                recovered(0);
            return true;
        }
        // The refused row becomes the first kept row, and every later reading queues behind it.
        kept_.push_back({at, row});
        refused(store.lastError());
        return false;
    }
    // Returns true only when the new row went in together with all the older kept rows.
    kept_.push_back({at, row});
    trim();
    return flush();
}

bool ReadingSaver::checkNow()
{
    // With rows kept, the check is an actual write of those rows.
    if (!kept_.empty())
        return flush();
    // A write transaction begun and rolled back: it needs the same access as
    // saving a reading and changes nothing.
    Database db = Database::open(MeasurementStore(app_).path());
    QString error = db.errorText();
    if (db.isOpen()) {
        if (db.begin())
            db.rollback();
        else
            error = db.errorText();
    }
    if (!db.isOpen() || !error.isEmpty()) {
        refused(error);
        return false;
    }
    if (failing_)
        recovered(0);
    return true;
}

bool ReadingSaver::flush()
{
    // flush and checkNow call each other only on opposite conditions, so they never loop; a retry
    // with nothing kept becomes an access check.
    if (kept_.empty())
        return checkNow();
    MeasurementStore store(app_);
    std::vector<MeasurementRow> rows;
    rows.reserve(kept_.size());
    for (const Kept& k : kept_)
        rows.push_back(k.row);
    // All in one transaction: on failure nothing is written twice later.
    if (!store.insert(rows)) {
        refused(store.lastError());
        return false;
    }
    // Counted before clearing, so recovered reports how many rows arrived late.
    const int written = keptCount();
    kept_.clear();
    recovered(written);
    return true;
}

void ReadingSaver::recovered(int written)
{
    failing_ = false;
    reason_.clear();
    if (retryTimer_) {
        clock_.cancel(retryTimer_);
        retryTimer_ = 0;
    }
    model_.setStorageWarning(QString());
    const QString text = storage_texts::savingResumed(written);
    WriteTrafficLog(app_, {logStamp(clock_.now()), text});
    model_.setStatusText(text);
}

void ReadingSaver::refused(const QString& engineError)
{
    failing_ = true;
    // The engine's message does not always name the cause (a full disk can
    // show as an I/O error): the folder itself is asked first.
    const QString folder = app_.programFolder();
    QStorageInfo disk(folder);
    QString reason;
    if (!QFileInfo(folder).isWritable())
        reason = storage_texts::readOnlyFolder();
    else if (disk.isValid() && disk.bytesAvailable() < kLowDiskBytes)
        reason = storage_texts::diskFull();
    else
        reason = storage_texts::saveFailureReason(engineError);
    // Two refusals for a full disk log one line; a later read-only folder logs a second one.
    if (reason != reason_) {
        // Told once per cause, not once per reading.
        reason_ = reason;
        const QString text = storage_texts::savingStoppedLog(reason);
        WriteTrafficLog(app_, {logStamp(clock_.now()), text, engineError});
        model_.setStatusText(text);
    }
    // The bar is rebuilt on every refusal because the kept count shown in it has changed.
    showWarning();
    scheduleRetry();
}

void ReadingSaver::trim()
{
    const QDateTime newest = kept_.back().at;
    int dropped = 0;
    // 200,001 kept rows drop the front one; a front row more than 7 × 86400 seconds older than the
    // newest is dropped too. The newest row itself always stays.
    while (!kept_.empty() && (keptCount() > kMaxKept ||
                              kept_.front().at.secsTo(newest) > qint64(kKeepDays) * 86400)) {
        kept_.pop_front();
        ++dropped;
    }
    if (dropped == 0)
        return;
    dropped_ += dropped;
    WriteTrafficLog(app_, {logStamp(clock_.now()), storage_texts::keptReadingsDropped(dropped)});
}

void ReadingSaver::showWarning()
{
    model_.setStorageWarning(storage_texts::savingStoppedBar(reason_, keptCount()),
                             storage_texts::savingStoppedMessage(reason_));
}

void ReadingSaver::scheduleRetry()
{
    // At most one retry is pending at a time.
    if (retryTimer_)
        return;
    retryTimer_ = clock_.singleShot(kRetryMs, [this] {
        // Zeroed before flush, so a refusal inside flush can schedule the next retry.
        retryTimer_ = 0;
        flush();
    });
}
