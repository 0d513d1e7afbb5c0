#include "storage/report_queries.h"

#include "common/app_context.h"
#include "storage/database.h"
#include "storage/measurement_sql.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString& kColumns = measurementColumnsSql();

// Read-only, so that a missing file is reported instead of created.
QString readOnlyUri(const QString& path)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro"));
    return QString::fromUtf8(url.toEncoded());
}

QString stationCondition()
{
    // The indexed leading number narrows the rows, val() decides.
    return QStringLiteral("%1 = ?1 AND val(站点编号) = ?1")
        .arg(indexedNumberSql(QStringLiteral("站点编号")));
}

Database openReadOnly(const QString& path, QString& error)
{
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("%1: the file does not exist").arg(path);
        return Database();
    }
    Database db = Database::open(readOnlyUri(path));
    if (!db.isOpen())
        error = db.errorText();
    return db;
}

// Reads every row of the select on an open store; false when it fails. The
// statement is finished before the rows are handed on, so that no lock is held
// while the caller works on them (a patrol may store readings meanwhile).
bool readAll(Database& db, const QString& sql, const QVariantList& params,
             std::vector<MeasurementRow>& rows, QString& error)
{
    Statement select = db.prepare(sql);
    if (!select.isValid() || !select.bind(params)) {
        error = select.isValid() ? select.errorText() : db.errorText();
        return false;
    }
    Statement::Step step;
    while ((step = select.step()) == Statement::Step::Row)
        rows.push_back(measurementRowOf(select));
    if (step == Statement::Step::Error) {
        error = select.errorText();
        return false;
    }
    return true;
}

// Hands the rows on; false when `visit` stopped.
bool handOn(const std::vector<MeasurementRow>& rows,
            const std::function<bool(const MeasurementRow&)>& visit)
{
    for (const MeasurementRow& row : rows)
        if (!visit(row))
            return false;
    return true;
}

QString stationRowsSql()
{
    return QStringLiteral("SELECT %1 FROM \"测量数据\" WHERE %2 AND 接收日期 >= ?2 "
                          "AND 接收日期 <= ?3 ORDER BY val(MyId), rowid")
        .arg(kColumns, stationCondition());
}

} // namespace

ReportQuery::ReportQuery(const AppContext& context, int station, const QDate& from, const QDate& to)
    : path_(context.measurementStoreFile()), station_(station), from_(storedDate(from)),
      to_(storedDate(to))
{
}

QString ReportQuery::where() const
{
    if (allStations())
        return QStringLiteral("WHERE 接收日期 >= ?2 AND 接收日期 <= ?3");
    return QStringLiteral("WHERE %1 AND 接收日期 >= ?2 AND 接收日期 <= ?3").arg(stationCondition());
}

std::optional<qint64> ReportQuery::count() const
{
    std::optional<qint64> n;
    QString sql = QStringLiteral("SELECT count(*) FROM \"测量数据\" %1").arg(where());
    Database db = openReadOnly(path_, lastError_);
    if (!db.isOpen())
        return n;
    Statement statement = db.prepare(sql);
    if (!statement.isValid() || !statement.bind({station_, from_, to_}) ||
        statement.step() != Statement::Step::Row) {
        lastError_ = statement.isValid() ? statement.errorText() : db.errorText();
        return n;
    }
    n = statement.int64(0);
    return n;
}

bool ReportQuery::visit(const std::function<bool(const MeasurementRow&)>& visit) const
{
    Database db = openReadOnly(path_, lastError_);
    if (!db.isOpen())
        return false;
    std::vector<MeasurementRow> rows;
    if (!allStations()) {
        if (!readAll(db, stationRowsSql(), {station_, from_, to_}, rows, lastError_))
            return false;
        handOn(rows, visit);
        return true;
    }
    // Station by station: each station's rows come from the index and are
    // sorted on their own, so the first rows arrive at once instead of after
    // a sort of the whole range, and only one station's rows are held.
    std::vector<double> stations;
    {
        Statement numbers = db.prepare(
            QStringLiteral("SELECT DISTINCT val(站点编号) AS n FROM \"测量数据\" "
                           "WHERE 接收日期 >= ?1 AND 接收日期 <= ?2 AND n IS NOT NULL ORDER BY n"));
        if (!numbers.isValid() || !numbers.bind({from_, to_})) {
            lastError_ = numbers.isValid() ? numbers.errorText() : db.errorText();
            return false;
        }
        Statement::Step step;
        while ((step = numbers.step()) == Statement::Step::Row)
            stations.push_back(numbers.value(0).toDouble());
        if (step == Statement::Step::Error) {
            lastError_ = numbers.errorText();
            return false;
        }
    }
    for (double station : stations) {
        rows.clear();
        if (!readAll(db, stationRowsSql(), {station, from_, to_}, rows, lastError_))
            return false;
        if (!handOn(rows, visit))
            return true;
    }
    return true;
}

bool visitStationDays(const AppContext& context, int station, const QDate& from, const QDate& to,
                      const std::function<void(const MeasurementRow&)>& visit, QString* error)
{
    QString failure;
    std::vector<MeasurementRow> rows;
    Database db = openReadOnly(context.measurementStoreFile(), failure);
    const bool ok =
        db.isOpen() &&
        readAll(db, stationRowsSql(), {station, storedDate(from), storedDate(to)}, rows, failure);
    for (const MeasurementRow& row : rows)
        visit(row);
    if (error)
        *error = failure;
    return ok;
}
