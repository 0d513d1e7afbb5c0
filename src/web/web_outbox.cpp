#include "web/web_outbox.h"

#include "storage/database.h"

#include <QFileInfo>

namespace {

// Opens the file, creating it and its table when missing. Write-ahead logging
// keeps a reader of the file from blocking the writer.
Database openOutbox(const QString& path, bool create)
{
    if (!create && !QFileInfo::exists(path))
        return Database();
    Database db = Database::openOrCreate(path);
    if (!db)
        return db;
    Statement wal = db.prepare(QStringLiteral("pragma journal_mode=wal"));
    if (wal.isValid())
        wal.step();
    if (!db.execute(QStringLiteral("create table if not exists outbox("
                                   "id integer primary key autoincrement, record text not null)")))
        return Database();
    return db;
}

} // namespace

WebOutbox::WebOutbox(QString path) : path_(std::move(path))
{
}

qint64 WebOutbox::append(const QString& record)
{
    Database db = openOutbox(path_, true);
    if (!db || !db.execute(QStringLiteral("insert into outbox(record) values(?1)"), {record}))
        return 0;
    Statement st = db.prepare(QStringLiteral("select last_insert_rowid()"));
    if (!st.isValid() || st.step() != Statement::Step::Row)
        return 0;
    return st.int64(0);
}

std::vector<WebOutbox::Entry> WebOutbox::oldest(int max) const
{
    std::vector<Entry> entries;
    Database db = openOutbox(path_, false);
    if (!db)
        return entries;
    Statement st = db.prepare(QStringLiteral("select id, record from outbox order by id limit ?1"));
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
    Database db = openOutbox(path_, false);
    if (!db)
        return false;
    Transaction tx(db);
    Statement st = db.prepare(QStringLiteral("delete from outbox where id = ?1"));
    if (!st.isValid())
        return false;
    for (const qint64 id : ids) {
        if (!st.bind({id}) || st.step() == Statement::Step::Error)
            return false;
    }
    return tx.commit();
}

qint64 WebOutbox::count() const
{
    Database db = openOutbox(path_, false);
    if (!db)
        return 0;
    Statement st = db.prepare(QStringLiteral("select count(*) from outbox"));
    if (!st.isValid() || st.step() != Statement::Step::Row)
        return 0;
    return st.int64(0);
}
