/*
 * Keeps the 测量数据 readings of one store file: inserts rows, reads them in fixed orders, deletes by
 * station or in full, and appends the rows of a backup file. Every public method opens its own
 * Database on path_, does its work through Statement objects and lets the connection close when it
 * goes out of scope, so no connection is shared between calls. Reads go through select(), which
 * gathers rows by calling visit(), where a visitor may stop the walk early. Each failure stores
 * the engine's text in lastError_ and leaves it there until the next failure.
 */
#include "storage/measurement_store.h"

#include "common/app_context.h"
#include "storage/database.h"
#include "storage/measurement_sql.h"
#include "storage/store_files.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The one column list used by every SELECT here and by both sides of the backup copy, so that rows
// of each source carry the columns in the same order.
const QString& kColumns = measurementColumnsSql();
// Thirteen positions: MyId, date, time, collector, station number, then t1..t8. bindRow fills them
// in that order.
const QString kInsert = QStringLiteral(
    "INSERT INTO \"测量数据\"(MyId,接收日期,接收时间,主地址,站点编号,t1,t2,t3,t4,t5,t6,t7,t8) "
    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");

// Station ?1: the indexed leading number narrows the rows, val() decides.
const QString kOfStation = QStringLiteral("%1 = ?1 AND val(站点编号) = ?1")
                               .arg(indexedNumberSql(QStringLiteral("站点编号")));
// Time order straight from the index: its number is val(MyId) (see
// indexedNumberSql). Readings of one second keep the order they were stored in.
const QString kInTimeOrder =
    QStringLiteral("ORDER BY %1, rowid").arg(indexedNumberSql(QStringLiteral("MyId")));

// Rebinds all thirteen positions for each row, so no value of the previous row can stay behind.
// The eight readings row.t[0..7] go to positions 6..13.
void bindRow(Statement& insert, const MeasurementRow& row)
{
    // The statement has just been stepped for the previous row, so it must be reset before it can
    // run again with new bindings.
    insert.reset();
    insert.bindText(1, row.myId);
    insert.bindText(2, row.date);
    insert.bindText(3, row.time);
    insert.bindText(4, row.collectorId);
    insert.bindText(5, row.stationNumber);
    for (int i = 0; i < 8; ++i)
        insert.bindText(6 + i, row.t[static_cast<size_t>(i)]);
}

// The backup opened read-only next to the store, so that a missing path is
// never created by the attach.
QString readOnlyUri(const QString& path)
{
    // Made absolute and URL-encoded, so that a relative path or non-ASCII characters in the path
    // still give a well-formed file: URI; the query mode=ro is added to it.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro"));
    return QString::fromUtf8(url.toEncoded());
}

} // namespace

// Only the path is taken; no file is opened or created until the first operation.
MeasurementStore::MeasurementStore(const AppContext& context)
    : path_(context.measurementStoreFile())
{
}

bool MeasurementStore::insert(const MeasurementRow& row)
{
    // A single reading goes through the same transaction path as a batch of one.
    return insert(std::vector<MeasurementRow>{row});
}

bool MeasurementStore::insert(const std::vector<MeasurementRow>& rows)
{
    Database db = Database::open(path_);
    if (!db.isOpen()) {
        lastError_ = db.errorText();
        return false;
    }
    // Any return before commit() below leaves the Transaction uncommitted; an empty vector commits
    // an empty transaction and returns true.
    Transaction transaction(db);
    Statement insert = db.prepare(kInsert);
    if (!transaction.isActive() || !insert.isValid()) {
        lastError_ = db.errorText();
        return false;
    }
    for (const MeasurementRow& row : rows) {
        bindRow(insert, row);
        // Only Error is checked, because an INSERT ends with Done and never yields a Row.
        if (insert.step() == Statement::Step::Error) {
            lastError_ = insert.errorText();
            return false;
        }
    }
    if (!transaction.commit()) {
        lastError_ = db.errorText();
        return false;
    }
    return true;
}

std::vector<MeasurementRow> MeasurementStore::select(const QString& where,
                                                     const QVariantList& params) const
{
    std::vector<MeasurementRow> rows;
    // The visitor always returns true, so every matching row is collected.
    visit(where, params, [&](const MeasurementRow& row) {
        rows.push_back(row);
        return true;
    });
    return rows;
}

bool MeasurementStore::visit(const QString& where, const QVariantList& params,
                             const std::function<bool(const MeasurementRow&)>& visitor) const
{
    Database db = Database::open(path_);
    if (!db.isOpen()) {
        lastError_ = db.errorText();
        return false;
    }
    // `where` is pasted into the SQL text, and its values are bound from `params`; numbered
    // markers such as ?1 can be used twice but bound once.
    Statement select =
        db.prepare(QStringLiteral("SELECT %1 FROM \"测量数据\" %2").arg(kColumns, where));
    if (!select.isValid() || !select.bind(params)) {
        // If the statement prepared, the failure came from binding and the statement holds the
        // text; otherwise the prepare failed and the connection holds it.
        lastError_ = select.isValid() ? select.errorText() : db.errorText();
        return false;
    }
    Statement::Step step;
    while ((step = select.step()) == Statement::Step::Row) {
        // A visitor that returns false ends the walk; this still counts as success and returns
        // true.
        if (!visitor(measurementRowOf(select)))
            return true;
    }
    // The loop ends on either Done or Error; only Error is a failure.
    if (step == Statement::Step::Error) {
        lastError_ = select.errorText();
        return false;
    }
    return true;
}

// Station numbers are found through the index of their leading number and
// then compared by val() itself; readings of one second keep the order in
// which they were stored.
std::vector<MeasurementRow> MeasurementStore::stationRows(int station) const
{
    // For station 3 the single bound value 3 fills both uses of ?1, so the indexed number and
    // val(站点编号) are both compared with 3.
    return select(QStringLiteral("WHERE %1 ORDER BY val(MyId), rowid").arg(kOfStation), {station});
}

std::vector<MeasurementRow> MeasurementStore::stationRowsBetween(int station, const QDate& from,
                                                                 const QDate& to) const
{
    // storedDate gives the text that 接收日期 is compared with, and both ends are included: from and
    // to on the same day select just that day.
    return select(QStringLiteral("WHERE %1 AND 接收日期 >= ?2 AND 接收日期 <= ?3 "
                                 "ORDER BY val(MyId), rowid")
                      .arg(kOfStation),
                  {station, storedDate(from), storedDate(to)});
}

std::vector<MeasurementRow> MeasurementStore::allStationsBetween(const QDate& from,
                                                                 const QDate& to) const
{
    // Unnumbered markers take positions 1 and 2 in order, so `from` binds to the first and `to` to
    // the second.
    return select(QStringLiteral("WHERE 接收日期 >= ? AND 接收日期 <= ? "
                                 "ORDER BY val(站点编号), val(MyId), rowid"),
                  {storedDate(from), storedDate(to)});
}

std::vector<MeasurementRow> MeasurementStore::stationRowsOn(int station, const QDate& day) const
{
    return select(
        QStringLiteral("WHERE %1 AND 接收日期 = ?2 ORDER BY val(MyId), rowid").arg(kOfStation),
        {station, storedDate(day)});
}

std::vector<MeasurementRow> MeasurementStore::allRows() const
{
    return select(kInTimeOrder, {});
}

bool MeasurementStore::visitAllRows(const std::function<bool(const MeasurementRow&)>& visitor) const
{
    return visit(kInTimeOrder, {}, visitor);
}

qint64 MeasurementStore::rowCount() const
{
    Database db = Database::open(path_);
    // If the open failed, the prepare gives an invalid Statement whose step() returns Error, which
    // leads to the branch below.
    Statement count = db.prepare(QStringLiteral("SELECT count(*) FROM \"测量数据\""));
    if (count.step() != Statement::Step::Row) {
        lastError_ = db.isOpen() ? count.errorText() : db.errorText();
        // 0 is also the count of an empty table; only lastError() tells the two cases apart.
        return 0;
    }
    return count.int64(0);
}

bool MeasurementStore::deleteStation(int station)
{
    Database db = Database::open(path_);
    // The same condition as the reads, so exactly the rows that stationRows returns are deleted.
    if (!db.execute(QStringLiteral("DELETE FROM \"测量数据\" WHERE %1").arg(kOfStation),
                    {station})) {
        lastError_ = db.errorText();
        return false;
    }
    return true;
}

bool MeasurementStore::deleteAll()
{
    Database db = Database::open(path_);
    // Without a WHERE clause every row goes, and the table itself stays.
    if (!db.execute(QStringLiteral("DELETE FROM \"测量数据\""))) {
        lastError_ = db.errorText();
        return false;
    }
    return true;
}

bool MeasurementStore::holdsMeasurementTable(const QString& path)
{
    // Checked before the open, so that asking about a missing path never leaves a new file behind.
    if (!QFileInfo::exists(path))
        return false;
    Database db = Database::open(readOnlyUri(path));
    return db.isOpen() && db.hasTable(QStringLiteral("测量数据"));
}

QString MeasurementStore::mergeFromBackup(const QString& backupPath)
{
    // Stores the text and returns it, so that each exit below fits on one line.
    auto failed = [this](const QString& error) {
        lastError_ = error;
        return error;
    };
    if (!QFileInfo(backupPath).isFile())
        return failed(QStringLiteral("%1: the file does not exist").arg(backupPath));
    // Attaching the store to itself is refused; both canonical paths must exist for them to be
    // equal.
    if (QFileInfo(backupPath).canonicalFilePath() == QFileInfo(path_).canonicalFilePath())
        return failed(QStringLiteral("%1: the backup is the store itself").arg(backupPath));
    QString table;
    {
        Database backup = Database::open(readOnlyUri(backupPath));
        if (!backup.isOpen())
            return failed(backup.errorText());
        // A name is matched after trimming, but the name exactly as stored is kept for quoting;
        // when several names match, the last one wins.
        for (const QString& name : backup.tableNames()) {
            if (name.trimmed() == QStringLiteral("测量数据"))
                table = name;
        }
        if (table.isEmpty())
            return failed(QStringLiteral("%1: no table 测量数据").arg(backupPath));
    }
    Database db = Database::open(path_);
    if (!db.isOpen())
        return failed(db.errorText());
    // The read-only URI is bound as a parameter rather than pasted into the SQL text.
    if (!db.execute(QStringLiteral("ATTACH DATABASE ? AS backup"), {readOnlyUri(backupPath)}))
        return failed(db.errorText());
    QString error;
    {
        Transaction transaction(db);
        // Each step runs only if the one before it succeeded, and the first failure leaves its
        // text on the connection.
        const bool copied =
            transaction.isActive() &&
            db.execute(QStringLiteral("INSERT INTO main.\"测量数据\"(%1) SELECT %1 FROM backup.%2")
                           .arg(kColumns, quoteIdentifier(table))) &&
            transaction.commit();
        if (!copied)
            error = db.errorText();
    }
    // DETACH runs on success and on failure alike, after the Transaction's block has closed, and
    // its own result is not checked.
    db.execute(QStringLiteral("DETACH DATABASE backup"));
    if (!error.isEmpty())
        return failed(error);
    // An empty string means the rows were appended.
    return {};
}
