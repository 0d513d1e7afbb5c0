#include "storage/store_files.h"

#include "common/app_context.h"
#include "storage/measurement_sql.h"

#include <QFileInfo>

namespace {

DbStatus runAll(Database& db, const QStringList& statements)
{
    for (const QString& sql : statements) {
        if (!db.execute(sql))
            return {db.errorText()};
    }
    return {};
}

DbStatus ensureFile(const QString& path, DbStatus (*ensureSchema)(Database&))
{
    Database db = QFileInfo::exists(path) ? Database::open(path) : Database::openOrCreate(path);
    if (!db.isOpen())
        return {db.errorText()};
    return ensureSchema(db);
}

} // namespace

DbStatus ensureSettingsSchema(Database& db)
{
    return runAll(db,
                  {
                      QStringLiteral("CREATE TABLE IF NOT EXISTS \"分站设置\" (setting TEXT)"),
                      QStringLiteral("CREATE TABLE IF NOT EXISTS \"各站位置设置\" (setting TEXT)"),
                  });
}

DbStatus ensureMeasurementSchema(Database& db)
{
    const QString station = indexedNumberSql(QStringLiteral("站点编号"));
    const QString time = indexedNumberSql(QStringLiteral("MyId"));
    return runAll(
        db, {
                QStringLiteral(
                    "CREATE TABLE IF NOT EXISTS \"测量数据\" ("
                    "MyId TEXT, 接收日期 TEXT, 接收时间 TEXT, 主地址 TEXT, 站点编号 TEXT, "
                    "t1 TEXT, t2 TEXT, t3 TEXT, t4 TEXT, t5 TEXT, t6 TEXT, t7 TEXT, t8 TEXT)"),
                // Indexes of earlier versions, built on the program's own functions:
                // no other SQLite client could write a file that holds them.
                QStringLiteral("DROP INDEX IF EXISTS \"测量数据_站点_日期\""),
                QStringLiteral("DROP INDEX IF EXISTS \"测量数据_日期\""),
                QStringLiteral("DROP INDEX IF EXISTS \"测量数据_时间\""),
                QStringLiteral("DROP INDEX IF EXISTS \"测量数据_待整理\""),
                // One station, alone or within a date range.
                QStringLiteral("CREATE INDEX IF NOT EXISTS \"测量数据_站号_日期\" ON \"测量数据\" "
                               "(%1, 接收日期)")
                    .arg(station),
                // All stations within a date range.
                QStringLiteral(
                    "CREATE INDEX IF NOT EXISTS \"测量数据_接收日期\" ON \"测量数据\" (接收日期)"),
                // Every row in time order.
                QStringLiteral("CREATE INDEX IF NOT EXISTS \"测量数据_时序\" ON \"测量数据\" (%1)")
                    .arg(time),
                // The rows the repair pass still has to visit: only they are in these
                // two indexes. Two, so that changing the sensor values does not
                // check the dates again, nor the other way round.
                QStringLiteral("CREATE INDEX IF NOT EXISTS \"测量数据_待整理时间\" ON \"测量数据\" "
                               "(MyId) WHERE %1")
                    .arg(unsettledMomentSql()),
                QStringLiteral("CREATE INDEX IF NOT EXISTS \"测量数据_待整理数值\" ON \"测量数据\" "
                               "(MyId) WHERE %1")
                    .arg(rawMarkSql()),
            });
}

DbStatus ensureStoreFiles(const AppContext& context)
{
    const DbStatus settings = ensureFile(context.settingsStoreFile(), ensureSettingsSchema);
    const DbStatus measurements =
        ensureFile(context.measurementStoreFile(), ensureMeasurementSchema);
    if (measurements.ok()) {
        // Write-ahead logging: a reader (another program's open view of the
        // file, a copy in progress) never holds up the recording of readings.
        // The mode stays with the file; a file that cannot switch keeps its own.
        Database db = Database::open(context.measurementStoreFile());
        db.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    if (!settings.ok())
        return settings;
    return measurements;
}
