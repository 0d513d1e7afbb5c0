/*
 * Keeps accounts, readings and alarm settings in SQLite through the Database wrapper. Each method
 * prepares one statement with numbered ?N parameters and reads results by column index. The
 * constructor applies the schema, and only a complete run marks the store open. A reading's key is
 * (account, station, my_id), and an insert that hits an existing key changes no row, which is how
 * duplicates are told from new readings. The batch calls map onto one transaction of the
 * connection.
 */
#include "webserver/sqlite_reading_store.h"

namespace {

const char* const kSchema[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    "CREATE TABLE IF NOT EXISTS accounts (account TEXT PRIMARY KEY, publish_hash TEXT NOT NULL,"
    " admin_hash TEXT NOT NULL DEFAULT '', visits INTEGER NOT NULL DEFAULT 0, created TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS readings (account TEXT NOT NULL, station INTEGER NOT NULL,"
    " my_id INTEGER NOT NULL, recv_date TEXT NOT NULL, recv_time TEXT NOT NULL,"
    " collector TEXT NOT NULL, t1 TEXT, t2 TEXT, t3 TEXT, t4 TEXT, t5 TEXT, t6 TEXT, t7 TEXT,"
    " t8 TEXT, PRIMARY KEY (account, station, my_id)) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS readings_by_time ON readings (account, station, recv_date, recv_time)",
    "CREATE TABLE IF NOT EXISTS account_settings (account TEXT PRIMARY KEY, alarm_threshold INTEGER)",
};

// The insert and readRows() share this column order: the insert fills ?2 to ?14 with it, and
// readRows() reads it as indices 0 to 12.
const char* const kReadingColumns =
    "station, my_id, recv_date, recv_time, collector, t1, t2, t3, t4, t5, t6, t7, t8";

} // namespace

SqliteReadingStore::SqliteReadingStore(const QString& path) : db_(Database::openOrCreate(path))
{
    // On a failed open or any failed schema statement, ready_ stays false and errorText() gives
    // the database's reason.
    if (!db_.isOpen())
        return;
    for (const char* sql : kSchema) {
        if (!db_.execute(QString::fromLatin1(sql)))
            return;
    }
    ready_ = true;
}

std::optional<SiteAccount> SqliteReadingStore::account(const QString& account)
{
    Statement st = db_.prepare(QStringLiteral(
        "SELECT account, publish_hash, admin_hash, visits, created FROM accounts WHERE account = ?1"));
    // No row and a failed bind both give nothing. The caller tells a missing database apart
    // through isOpen().
    if (!st.bind({account}) || st.step() != Statement::Step::Row)
        return std::nullopt;
    return SiteAccount{st.text(0), st.text(1), st.text(2), st.int64(3), st.text(4)};
}

bool SqliteReadingStore::createAccount(const QString& account, const QString& publishHash,
                                       const QString& created)
{
    // Requiring changes() == 1 means true stands for exactly one new row.
    return db_.execute(QStringLiteral("INSERT INTO accounts (account, publish_hash, created) VALUES (?1, ?2, ?3)"),
                       {account, publishHash, created}) &&
           db_.changes() == 1;
}

qint64 SqliteReadingStore::accountCount()
{
    Statement st = db_.prepare(QStringLiteral("SELECT count(*) FROM accounts"));
    return st.step() == Statement::Step::Row ? st.int64(0) : 0;
}

std::vector<SiteAccount> SqliteReadingStore::accounts()
{
    std::vector<SiteAccount> out;
    Statement st = db_.prepare(QStringLiteral(
        "SELECT account, publish_hash, admin_hash, visits, created FROM accounts ORDER BY account"));
    while (st.step() == Statement::Step::Row)
        out.push_back({st.text(0), st.text(1), st.text(2), st.int64(3), st.text(4)});
    return out;
}

bool SqliteReadingStore::setAdminHash(const QString& account, const QString& hash)
{
    // The row-count check makes an unknown account return false.
    return db_.execute(QStringLiteral("UPDATE accounts SET admin_hash = ?2 WHERE account = ?1"),
                       {account, hash}) &&
           db_.changes() == 1;
}

bool SqliteReadingStore::setPublishHash(const QString& account, const QString& hash)
{
    return db_.execute(QStringLiteral("UPDATE accounts SET publish_hash = ?2 WHERE account = ?1"),
                       {account, hash}) &&
           db_.changes() == 1;
}

bool SqliteReadingStore::addVisits(const QString& account, qint64 visits)
{
    // Only the statement's success is returned, so an account with no row still gives true.
    return db_.execute(QStringLiteral("UPDATE accounts SET visits = visits + ?2 WHERE account = ?1"),
                       {account, visits});
}

bool SqliteReadingStore::beginBatch()
{
    return db_.begin();
}

bool SqliteReadingStore::commitBatch()
{
    return db_.commit();
}

void SqliteReadingStore::rollbackBatch()
{
    db_.rollback();
}

StoreOutcome SqliteReadingStore::storeReading(const QString& account, const PublishedReading& r)
{
    // Parameters follow the account in kReadingColumns order: station is ?2, my_id ?3, and the
    // values fill ?7 onward.
    QVariantList params{account, r.station, r.myId, r.date, r.time, r.collector};
    for (const QString& v : r.values)
        params << v;
    const bool ok = db_.execute(
        QStringLiteral("INSERT INTO readings (account, %1) VALUES "
                       "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14) ON CONFLICT DO NOTHING")
            .arg(QLatin1String(kReadingColumns)),
        params);
    if (!ok)
        return StoreOutcome::Failed;
    // ON CONFLICT DO NOTHING leaves changes() at 0 for a key already stored, which gives Duplicate
    // rather than an error.
    return db_.changes() == 1 ? StoreOutcome::Stored : StoreOutcome::Duplicate;
}

qint64 SqliteReadingStore::deleteReadings(const QString& account)
{
    if (!db_.execute(QStringLiteral("DELETE FROM readings WHERE account = ?1"), {account}))
        return -1;
    return db_.changes();
}

AccountFigures SqliteReadingStore::figures(const QString& account)
{
    AccountFigures f;
    // Visits come from the account row and stay 0 for an unknown account.
    if (const auto a = this->account(account))
        f.visits = a->visits;
    // The newest reading is the largest of date and time joined as text. This orders readings in
    // time for the yyyy-mm-dd and hh:mm:ss forms.
    Statement st = db_.prepare(QStringLiteral(
        "SELECT count(*), count(DISTINCT station), max(recv_date || ' ' || recv_time) FROM readings "
        "WHERE account = ?1"));
    if (st.bind({account}) && st.step() == Statement::Step::Row) {
        f.readings = st.int64(0);
        f.stations = st.int64(1);
        f.lastReceived = st.text(2);
    }
    return f;
}

// The query's columns must follow kReadingColumns, and a failed bind gives an empty list. Columns
// 5 to 12 become the values t1 to t8.
std::vector<StoredReading> SqliteReadingStore::readRows(const QString& sql, const QVariantList& params)
{
    std::vector<StoredReading> out;
    Statement st = db_.prepare(sql);
    if (!st.bind(params))
        return out;
    while (st.step() == Statement::Step::Row) {
        StoredReading r;
        r.station = int(st.int64(0));
        r.myId = st.int64(1);
        r.date = st.text(2);
        r.time = st.text(3);
        r.collector = st.text(4);
        for (int i = 5; i < 13; ++i)
            r.values << st.text(i);
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<StoredReading> SqliteReadingStore::latestPerStation(const QString& account)
{
    // The stations first, by skipping through the index one station at a
    // time, then the newest row of each through the index on (account,
    // station, date, time): a few lookups per station, whatever the number of
    // readings.
    std::vector<int> stations;
    {
        // For stations 1, 3 and 7 the recursion yields 1, then the smallest above 1, which is 3,
        // then 7, then NULL, which ends it. The final filter drops that NULL.
        Statement st = db_.prepare(QStringLiteral(
            "WITH RECURSIVE st(station) AS ("
            " SELECT min(station) FROM readings WHERE account = ?1"
            " UNION ALL"
            " SELECT (SELECT min(station) FROM readings WHERE account = ?1 AND station > st.station)"
            " FROM st WHERE st.station IS NOT NULL)"
            " SELECT station FROM st WHERE station IS NOT NULL"));
        if (!st.bind({account}))
            return {};
        while (st.step() == Statement::Step::Row)
            stations.push_back(int(st.int64(0)));
    }
    std::vector<StoredReading> out;
    const QString newest =
        QStringLiteral("SELECT %1 FROM readings WHERE account = ?1 AND station = ?2"
                       " ORDER BY recv_date DESC, recv_time DESC LIMIT 1")
            .arg(QLatin1String(kReadingColumns));
    // One indexed lookup per station takes its newest row by date and time.
    for (int station : stations) {
        std::vector<StoredReading> row = readRows(newest, {account, station});
        if (!row.empty())
            out.push_back(std::move(row.front()));
    }
    return out;
}

std::vector<StoredReading> SqliteReadingStore::stationReadings(const QString& account, int station,
                                                               const QString& from, const QString& to)
{
    // Dates are compared as text with both ends included. Readings with equal date and time are
    // ordered by my_id.
    return readRows(QStringLiteral("SELECT %1 FROM readings WHERE account = ?1 AND station = ?2"
                                   " AND recv_date >= ?3 AND recv_date <= ?4"
                                   " ORDER BY recv_date, recv_time, my_id")
                        .arg(QLatin1String(kReadingColumns)),
                    {account, station, from, to});
}

std::optional<int> SqliteReadingStore::alarmThreshold(const QString& account)
{
    // A stored NULL threshold counts as not set.
    Statement st = db_.prepare(QStringLiteral(
        "SELECT alarm_threshold FROM account_settings WHERE account = ?1 AND alarm_threshold IS NOT NULL"));
    if (!st.bind({account}) || st.step() != Statement::Step::Row)
        return std::nullopt;
    return int(st.int64(0));
}

// The INSERT ... SELECT yields no row for an unknown account, so changes() stays 0 and false is
// returned. A settings row that already exists is updated in place.
bool SqliteReadingStore::setAlarmThreshold(const QString& account, int threshold)
{
    // Only for an existing account: the settings table never names one the
    // accounts table does not have.
    return db_.execute(QStringLiteral("INSERT INTO account_settings (account, alarm_threshold)"
                                      " SELECT account, ?2 FROM accounts WHERE account = ?1"
                                      " ON CONFLICT (account) DO UPDATE SET alarm_threshold = excluded.alarm_threshold"),
                       {account, threshold}) &&
           db_.changes() == 1;
}
