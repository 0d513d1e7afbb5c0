/*
 * Runs each maintenance step as a fixed sequence: host dialogs or checks first, then a TickStopped
 * guard, then a dated safety copy when data will be deleted or replaced, then one store call, and
 * finally a single report or reportFailure message. Progress from the store functions reaches the
 * host through callbacks made by progressOf. The clock `now_` is only handed to writeSafetyCopy. A
 * failure at any point shows one message and returns at once, so a later step never runs after an
 * earlier one failed, and nothing is deleted or replaced without its safety copy.
 */
#include "storage/data_maintenance.h"

#include "common/app_context.h"
#include "common/text_number.h"
#include "storage/maintenance_texts.h"
#include "storage/measurement_store.h"
#include "storage/store_merge.h"

#include <QFile>
#include <QFileInfo>

namespace T = maintenance_texts;

namespace {

// Stops the one-second tick for the lifetime of the object, whatever happens.
class TickStopped {
public:
    // Stopping in the constructor and restarting in the destructor means every return path
    // restarts the tick, early failures included. Copying is deleted so that one stop cannot lead
    // to two restarts.
    explicit TickStopped(MaintenanceHost& host) : host_(host) { host_.stopTick(); }
    ~TickStopped() { host_.startTick(); }
    TickStopped(const TickStopped&) = delete;
    TickStopped& operator=(const TickStopped&) = delete;

private:
    MaintenanceHost& host_;
};

// Divides by 1000, not 1024: a file of 2,500,000 bytes reports 2500. A missing file has size 0 and
// reports 0.
qint64 kilobytesOf(const QString& path)
{
    return QFileInfo(path).size() / 1000;
}

// The match ignores case, so "DATA.MDB" counts. Such files go through copyStoreFile with progress,
// and any other file goes through copyFileAtomically.
bool isStoreFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive);
}

// The refusal for a chosen backup that is not a store of the wanted kind;
// empty when it is one.
QString refusalOf(StoreFileKind kind, StoreFileKind wanted)
{
    // The message names the kind that was found, not the kind wanted. For example, a readings file
    // chosen where settings are wanted gives readingsFileAsSettings, and any kind not listed falls
    // to wrongBackupFormat.
    if (kind == wanted)
        return {};
    switch (kind) {
    case StoreFileKind::AccessDatabase:
        return T::accessBackup();
    case StoreFileKind::Damaged:
        return T::damagedBackup();
    case StoreFileKind::Measurement:
        return T::readingsFileAsSettings();
    case StoreFileKind::Settings:
        return T::settingsFileAsReadings();
    default:
        return T::wrongBackupFormat();
    }
}

bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

// Passes only when the first result row reads exactly "ok". Any other first result, or no row at
// all, counts as damage for compact().
bool quickCheckPasses(const QString& path)
{
    Database db = Database::open(path);
    Statement check = db.prepare(QStringLiteral("PRAGMA quick_check"));
    return check.step() == Statement::Step::Row && check.text(0) == QLatin1String("ok");
}

} // namespace

// `now_` is called once for each safety copy and passed to writeSafetyCopy.
DataMaintenance::DataMaintenance(const AppContext& app, MaintenanceHost& host,
                                 std::function<QDateTime()> now)
    : app_(app), host_(host), now_(std::move(now))
{
}

// Keeps the text before the first ';' of each record and turns it into a plain number with
// leadingInt. For example, "12;…" gives "12".
QStringList DataMaintenance::stationChoices(const QStringList& stationRecords)
{
    QStringList choices;
    for (const QString& record : stationRecords)
        choices << QString::number(leadingInt(record.section(QLatin1Char(';'), 0, 0)));
    return choices;
}

// The lambda captures `this`, so it must not outlive the object. It returns true after every
// report.
StoreProgress DataMaintenance::progressOf(const QString& what)
{
    return [this, what](qint64 done, qint64 total) {
        host_.progress(what, done, total);
        return true;
    };
}

// The note naming the safety copy is joined on a new "\r\n" line and is left out when no copy was
// written.
void DataMaintenance::report(const QString& outcome, const QString& safetyCopyPath)
{
    QString text = outcome;
    if (!safetyCopyPath.isEmpty())
        text += QStringLiteral("\r\n") + T::safetyCopyNote(safetyCopyPath);
    host_.message(text, T::promptTitle());
}

void DataMaintenance::reportFailure(const QString& engineText)
{
    host_.message(T::failed() + QStringLiteral("\r\n") + T::reason(engineText), T::promptTitle());
}

// On failure the reason is shown here and nothing is returned. Every caller then returns at once,
// so no data is deleted or replaced without a copy.
std::optional<QString> DataMaintenance::safetyCopy(const QString& file, SafetyCopy how)
{
    QString written;
    const DbStatus copied =
        writeSafetyCopy(app_, file, now_(), &written, progressOf(T::progressCopy()), how);
    if (!copied.ok()) {
        host_.message(T::safetyCopyFailed() + QStringLiteral("\r\n") + T::reason(copied.error),
                      T::promptTitle());
        return std::nullopt;
    }
    return written;
}

// An empty name is reported and ends as Cancelled. When the chosen file exists, Yes overwrites it,
// Cancel ends the copy, and No reopens the dialog. The tick is stopped only around the copy
// itself, not while the dialogs are open.
DataMaintenance::CopyResult DataMaintenance::backupCopy(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    QString target;
    for (;;) {
        target = host_.saveFileName(T::saveTitle(name), T::saveFilter(), name);
        if (target.isEmpty()) {
            host_.message(T::noFileName(), T::promptTitle());
            return CopyResult::Cancelled;
        }
        if (!QFileInfo::exists(target))
            break;
        const MaintenanceHost::Answer answer = host_.ask(T::overwriteQuestion(), true);
        if (answer == MaintenanceHost::Answer::Yes)
            break;
        if (answer == MaintenanceHost::Answer::Cancel)
            return CopyResult::Cancelled;
    }
    TickStopped tick(host_);
    const DbStatus copied = isStoreFile(file)
                                ? copyStoreFile(file, target, progressOf(T::progressCopy()))
                                : copyFileAtomically(file, target);
    if (!copied.ok()) {
        reportFailure(copied.error);
        return CopyResult::Failed;
    }
    return CopyResult::Copied;
}

void DataMaintenance::backupReadings()
{
    if (backupCopy(app_.measurementStoreFile()) == CopyResult::Copied)
        report(T::done());
}

void DataMaintenance::backupSettings()
{
    bool failed = false;
    // The call is written before `|| failed` so that it is not short-circuited: all three files
    // are offered even after one fails. A cancelled file does not hold back the done message.
    for (const QString& file :
         {app_.settingsStoreFile(), app_.appSettingsFile(), app_.extraSettingsFile()})
        failed = backupCopy(file) == CopyResult::Failed || failed;
    if (!failed)
        report(T::done());
}

QString DataMaintenance::chooseBackup(const QString& store, StoreFileKind wanted,
                                      const QString& proposed)
{
    const QString path = host_.openFileName(T::openTitle(), T::openFilter(), proposed);
    QString refusal;
    // Refusals are checked in a fixed order: no name, then a wrong kind, then the store itself.
    // The same-file test runs only when the kind already matched, and the if-initializer assigns
    // `refusal` in either case.
    if (path.isEmpty())
        refusal = T::noFileName();
    else if (refusal = refusalOf(identifyStoreFile(path), wanted); refusal.isEmpty() &&
                                                                   sameFile(path, store))
        refusal = T::backupIsStore();
    if (!refusal.isEmpty()) {
        host_.message(refusal, T::promptTitle());
        return {};
    }
    return path;
}

void DataMaintenance::mergeReadings()
{
    const QString store = app_.measurementStoreFile();
    const QString path = chooseBackup(store, StoreFileKind::Measurement, QString());
    if (path.isEmpty())
        return;
    TickStopped tick(host_);
    // The message reports the added and skipped counts from the merge outcome.
    const MergeOutcome outcome = mergeReadingsFrom(store, path, progressOf(T::progressMerge()));
    if (!outcome.ok()) {
        reportFailure(outcome.error);
        return;
    }
    report(T::done() + QStringLiteral("\r\n") + T::mergeCounts(outcome.added, outcome.skipped));
}

void DataMaintenance::restoreSettings()
{
    const QString store = app_.settingsStoreFile();
    const QString path =
        chooseBackup(store, StoreFileKind::Settings, QFileInfo(store).fileName());
    if (path.isEmpty())
        return;
    TickStopped tick(host_);
    QString safety;
    // A safety copy is written only when a store already exists. KeepReplacedFile is used because
    // the restore replaces the whole file.
    if (QFileInfo::exists(store)) {
        const auto copy = safetyCopy(store, SafetyCopy::KeepReplacedFile);
        if (!copy)
            return;
        safety = *copy;
    }
    const DbStatus copied = copyStoreFile(path, store, progressOf(T::progressCopy()));
    if (!copied.ok()) {
        reportFailure(copied.error);
        return;
    }
    report(T::done(), safety);
}

bool DataMaintenance::administratorConfirmed()
{
    const std::optional<QString> password = host_.input(T::passwordPrompt());
    // A cancelled box and a wrong password are treated alike. Both use an empty title, which is
    // the program's own.
    if (!password || *password != T::administratorPassword()) {
        host_.message(T::wrongPassword(), QString());
        return false;
    }
    // The question has no Cancel. Only Yes goes ahead, and No returns false without a message.
    return host_.ask(T::irreversibleQuestion(), false) == MaintenanceHost::Answer::Yes;
}

void DataMaintenance::deleteStation(const QString& stationText)
{
    const int station = leadingInt(stationText);
    // A station text that gives 0 is refused before any password is asked.
    if (station == 0) {
        host_.message(T::chooseStationFirst(), QString());
        return;
    }
    deleteReadings([station](MeasurementStore& store) { return store.deleteStation(station); });
}

void DataMaintenance::deleteAll()
{
    deleteReadings([](MeasurementStore& store) { return store.deleteAll(); });
}

void DataMaintenance::deleteReadings(const std::function<bool(MeasurementStore&)>& deletion)
{
    // The password and question come before the tick is stopped, so the tick keeps running while
    // the operator answers.
    if (!administratorConfirmed())
        return;
    TickStopped tick(host_);
    // Uses the default ThroughEngine copy. The store is opened only after the copy exists.
    const auto safety = safetyCopy(app_.measurementStoreFile());
    if (!safety)
        return;
    MeasurementStore store(app_);
    if (!deletion(store)) {
        reportFailure(store.lastError());
        return;
    }
    report(T::done(), *safety);
}

void DataMaintenance::tidy()
{
    TickStopped tick(host_);
    const QString path = app_.measurementStoreFile();
    QString outcome = T::done();
    QString safety;
    // A failed check first writes a bytewise copy and then rebuilds the file. The repair pass in
    // dataRepair runs whether or not the check passed.
    if (const DbStatus check = checkStoreFile(path, progressOf(T::progressTidy())); !check.ok()) {
        // The damaged file is kept as it was before the rows that can still be
        // read are moved into a rebuilt one.
        const auto copy = safetyCopy(path, SafetyCopy::Bytewise);
        if (!copy)
            return;
        safety = *copy;
        if (const DbStatus repaired = repairDatabase(path); !repaired.ok()) {
            reportFailure(repaired.error);
            return;
        }
        // Keeps the first three lines of the check's error. For example, a five-line report shows
        // lines one to three.
        outcome += QStringLiteral("\r\n") + T::tidyProblems(check.error.section(QLatin1Char('\n'), 0, 2));
    }
    MeasurementStore store(app_);
    if (!store.dataRepair()) {
        reportFailure(store.lastError());
        return;
    }
    report(outcome, safety);
}

void DataMaintenance::compact()
{
    const QString path = app_.measurementStoreFile();
    // The size is taken before anything else, so the report compares the store as it was with the
    // compacted result.
    const qint64 before = kilobytesOf(path);
    TickStopped tick(host_);
    // The compacted file is renamed over the store, so the store as it was is
    // kept whole under its dated name.
    const auto safety = safetyCopy(path, SafetyCopy::KeepReplacedFile);
    if (!safety)
        return;
    const QString temporary = app_.filePath(QStringLiteral("xx.tmp"));
    // An earlier leftover temporary file is removed before compactStoreInto writes into the same
    // name.
    QFile::remove(temporary);
    DbStatus compacted = compactStoreInto(path, temporary, progressOf(T::progressCompact()));
    // A damaged store is rebuilt from the rows that can be read, then compacted.
    if (!compacted.ok() && !quickCheckPasses(path)) {
        if (const DbStatus repaired = repairDatabase(path); !repaired.ok()) {
            reportFailure(repaired.error);
            return;
        }
        compacted = compactStoreInto(path, temporary, progressOf(T::progressCompact()));
    }
    if (compacted.ok())
        compacted = replaceFile(temporary, path);
    if (!compacted.ok()) {
        QFile::remove(temporary);
        reportFailure(compacted.error);
        return;
    }
    report(T::compactResult(before, kilobytesOf(path)), *safety);
}
