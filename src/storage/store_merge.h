#pragma once

#include "storage/store_copy.h"

#include <QString>

// Appending the readings of a backup file to the measurement store.
struct MergeOutcome {
    QString error; // empty on success; the store is then unchanged
    qint64 added = 0;
    qint64 skipped = 0; // rows the store already held, column for column
    bool ok() const { return error.isEmpty(); }
};

// Appends every row of the table 测量数据 of `backupPath` (opened read-only) to
// the store `storePath`, in one transaction: all rows or none. A row the store
// already held before the merge, with every column equal, is not appended a
// second time, so merging a backup again, or one that overlaps the store,
// doubles nothing; rows that repeat within the backup itself are all kept.
// `progress` gets rows looked at / rows of the backup.
MergeOutcome mergeReadingsFrom(const QString& storePath, const QString& backupPath,
                               const StoreProgress& progress = {});
