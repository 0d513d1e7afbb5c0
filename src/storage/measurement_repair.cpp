// The repair pass of the measurement store.
//
// The pass touches only rows it would change: a row is pending when its MyId
// gives no valid moment, when its date or time differ from the ones its MyId
// gives, or when a sensor value is a raw mark ("E1", "---"). Two partial
// indexes hold exactly the pending rows (see measurement_sql.h), so the engine keeps
// the list up to date on every insert, merge, update and deletion, whoever
// writes the file and whatever the rowids. The steps themselves decide with
// the program's own reading of a MyId (myid_date, myid_time). A repaired row
// is never pending, so the result is the same as that of a pass over every row.
#include "storage/database.h"
#include "storage/measurement_sql.h"
#include "storage/measurement_store.h"

namespace {

const QString kInPending = QStringLiteral("rowid IN (SELECT id FROM temp.\"待整理\")");

} // namespace

bool MeasurementStore::dataRepair()
{
    Database db = Database::open(path_);
    if (!db.isOpen()) {
        lastError_ = db.errorText();
        return false;
    }
    bool ok = true;
    auto step = [&](const QString& sql, const QVariantList& params = {}) {
        if (!db.execute(sql, params)) {
            lastError_ = db.errorText();
            ok = false;
        }
    };

    if (!db.execute(QStringLiteral("CREATE TEMP TABLE \"待整理\" AS SELECT rowid AS id FROM "
                                   "\"测量数据\" WHERE %1 UNION SELECT rowid FROM \"测量数据\" "
                                   "WHERE %2")
                        .arg(unsettledMomentSql(), rawMarkSql()))) {
        lastError_ = db.errorText();
        return false;
    }
    Statement count = db.prepare(QStringLiteral("SELECT count(*) FROM temp.\"待整理\""));
    if (count.step() == Statement::Step::Row && count.int64(0) == 0)
        return true;
    count = Statement();

    // Rows whose MyId gives no date and time cannot be placed in time: deleted.
    step(QStringLiteral("DELETE FROM \"测量数据\" WHERE %1 AND myid_date(MyId) IS NULL")
             .arg(kInPending));
    // Date and time rebuilt from MyId.
    step(QStringLiteral("UPDATE \"测量数据\" SET 接收日期 = myid_date(MyId), 接收时间 = "
                        "myid_time(MyId) WHERE %1 AND (接收日期 IS NOT myid_date(MyId) OR "
                        "接收时间 IS NOT myid_time(MyId))")
             .arg(kInPending));
    // The raw marks become the stored codes, one column and one code at a time.
    const std::pair<QString, QString> codes[] = {{kRawSensorFault, kErrorCode201},
                                                 {kRawNoData, kErrorCode202}};
    for (const auto& [raw, code] : codes) {
        for (int i = 1; i <= 8; ++i)
            step(QStringLiteral("UPDATE \"测量数据\" SET t%1 = ? WHERE %2 AND t%1 = ?")
                     .arg(i)
                     .arg(kInPending),
                 {code, raw});
    }
    db.execute(QStringLiteral("DROP TABLE temp.\"待整理\""));
    return ok;
}
