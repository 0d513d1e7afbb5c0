#pragma once

#include "storage/database.h"

#include <QDateTime>
#include <QString>

#include <functional>

class AppContext;

// Copies and replacements of whole store files that never leave a half-written
// file behind:
// - a store is copied through the engine (a consistent snapshot, whatever
//   another connection writes meanwhile and whatever journal mode the file
//   uses), never byte by byte from a live file;
// - a file is replaced by writing the new content into a fresh file beside the
//   target, forcing it to the disk and renaming it over the target, so the
//   target is at every moment either the old file or the complete new one.

// Progress of a long step: done and total in any unit (pages, rows). Returns
// false to ask the step to stop (it then fails and changes nothing).
using StoreProgress = std::function<bool(qint64 done, qint64 total)>;

// Copies the store file `source` to `target` (replacing a file that is there)
// through the engine's online backup. On failure `target` is as it was.
DbStatus copyStoreFile(const QString& source, const QString& target,
                       const StoreProgress& progress = {});

// Writes a compacted copy of the store file `store` into `target`, which must
// not exist yet; the store is not changed. `progress` gets a growing count and
// a total of 0 (the length of the work is not known beforehand).
DbStatus compactStoreInto(const QString& store, const QString& target,
                          const StoreProgress& progress = {});

// The engine's full check of the store file (every page, row and index entry),
// with progress as in compactStoreInto. ok() when sound, otherwise the problems.
DbStatus checkStoreFile(const QString& path, const StoreProgress& progress = {});

// Copies any file (settings files) to `target` by write, sync and rename. On
// failure `target` is as it was.
DbStatus copyFileAtomically(const QString& source, const QString& target);

// Forces the finished file `newFile` to the disk and renames it over `target`;
// the folder is synced afterwards. On failure `newFile` is removed and `target`
// is as it was.
DbStatus replaceFile(const QString& newFile, const QString& target);

// A fresh, unused file name beside `target` for its replacement.
QString replacementPathFor(const QString& target);

// A dated copy of a store file in the ProgramFolder's "dataBAK" folder, made
// before an operation that changes or replaces that file:
// "dataBAK/<name>_yyyyMMddHHmmss.mdb" (a suffix "_2", "_3", .. when that name is
// taken). On success `written` holds the copy's path. How it is made:
enum class SafetyCopy {
    // through the engine: a consistent copy, for a file about to be changed in place;
    ThroughEngine,
    // byte for byte: a damaged file, which the engine may not read to its end;
    Bytewise,
    // the file itself under a second name, for a file about to be replaced by
    // a rename (which leaves the old file untouched): nothing is copied. Where
    // "dataBAK" lies on another file system it is copied through the engine.
    KeepReplacedFile,
};
DbStatus writeSafetyCopy(const AppContext& app, const QString& storeFile, const QDateTime& now,
                         QString* written, const StoreProgress& progress = {},
                         SafetyCopy how = SafetyCopy::ThroughEngine);
// The unused name writeSafetyCopy gives the copy of `storeFile` at `now`.
QString safetyCopyPath(const AppContext& app, const QString& storeFile, const QDateTime& now);

// The engine's URI that opens `path` read-only (a missing file is not created).
QString readOnlyUri(const QString& path);

// What a file chosen as a backup turns out to be.
enum class StoreFileKind {
    Missing,          // no such file
    Measurement,      // a database with the table 测量数据
    Settings,         // a database with the tables 分站设置 and 各站位置设置
    OtherDatabase,    // a database with neither
    AccessDatabase,   // a Microsoft Access file (an older installation's store)
    Damaged,          // a database that fails the engine's quick check
    NotADatabase,     // anything else
};
// Looks at the file without changing it (opened read-only).
StoreFileKind identifyStoreFile(const QString& path);

// Fault injection for tests: called at every stage of a copy or replacement
// with the file concerned; returning true makes that stage fail as the
// operating system would (a read-only folder, a full disk, a crash before the
// rename). Production never sets it.
enum class FileStage { CreateNew, WriteNew, SyncNew, Rename };
void setFileFaultForTesting(std::function<bool(FileStage, const QString&)> fault);
