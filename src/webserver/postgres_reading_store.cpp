#include "webserver/postgres_reading_store.h"

namespace {

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS accounts (account TEXT PRIMARY KEY, publish_hash TEXT NOT NULL,"
    " admin_hash TEXT NOT NULL DEFAULT '', visits BIGINT NOT NULL DEFAULT 0, created TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS readings (account TEXT NOT NULL, station INTEGER NOT NULL,"
    " my_id BIGINT NOT NULL, recv_date TEXT NOT NULL, recv_time TEXT NOT NULL,"
    " collector TEXT NOT NULL, t1 TEXT, t2 TEXT, t3 TEXT, t4 TEXT, t5 TEXT, t6 TEXT, t7 TEXT,"
    " t8 TEXT, PRIMARY KEY (account, station, my_id))",
    "CREATE INDEX IF NOT EXISTS readings_by_time ON readings (account, station, recv_date, recv_time)",
    "CREATE TABLE IF NOT EXISTS account_settings (account TEXT PRIMARY KEY, alarm_threshold INTEGER)",
};

// Two servers starting at once on an empty database must not both create the
// tables: the schema is made under a transaction-wide advisory lock.
const char* const kSchemaLock = "SELECT pg_advisory_xact_lock(7305142)";

#define READING_COLUMNS "station, my_id, recv_date, recv_time, collector, t1, t2, t3, t4, t5, t6, t7, t8"

QString number(qint64 n)
{
    return QString::number(n);
}

} // namespace

PostgresReadingStore::PostgresReadingStore(const QString& url) : db_(url)
{
    if (!db_.isOpen() || !db_.run("BEGIN") || !db_.run(kSchemaLock))
        return;
    for (const char* sql : kSchema) {
        if (!db_.run(sql)) {
            db_.run("ROLLBACK");
            return;
        }
    }
    ready_ = db_.run("COMMIT");
}

std::optional<SiteAccount> PostgresReadingStore::account(const QString& account)
{
    const PgResult r = db_.exec(
        "SELECT account, publish_hash, admin_hash, visits, created FROM accounts WHERE account = $1", {account});
    if (r.rows() != 1)
        return std::nullopt;
    return SiteAccount{r.text(0, 0), r.text(0, 1), r.text(0, 2), r.int64(0, 3), r.text(0, 4)};
}

bool PostgresReadingStore::updatedOne(const char* sql, const QStringList& params)
{
    const PgResult r = db_.exec(sql, params);
    return r.ok() && r.affected() == 1;
}

bool PostgresReadingStore::createAccount(const QString& account, const QString& publishHash,
                                         const QString& created)
{
    return updatedOne("INSERT INTO accounts (account, publish_hash, created) VALUES ($1, $2, $3)"
                      " ON CONFLICT DO NOTHING",
                      {account, publishHash, created});
}

qint64 PostgresReadingStore::accountCount()
{
    const PgResult r = db_.exec("SELECT count(*) FROM accounts");
    return r.rows() == 1 ? r.int64(0, 0) : 0;
}

std::vector<SiteAccount> PostgresReadingStore::accounts()
{
    std::vector<SiteAccount> out;
    const PgResult r =
        db_.exec("SELECT account, publish_hash, admin_hash, visits, created FROM accounts ORDER BY account");
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({r.text(i, 0), r.text(i, 1), r.text(i, 2), r.int64(i, 3), r.text(i, 4)});
    return out;
}

bool PostgresReadingStore::setAdminHash(const QString& account, const QString& hash)
{
    return updatedOne("UPDATE accounts SET admin_hash = $2 WHERE account = $1", {account, hash});
}

bool PostgresReadingStore::setPublishHash(const QString& account, const QString& hash)
{
    return updatedOne("UPDATE accounts SET publish_hash = $2 WHERE account = $1", {account, hash});
}

bool PostgresReadingStore::addVisits(const QString& account, qint64 visits)
{
    return db_.run("UPDATE accounts SET visits = visits + $2 WHERE account = $1", {account, number(visits)});
}

bool PostgresReadingStore::beginBatch()
{
    return db_.run("BEGIN");
}

bool PostgresReadingStore::commitBatch()
{
    // A COMMIT of a transaction that failed part-way answers ROLLBACK without
    // an error: only "COMMIT" as the command's tag means kept.
    const PgResult r = db_.exec("COMMIT");
    return r.ok() && r.commandTag() == QStringLiteral("COMMIT");
}

void PostgresReadingStore::rollbackBatch()
{
    db_.run("ROLLBACK");
}

StoreOutcome PostgresReadingStore::storeReading(const QString& account, const PublishedReading& r)
{
    QStringList params{account, number(r.station), number(r.myId), r.date, r.time, r.collector};
    params << r.values;
    const PgResult res = db_.exec("INSERT INTO readings (account, " READING_COLUMNS ") VALUES "
                                  "($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)"
                                  " ON CONFLICT DO NOTHING",
                                  params);
    if (!res.ok())
        return StoreOutcome::Failed;
    return res.affected() == 1 ? StoreOutcome::Stored : StoreOutcome::Duplicate;
}

qint64 PostgresReadingStore::deleteReadings(const QString& account)
{
    const PgResult r = db_.exec("DELETE FROM readings WHERE account = $1", {account});
    return r.ok() ? r.affected() : -1;
}

AccountFigures PostgresReadingStore::figures(const QString& account)
{
    AccountFigures f;
    if (const auto a = this->account(account))
        f.visits = a->visits;
    const PgResult r = db_.exec("SELECT count(*), count(DISTINCT station), max(recv_date || ' ' || recv_time)"
                                " FROM readings WHERE account = $1",
                                {account});
    if (r.rows() == 1) {
        f.readings = r.int64(0, 0);
        f.stations = r.int64(0, 1);
        f.lastReceived = r.text(0, 2);
    }
    return f;
}

std::vector<StoredReading> PostgresReadingStore::readRows(const char* sql, const QStringList& params)
{
    std::vector<StoredReading> out;
    const PgResult r = db_.exec(sql, params);
    out.reserve(size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        StoredReading s;
        s.station = int(r.int64(i, 0));
        s.myId = r.int64(i, 1);
        s.date = r.text(i, 2);
        s.time = r.text(i, 3);
        s.collector = r.text(i, 4);
        for (int c = 5; c < 13; ++c)
            s.values << r.text(i, c);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<StoredReading> PostgresReadingStore::latestPerStation(const QString& account)
{
    // The account's stations by skipping through the index one station at a
    // time, then the newest row of each: a few index lookups per station,
    // whatever the number of readings.
    return readRows("WITH RECURSIVE st(station) AS ("
                    " (SELECT station FROM readings WHERE account = $1 ORDER BY station LIMIT 1)"
                    " UNION ALL"
                    " SELECT (SELECT r.station FROM readings r WHERE r.account = $1 AND r.station > st.station"
                    "         ORDER BY r.station LIMIT 1)"
                    " FROM st WHERE st.station IS NOT NULL)"
                    " SELECT n.* FROM st CROSS JOIN LATERAL"
                    " (SELECT " READING_COLUMNS " FROM readings r WHERE r.account = $1 AND r.station = st.station"
                    "  ORDER BY r.recv_date DESC, r.recv_time DESC LIMIT 1) n"
                    " ORDER BY 1",
                    {account});
}

std::vector<StoredReading> PostgresReadingStore::stationReadings(const QString& account, int station,
                                                                 const QString& from, const QString& to)
{
    return readRows("SELECT " READING_COLUMNS " FROM readings WHERE account = $1 AND station = $2"
                    " AND recv_date >= $3 AND recv_date <= $4 ORDER BY recv_date, recv_time, my_id",
                    {account, number(station), from, to});
}

std::optional<int> PostgresReadingStore::alarmThreshold(const QString& account)
{
    const PgResult r = db_.exec("SELECT alarm_threshold FROM account_settings"
                                " WHERE account = $1 AND alarm_threshold IS NOT NULL",
                                {account});
    if (r.rows() != 1)
        return std::nullopt;
    return int(r.int64(0, 0));
}

bool PostgresReadingStore::setAlarmThreshold(const QString& account, int threshold)
{
    // Only for an existing account: the settings table never names one the
    // accounts table does not have.
    return updatedOne("INSERT INTO account_settings (account, alarm_threshold)"
                      " SELECT account, $2::integer FROM accounts WHERE account = $1"
                      " ON CONFLICT (account) DO UPDATE SET alarm_threshold = excluded.alarm_threshold",
                      {account, QString::number(threshold)});
}
