#include "storage/store_files.h"

#include "common/app_context.h"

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
    return runAll(
        db,
        {
            QStringLiteral(
                "CREATE TABLE IF NOT EXISTS \"测量数据\" ("
                "MyId TEXT, 接收日期 TEXT, 接收时间 TEXT, 主地址 TEXT, 站点编号 TEXT, "
                "t1 TEXT, t2 TEXT, t3 TEXT, t4 TEXT, t5 TEXT, t6 TEXT, t7 TEXT, t8 TEXT)"),
            // One station in time order, alone or within a date range.
            QStringLiteral("CREATE INDEX IF NOT EXISTS \"测量数据_站点_日期\" ON \"测量数据\" "
                           "(val(站点编号), 接收日期, val(MyId))"),
            // All stations within a date range.
            QStringLiteral("CREATE INDEX IF NOT EXISTS \"测量数据_日期\" ON \"测量数据\" "
                           "(接收日期, val(站点编号), val(MyId))"),
            // Every row in time order.
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS \"测量数据_时间\" ON \"测量数据\" (val(MyId))"),
            // The rows the repair pass still has to visit: only they are in this index.
            QStringLiteral("CREATE INDEX IF NOT EXISTS \"测量数据_待整理\" ON \"测量数据\" (MyId) "
                           "WHERE repair_pending(MyId, 接收日期, 接收时间, "
                           "t1, t2, t3, t4, t5, t6, t7, t8)"),
        });
}

DbStatus ensureStoreFiles(const AppContext& context)
{
    const DbStatus settings = ensureFile(context.settingsStoreFile(), ensureSettingsSchema);
    const DbStatus measurements =
        ensureFile(context.measurementStoreFile(), ensureMeasurementSchema);
    if (!settings.ok())
        return settings;
    return measurements;
}
