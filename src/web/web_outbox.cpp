/*
 * Stores queued reading records in one SQLite table, `outbox`, whose autoincrement id gives the
 * queue order. Every method reaches the file through database(), which opens it once, switches it
 * to write-ahead logging, makes the table and keeps the connection in the mutable db_, so const
 * readers share it. Only append() may create the file. A failed write or removal drops the
 * connection, and the next call opens it afresh.
 */
#include "web/web_outbox.h"

#include "storage/database.h"

#include <QFileInfo>

WebOutbox::WebOutbox(QString path) : path_(std::move(path))
{
}

Database* WebOutbox::database(bool create) const
{
    if (db_)
        return db_.get();
    // Readers pass create=false, so a missing file reads as empty instead of being created by a
    // count or a query.
    if (!create && !QFileInfo::exists(path_))
        return nullptr;
    auto db = std::make_unique<Database>(Database::openOrCreate(path_));
    if (!*db)
        return nullptr;
    // Write-ahead logging: a commit appends to the log and syncs it once.
    Statement mode = db->prepare(QStringLiteral("pragma journal_mode=wal"));
    if (mode.isValid())
        mode.step();
    // Without the table no statement below can work; failing here leaves db_ unset, so the next
    // call tries again.
    if (!db->execute(QStringLiteral("create table if not exists outbox("
                                    "id integer primary key autoincrement, record text not null)")))
        return nullptr;
    db_ = std::move(db);
    return db_.get();
}

void WebOutbox::dropConnection() const
{
    db_.reset();
}

qint64 WebOutbox::append(const QString& record)
{
    Database* db = database(true);
    if (!db)
        return 0;
    if (!db->execute(QStringLiteral("insert into outbox(record) values(?1)"), {record})) {
        // Dropping the connection makes the next call reopen the file instead of reusing one that
        // just failed a write.
        dropConnection();
        return 0;
    }
    Statement st = db->prepare(QStringLiteral("select last_insert_rowid()"));
    if (!st.isValid() || st.step() != Statement::Step::Row)
        return 0;
    return st.int64(0);
}

std::vector<WebOutbox::Entry> WebOutbox::oldest(int max) const
{
    std::vector<Entry> entries;
    Database* db = database(false);
    if (!db)
        return entries;
    Statement st = db->prepare(QStringLiteral("select id, record from outbox order by id limit ?1"));
    if (!st.isValid() || !st.bind({max}))
        return entries;
    while (st.step() == Statement::Step::Row)
        entries.push_back({st.int64(0), st.text(1)});
    return entries;
}

bool WebOutbox::remove(const std::vector<qint64>& ids)
{
    if (ids.empty())
        return true;
    Database* db = database(false);
    if (!db)
        return false;
    bool done = false;
    {
        Transaction tx(*db);
        Statement st = db->prepare(QStringLiteral("delete from outbox where id = ?1"));
        done = st.isValid();
        // The loop stops at the first failed delete, and the commit is tried only when every
        // delete ran.
        for (auto it = ids.begin(); done && it != ids.end(); ++it)
            done = st.bind({*it}) && st.step() != Statement::Step::Error;
        done = done && tx.commit();
    }
    if (!done)
        dropConnection();
    return done;
}

qint64 WebOutbox::count() const
{
    Database* db = database(false);
    if (!db)
        return 0;
    Statement st = db->prepare(QStringLiteral("select count(*) from outbox"));
    if (!st.isValid() || st.step() != Statement::Step::Row)
        return 0;
    return st.int64(0);
}
