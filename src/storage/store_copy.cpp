/*
 * Copies, compacts, checks and identifies whole store files. A store copy goes through
 * `replacementPathFor` to get a fresh name beside the target, then `backupInto` fills that file
 * through the engine's online backup, then `replaceFile` syncs it, settles the target's
 * write-ahead log and renames it over the target; `copyFileAtomically` takes the same path with a
 * plain byte copy. `writeSafetyCopy` chooses between these and a hard link. A single process-wide
 * fault hook is consulted at each stage through `injected`. Progress reaches callers either per
 * backup step or through an engine progress handler counting instructions.
 */
#include "storage/store_copy.h"

#include "common/app_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Pages copied per backup step; progress is reported after each step, so a store of 5000 pages
// gives five reports.
constexpr int kPagesPerStep = 1024;
constexpr int kBusyTimeoutMs = 5000;
// 1 MiB read and written per loop of the byte copy.
constexpr qint64 kCopyChunk = 1 << 20;
// Engine instructions between two progress reports of a long statement.
constexpr int kEngineProgressSteps = 200000;

// A function-local static, so the hook exists on first use and is the same object for every copy;
// it stays empty unless a test sets it.
std::function<bool(FileStage, const QString&)>& faultHook()
{
    static std::function<bool(FileStage, const QString&)> hook;
    return hook;
}

// False whenever no hook is set, so production stages never fail here.
bool injected(FileStage stage, const QString& path)
{
    return faultHook() && faultHook()(stage, path);
}

// Formats like an operating-system failure, so an injected fault yields the same message form as a
// real one.
QString systemError(const QString& path, int error)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// A raw engine connection closed when it goes out of scope.
struct RawConnection {
    sqlite3* db = nullptr;
    // Runs on every exit path; a handle left by a failed open is closed as well, and a null handle
    // is accepted by the engine.
    ~RawConnection() { sqlite3_close_v2(db); }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }
};

// Returns an empty string on success, otherwise "name: reason". SQLITE_OPEN_URI is always added so
// that the strings from readOnlyUri are read as URIs. When the open failed without a handle, the
// reason comes from the result code.
QString openRaw(RawConnection& c, const QString& name, int flags)
{
    const int rc = sqlite3_open_v2(name.toUtf8().constData(), &c.db, flags | SQLITE_OPEN_URI,
                                   nullptr);
    if (rc != SQLITE_OK)
        return QStringLiteral("%1: %2").arg(name, c.db ? c.error() : sqlite3_errstr(rc));
    // The engine waits up to kBusyTimeoutMs for a lock before reporting busy, which is why the
    // backup loop does not retry.
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    return {};
}

// False when the path cannot be opened or fsync fails. A directory is synced so that a rename
// inside it reaches the disk.
bool syncPath(const QString& path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          directory ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A store left with a write-ahead log would replay that log onto the file that
// replaces it: the log is folded into the store first, which the engine does
// when the last connection closes.
bool settleWriteAheadLog(const QString& target)
{
    if (!QFileInfo::exists(target + QStringLiteral("-wal")))
        return true;
    {
        RawConnection c;
        if (!openRaw(c, target, SQLITE_OPEN_READWRITE).isEmpty())
            return false;
        // The checkpoint's result is ignored; success is judged by the log's size once the
        // connection has closed at the end of this block.
        sqlite3_exec(c.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    const QString wal = target + QStringLiteral("-wal");
    return !QFileInfo::exists(wal) || QFileInfo(wal).size() == 0;
}

// Leaves a partial `temp` behind on failure; copyStoreFile removes it.
DbStatus backupInto(const QString& source, const QString& temp, const StoreProgress& progress)
{
    RawConnection from;
    RawConnection to;
    if (QString e = openRaw(from, readOnlyUri(source), SQLITE_OPEN_READONLY); !e.isEmpty())
        return {e};
    if (injected(FileStage::CreateNew, temp))
        return {systemError(temp, EROFS)};
    if (QString e = openRaw(to, temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); !e.isEmpty())
        return {e};
    sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!backup)
        return {QStringLiteral("%1: %2").arg(temp, to.error())};
    int rc = SQLITE_OK;
    QString error;
    // The loop exits on SQLITE_DONE, on any error code, or through a break; any end other than
    // DONE without a message of its own is reported after the finish.
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        rc = sqlite3_backup_step(backup, kPagesPerStep);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            break; // the busy timeout has already waited
        if (injected(FileStage::WriteNew, temp)) {
            error = systemError(temp, ENOSPC);
            break;
        }
        // The total is read again after each step because the source may grow meanwhile. Example:
        // 5000 pages, after the first step 3976 remain, so progress gets (1024, 5000).
        const int total = sqlite3_backup_pagecount(backup);
        if (progress && !progress(total - sqlite3_backup_remaining(backup), total)) {
            error = QStringLiteral("%1: cancelled").arg(temp);
            break;
        }
    }
    // Called on every path out of the loop, including a cancel, so the backup object is always
    // released.
    sqlite3_backup_finish(backup);
    // Prefers the destination's own message and falls back to the text of the step's result code.
    if (error.isEmpty() && rc != SQLITE_DONE)
        error = QStringLiteral("%1: %2").arg(temp, to.error().isEmpty() ? QString::fromUtf8(
                                                                              sqlite3_errstr(rc))
                                                                        : to.error());
    return {error};
}

// Missing companions are skipped; QFile::remove just returns false for them.
void removeWithCompanions(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Progress of a long engine statement: a count of handler calls.
struct EngineProgress {
    const StoreProgress* progress;
    qint64 calls = 0;
};

// Passes a growing call count with a total of 0. A false answer returns 1, and the engine then
// interrupts the running statement, so it fails.
int onEngineProgress(void* context)
{
    auto* p = static_cast<EngineProgress*>(context);
    ++p->calls;
    return (*p->progress && !(*p->progress)(p->calls, 0)) ? 1 : 0;
}

// A compacted copy of the store in `target` (which must not exist), with the
// progress shown while the engine works.
DbStatus compactStoreIntoImpl(const QString& store, const QString& target,
                              const StoreProgress& progress)
{
    Database db = Database::open(store);
    if (!db.isOpen())
        return {db.errorText()};
    if (injected(FileStage::CreateNew, target))
        return {systemError(target, EROFS)};
    // The finished copy is synced as a whole before it replaces anything.
    db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    EngineProgress state{&progress};
    // The handler is called every kEngineProgressSteps engine instructions; `state` lives on this
    // stack frame, so the handler is removed before returning.
    sqlite3_progress_handler(db.handle(), kEngineProgressSteps, onEngineProgress, &state);
    const bool done = db.execute(QStringLiteral("VACUUM INTO ?"), {target});
    sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
    QString error = done ? QString() : db.errorText();
    if (done && injected(FileStage::WriteNew, target))
        error = systemError(target, ENOSPC);
    if (!error.isEmpty()) {
        // Only this function made `target` (the caller refused an existing one), so removing it
        // and its companions loses nothing.
        removeWithCompanions(target);
        return {error};
    }
    return {};
}

} // namespace

// Resolves to an absolute path before building the file URL, so a relative path works, and encodes
// the URL so characters such as '?' or '#' in the name are escaped.
QString readOnlyUri(const QString& path)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro"));
    return QString::fromUtf8(url.toEncoded());
}

void setFileFaultForTesting(std::function<bool(FileStage, const QString&)> fault)
{
    faultHook() = std::move(fault);
}

// Tries ".<name>.new", then ".<name>.new1", ".<name>.new2" and so on in the target's folder, and
// returns the first that does not exist; for "/d/a.mdb" that is "/d/.a.mdb.new". Being in the same
// folder keeps the later rename on one file system.
QString replacementPathFor(const QString& target)
{
    const QFileInfo info(target);
    for (int n = 0;; ++n) {
        const QString candidate = info.absolutePath() + QStringLiteral("/.%1.new%2")
                                                            .arg(info.fileName())
                                                            .arg(n == 0 ? QString() : QString::number(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

DbStatus replaceFile(const QString& newFile, const QString& target)
{
    // Every failure path removes `newFile`, so a failed replacement leaves only the untouched
    // target.
    auto failed = [&](const QString& error) {
        removeWithCompanions(newFile);
        return DbStatus{error};
    };
    // The new content is synced before the rename, so the name never points to a file whose data
    // is still only in memory.
    if (injected(FileStage::SyncNew, newFile) || !syncPath(newFile, false))
        return failed(systemError(newFile, EIO));
    if (!settleWriteAheadLog(target))
        return failed(QStringLiteral("%1: the file is in use").arg(target));
    if (injected(FileStage::Rename, target))
        return failed(systemError(target, EIO));
    // POSIX rename swaps the name in one step, so the target is either the old file or the
    // complete new one.
    if (::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(target).constData()) !=
        0)
        return failed(systemError(target, errno));
    // The shared-memory file of the file just replaced is dropped.
    QFile::remove(target + QStringLiteral("-shm"));
    // The folder is synced so that the rename itself survives a crash; its result is ignored
    // because the replacement has already happened.
    syncPath(QFileInfo(target).absolutePath(), true);
    return {};
}

DbStatus copyStoreFile(const QString& source, const QString& target, const StoreProgress& progress)
{
    if (!QFileInfo(source).isFile())
        return {QStringLiteral("%1: the file does not exist").arg(source)};
    // The canonical path of a missing file is empty, so only an existing target that is the same
    // file, also through a link, is refused.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return {QStringLiteral("%1: a file cannot be copied onto itself").arg(target)};
    const QString temp = replacementPathFor(target);
    if (const DbStatus copied = backupInto(source, temp, progress); !copied.ok()) {
        removeWithCompanions(temp);
        return copied;
    }
    return replaceFile(temp, target);
}

DbStatus copyFileAtomically(const QString& source, const QString& target)
{
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return {QStringLiteral("%1: a file cannot be copied onto itself").arg(target)};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {QStringLiteral("%1: %2").arg(source, in.errorString())};
    const QString temp = replacementPathFor(target);
    QFile out(temp);
    if (injected(FileStage::CreateNew, temp))
        return {systemError(temp, EROFS)};
    // NewOnly makes the open fail if a file of that name has appeared since the name was chosen.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {QStringLiteral("%1: %2").arg(temp, out.errorString())};
    QString error;
    // Each chunk is flushed, and the loop stops at the first write error.
    while (error.isEmpty() && !in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        if (injected(FileStage::WriteNew, temp))
            error = systemError(temp, ENOSPC);
        else if (out.write(chunk) != chunk.size() || !out.flush())
            error = QStringLiteral("%1: %2").arg(temp, out.errorString());
    }
    // A read error only shows after the loop, because atEnd() also ends it on failure.
    if (error.isEmpty() && in.error() != QFileDevice::NoError)
        error = QStringLiteral("%1: %2").arg(source, in.errorString());
    // Closed before it is removed or renamed.
    out.close();
    if (!error.isEmpty()) {
        QFile::remove(temp);
        return {error};
    }
    return replaceFile(temp, target);
}

// For the store "a.mdb" this gives "dataBAK/a_<stamp>.mdb", then "a_<stamp>_2.mdb", "_3" and so on
// while the name is taken. completeBaseName drops only the last suffix, and the copy always ends
// in ".mdb".
QString safetyCopyPath(const AppContext& app, const QString& storeFile, const QDateTime& now)
{
    const QString folder = app.filePath(QStringLiteral("dataBAK"));
    const QString stem = QFileInfo(storeFile).completeBaseName() + QLatin1Char('_') +
                         now.toString(QStringLiteral("yyyyMMddHHmmss"));
    QString path = folder + QLatin1Char('/') + stem + QStringLiteral(".mdb");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QLatin1Char('/') + stem + QStringLiteral("_%1.mdb").arg(n);
    return path;
}

DbStatus writeSafetyCopy(const AppContext& app, const QString& storeFile, const QDateTime& now,
                         QString* written, const StoreProgress& progress, SafetyCopy how)
{
    const QString path = safetyCopyPath(app, storeFile, now);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {QStringLiteral("%1: the folder cannot be created").arg(QFileInfo(path).absolutePath())};
    DbStatus copied;
    // KeepReplacedFile only links when the log has been settled and the link succeeds; when any of
    // these fails, for instance a link across file systems, it falls through to the engine copy.
    // After a link `copied` keeps its default value, which counts as success.
    if (how == SafetyCopy::Bytewise) {
        copied = copyFileAtomically(storeFile, path);
    } else if (how == SafetyCopy::KeepReplacedFile && settleWriteAheadLog(storeFile) &&
               !injected(FileStage::CreateNew, path) &&
               ::link(QFile::encodeName(storeFile).constData(),
                      QFile::encodeName(path).constData()) == 0) {
        // Syncs the folder so that the new name is on disk.
        syncPath(QFileInfo(path).absolutePath(), true);
    } else {
        copied = copyStoreFile(storeFile, path, progress);
    }
    // `written` is filled only on success.
    if (copied.ok() && written)
        *written = path;
    return copied;
}

StoreFileKind identifyStoreFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return StoreFileKind::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return StoreFileKind::NotADatabase;
    // Reads the header only; a shorter file gives a shorter array, which matches neither
    // signature.
    const QByteArray head = file.read(32);
    file.close();
    // The Access signature lies at offset 4 and is 15 bytes long.
    const QByteArray access = head.mid(4, 15);
    if (access == "Standard Jet DB" || access == "Standard ACE DB")
        return StoreFileKind::AccessDatabase;
    // The SQLite header is 16 bytes including its trailing NUL, so the length is given explicitly.
    if (!head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return StoreFileKind::NotADatabase;

    Database db = Database::open(readOnlyUri(path));
    if (!db.isOpen())
        return StoreFileKind::NotADatabase;
    Statement check = db.prepare(QStringLiteral("PRAGMA quick_check"));
    // A sound file gives a single row "ok"; no row or any other text counts as damage.
    if (check.step() != Statement::Step::Row || check.text(0) != QLatin1String("ok"))
        return StoreFileKind::Damaged;
    // The check statement is released before the table lookups on the same connection.
    check = Statement();
    if (db.hasTable(QStringLiteral("测量数据")))
        return StoreFileKind::Measurement;
    if (db.hasTable(QStringLiteral("分站设置")) && db.hasTable(QStringLiteral("各站位置设置")))
        return StoreFileKind::Settings;
    return StoreFileKind::OtherDatabase;
}

// Collects every row of the check that is not "ok", and adds the step's error when the check
// stops, which includes an interrupt from a cancelled progress. An empty joined list means ok().
DbStatus checkStoreFile(const QString& path, const StoreProgress& progress)
{
    Database db = Database::open(path);
    if (!db.isOpen())
        return {db.errorText()};
    EngineProgress state{&progress};
    sqlite3_progress_handler(db.handle(), kEngineProgressSteps, onEngineProgress, &state);
    Statement check = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    if (!check.isValid())
        return {db.errorText()};
    QStringList problems;
    Statement::Step step;
    while ((step = check.step()) == Statement::Step::Row) {
        if (check.text(0) != QLatin1String("ok"))
            problems << check.text(0);
    }
    if (step == Statement::Step::Error)
        problems << check.errorText();
    check = Statement();
    // The handler is removed while `state` still exists.
    sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
    return {problems.join(QLatin1Char('\n'))};
}

DbStatus compactStoreInto(const QString& store, const QString& target,
                          const StoreProgress& progress)
{
    // Refusing an existing target is what allows compactStoreIntoImpl to delete `target` on
    // failure.
    if (QFileInfo::exists(target))
        return {QStringLiteral("%1: the target file exists").arg(target)};
    return compactStoreIntoImpl(store, target, progress);
}
