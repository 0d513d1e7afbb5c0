#include "storage/store_startup.h"

#include "common/app_context.h"
#include "storage/storage_texts.h"
#include "storage/store_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <cstdio>

namespace {

// Rows read at each end of every table by the bounded check.
constexpr int kEdgeRows = 32;

QString bareFileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

bool replaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) ==
           0;
}

qint64 rowsOf(const QString& path)
{
    Database db = Database::openReadOnly(path);
    qint64 rows = 0;
    for (const QString& table : db.tableNames()) {
        Statement count =
            db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table)));
        if (count.step() == Statement::Step::Row)
            rows += count.int64(0);
    }
    return rows;
}

// A rebuild left beside the store by a repair that stopped half-way.
void recoverStrandedRebuild(const QString& path, QStringList& messages)
{
    const QString rebuilt = rebuildFileName(path);
    if (!QFileInfo::exists(rebuilt))
        return;
    // A rebuild that is not complete never replaced anything: the original
    // is still in place and the repair runs again if it is needed.
    if (!checkDatabase(rebuilt).ok()) {
        if (QFileInfo::exists(path))
            QFile::remove(rebuilt);
        return;
    }
    // The rebuild is whole. It takes the store's place when the store is gone
    // or holds nothing (a store made empty after a stopped repair); otherwise
    // its rows are kept for merging.
    if (!QFileInfo::exists(path) || rowsOf(path) == 0) {
        if (replaceFile(rebuilt, path))
            messages << storage_texts::recoveredRebuild(bareFileName(path));
        return;
    }
    const QString kept = damagedCopyName(rebuilt);
    if (replaceFile(rebuilt, kept))
        messages << storage_texts::strandedRebuildKept(bareFileName(path), kept);
}

// Damage, as opposed to a file that is only busy or out of reach for now:
// those are left as they are and reported when a write fails.
bool isDamage(const QString& error)
{
    for (const char* sign : {"malformed", "not a database", "corrupt", "shorter than"}) {
        if (error.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A file that cannot be read just now, as opposed to one whose content is bad.
bool isOutOfReach(const QString& error)
{
    for (const char* sign : {"unable to open", "locked", "busy", "readonly", "disk I/O"}) {
        if (error.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// A store that fails the bounded check: rebuilt when possible, otherwise
// kept aside so that a fresh file can take its place.
void repairAtStart(const QString& path, QStringList& messages)
{
    if (!QFileInfo::exists(path) || !isDamage(boundedCheck(path).error))
        return;
    QString kept;
    const DbStatus repaired = repairDatabase(path, &kept);
    if (repaired.ok()) {
        if (!kept.isEmpty())
            messages << storage_texts::rebuiltStore(bareFileName(path), kept);
        return;
    }
    const QString aside = damagedCopyName(path);
    if (replaceFile(path, aside))
        messages << storage_texts::freshStore(bareFileName(path), aside);
    else
        messages << storage_texts::damagedStoreKeptInPlace(bareFileName(path), repaired.error);
}

} // namespace

DbStatus boundedCheck(const QString& path)
{
    Database db = Database::openReadOnly(path);
    if (!db.isOpen())
        return {db.errorText()};
    Statement pages = db.prepare(QStringLiteral(
        "SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()"));
    if (pages.step() != Statement::Step::Row)
        return {db.errorText()};
    // Pages that live in the write-ahead log are not yet in the file itself.
    if (!QFileInfo::exists(path + QStringLiteral("-wal")) &&
        QFileInfo(path).size() < pages.int64(0))
        return {QStringLiteral("%1: the file is shorter than its header says").arg(path)};
    pages = Statement();

    for (const QString& table : db.tableNames()) {
        for (const char* order : {"ASC", "DESC"}) {
            Statement rows = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid %2 LIMIT %3")
                                            .arg(quoteIdentifier(table), QLatin1String(order))
                                            .arg(kEdgeRows));
            if (!rows.isValid())
                return {db.errorText()};
            Statement::Step step;
            while ((step = rows.step()) == Statement::Step::Row) {
            }
            if (step == Statement::Step::Error)
                return {rows.errorText()};
        }
    }
    return {};
}

StoreStartReport prepareStoresAtStart(const AppContext& ctx)
{
    StoreStartReport report;
    for (const QString& path : {ctx.measurementStoreFile(), ctx.settingsStoreFile()}) {
        recoverStrandedRebuild(path, report.messages);
        repairAtStart(path, report.messages);
    }
    (void)ensureStoreFiles(ctx);
    return report;
}

QStringList fullStoreCheck(const AppContext& ctx)
{
    QStringList problems;
    for (const QString& path : {ctx.measurementStoreFile(), ctx.settingsStoreFile()}) {
        if (!QFileInfo::exists(path))
            continue;
        // A file that cannot be opened now (a read-only folder, a lock) is
        // not called damaged: saving reports those itself.
        const DbStatus check = checkDatabase(path);
        if (!check.ok() && !isOutOfReach(check.error))
            problems << storage_texts::backgroundCheckFailed(
                bareFileName(path), check.error.section(QLatin1Char('\n'), 0, 0));
    }
    return problems;
}

void checkStoresInBackground(const AppContext& ctx, QObject* receiver,
                             std::function<void(const QStringList&)> done)
{
    QPointer<QObject> guard(receiver); // read on the main thread only
    QThread* thread = QThread::create([ctx, guard, done = std::move(done)] {
        const QStringList problems = fullStoreCheck(ctx);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, problems] {
                if (guard)
                    done(problems);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowestPriority);
}
