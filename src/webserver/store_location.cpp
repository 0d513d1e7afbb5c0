/*
 * Picks the store: a non-empty PostgreSQL URL wins, otherwise the SQLite file at sqlitePath is
 * opened.
 */
#include "webserver/store_location.h"

#include "webserver/postgres_reading_store.h"
#include "webserver/sqlite_reading_store.h"

std::unique_ptr<ReadingStore> openReadingStore(const StoreLocation& where)
{
    if (!where.postgresUrl.isEmpty())
        return std::make_unique<PostgresReadingStore>(where.postgresUrl);
    return std::make_unique<SqliteReadingStore>(where.sqlitePath);
}
