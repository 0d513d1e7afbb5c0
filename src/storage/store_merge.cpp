/*
 * Appends the readings of a backup file to the measurement store in a single transaction. The
 * backup is attached read-only, and its table is found by a name match that ignores surrounding
 * spaces. Rows are then copied in rowid windows of kRowsPerStep, each one a single INSERT … SELECT
 * that leaves out rows equal, column for column, to a row the store held before the merge. Added
 * rows are counted from the engine's change count, skipped rows are the rest, and the backup is
 * detached on every path after the attach.
 */
#include "storage/store_merge.h"

#include "storage/database.h"
#include "storage/measurement_sql.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qint64 kRowsPerStep = 20000;
// The same order serves the insert list, the select list and the equality test.
const QStringList kColumns = {
    QStringLiteral("MyId"), QStringLiteral("接收日期"), QStringLiteral("接收时间"),
    QStringLiteral("主地址"), QStringLiteral("站点编号"), QStringLiteral("t1"),
    QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("t4"),
    QStringLiteral("t5"), QStringLiteral("t6"), QStringLiteral("t7"),
    QStringLiteral("t8")};

// One step of the merge: the backup's rows with rowids ?1 <= rowid < ?2 that
// the store did not hold (among its rows up to rowid ?3) with every column
// equal. The held row is found through the index of the time order.
QString insertStepSql(const QString& backupTable)
{
    // IS treats two NULLs as equal, so rows with empty columns still match.
    QStringList same;
    for (const QString& c : kColumns)
        same << QStringLiteral("m.%1 IS b.%1").arg(c);
    // The first comparison uses the same expression as the time-order index, so candidate rows are
    // found through that index. `m.rowid <= ?3` limits the test to rows present before the merge,
    // which is why repeats within the backup are all inserted.
    return QStringLiteral(
               "INSERT INTO main.\"测量数据\"(%1) SELECT %2 FROM backup.%3 AS b "
               "WHERE b.rowid >= ?1 AND b.rowid < ?2 AND NOT EXISTS (SELECT 1 FROM "
               "main.\"测量数据\" AS m WHERE %4 = %5 AND m.rowid <= ?3 AND %6)")
        .arg(kColumns.join(QLatin1Char(',')),
             QStringLiteral("b.") + kColumns.join(QStringLiteral(",b.")),
             quoteIdentifier(backupTable), indexedNumberSql(QStringLiteral("MyId")),
             indexedNumberSql(QStringLiteral("b.MyId")), same.join(QStringLiteral(" AND ")));
}

// Gives 0 when the query yields no row.
qint64 singleNumber(Database& db, const QString& sql)
{
    Statement s = db.prepare(sql);
    return s.step() == Statement::Step::Row ? s.int64(0) : 0;
}

} // namespace

MergeOutcome mergeReadingsFrom(const QString& storePath, const QString& backupPath,
                               const StoreProgress& progress)
{
    MergeOutcome outcome;
    // Zeroes both counts, so a failure never reports partial numbers.
    auto failed = [&](const QString& error) {
        outcome.error = error;
        outcome.added = outcome.skipped = 0;
        return outcome;
    };
    if (!QFileInfo(backupPath).isFile())
        return failed(QStringLiteral("%1: the file does not exist").arg(backupPath));
    if (QFileInfo(backupPath).canonicalFilePath() == QFileInfo(storePath).canonicalFilePath())
        return failed(QStringLiteral("%1: the backup is the store itself").arg(backupPath));

    Database db = Database::open(storePath);
    if (!db.isOpen())
        return failed(db.errorText());
    if (!db.execute(QStringLiteral("ATTACH DATABASE ? AS backup"), {readOnlyUri(backupPath)}))
        return failed(db.errorText());
    QString table;
    {
        Statement names = db.prepare(
            QStringLiteral("SELECT name FROM backup.sqlite_master WHERE type = 'table'"));
        // If several names match after trimming, the last one wins.
        while (names.step() == Statement::Step::Row) {
            if (names.text(0).trimmed() == QStringLiteral("测量数据"))
                table = names.text(0);
        }
    }
    if (table.isEmpty()) {
        db.execute(QStringLiteral("DETACH DATABASE backup"));
        return failed(QStringLiteral("%1: no table 测量数据").arg(backupPath));
    }
    QString error;
    {
        Transaction transaction(db);
        const QString quoted = quoteIdentifier(table);
        const qint64 total =
            singleNumber(db, QStringLiteral("SELECT count(*) FROM backup.%1").arg(quoted));
        const qint64 first =
            singleNumber(db, QStringLiteral("SELECT ifnull(min(rowid), 0) FROM backup.%1").arg(quoted));
        const qint64 last =
            singleNumber(db, QStringLiteral("SELECT ifnull(max(rowid), -1) FROM backup.%1").arg(quoted));
        // Rows inserted by the merge get rowids above this value, so the duplicate test never sees
        // them.
        const qint64 heldUpTo =
            singleNumber(db, QStringLiteral("SELECT ifnull(max(rowid), 0) FROM main.\"测量数据\""));
        Statement step = db.prepare(insertStepSql(table));
        // The error stops the loop below before any step runs.
        if (!transaction.isActive() || !step.isValid())
            error = db.errorText();
        // Steps of kRowsPerStep rows in rowid order, however sparse the rowids.
        Statement stepEnd = db.prepare(
            QStringLiteral("SELECT max(rowid) FROM (SELECT rowid FROM backup.%1 WHERE rowid >= ? "
                           "ORDER BY rowid LIMIT %2)")
                .arg(quoted)
                .arg(kRowsPerStep));
        qint64 looked = 0;
        // Example: rowids 1..45000. The windows are 1..20000 and 20001..40000, and then
        // 40001..45000, whose end reaches `last`, so `looked` becomes 45000 and the loop stops. An
        // empty backup has a total of 0 and runs no step.
        for (qint64 from = first; error.isEmpty() && looked < total;) {
            if (!stepEnd.bind({from}) || stepEnd.step() != Statement::Step::Row) {
                error = stepEnd.errorText();
                break;
            }
            const qint64 end = stepEnd.int64(0);
            step.reset();
            // The window is [from, end+1), so it ends on the last rowid that stepEnd found.
            if (!step.bind({from, end + 1, heldUpTo}) || step.step() == Statement::Step::Error) {
                error = step.errorText();
                break;
            }
            outcome.added += db.changes();
            // `looked` is capped at the total. Reaching `last` marks everything as looked, so the
            // loop ends even where the counts disagree.
            looked = std::min(total, looked + kRowsPerStep);
            if (end >= last)
                looked = total;
            from = end + 1;
            if (progress && !progress(looked, total))
                error = QStringLiteral("%1: cancelled").arg(backupPath);
        }
        if (error.isEmpty()) {
            // Rows of the backup not added were already held, column for column.
            outcome.skipped = total - outcome.added;
            if (!transaction.commit())
                error = db.errorText();
        }
    }
    // Detached on success and failure alike, after the transaction's scope has closed.
    db.execute(QStringLiteral("DETACH DATABASE backup"));
    if (!error.isEmpty())
        return failed(error);
    return outcome;
}
