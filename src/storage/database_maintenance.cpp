// Whole-file operations: compaction into a new file, integrity check, and the
// rebuild of a damaged file from what can still be read.
#include "storage/database.h"
#include "storage/store_copy.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {

struct SchemaObject {
    QString type;
    QString name;
    QString sql;
};

std::vector<SchemaObject> schemaOf(Database& db)
{
    std::vector<SchemaObject> objects;
    Statement statement = db.prepare(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
    while (statement.step() == Statement::Step::Row)
        objects.push_back({statement.text(0), statement.text(1), statement.text(2)});
    return objects;
}

// Copies the readable rows of one table, in rowid order. A damaged stretch is
// stepped over by seeking further and further past the last good row.
void copyReadableRows(Database& from, Database& to, const QString& table)
{
    const QString quoted = quoteIdentifier(table);
    Statement probe = from.prepare(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted));
    const int columns = probe.columnCount();
    if (columns == 0)
        return;
    QString placeholders = QStringLiteral("?");
    for (int c = 0; c < columns; ++c)
        placeholders += QStringLiteral(",?");
    QString names = QStringLiteral("rowid");
    for (int c = 0; c < columns; ++c)
        names += QLatin1Char(',') + quoteIdentifier(probe.columnName(c));
    Statement insert = to.prepare(
        QStringLiteral("INSERT INTO %1(%2) VALUES (%3)").arg(quoted, names, placeholders));
    if (!insert.isValid())
        return;

    qint64 next = std::numeric_limits<qint64>::min();
    qint64 skip = 1;
    for (int attempts = 0; attempts < 64; ++attempts) {
        Statement read = from.prepare(
            QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ? ORDER BY rowid").arg(quoted));
        if (!read.isValid() || !read.bind({next}))
            return;
        Statement::Step step;
        bool any = false;
        while ((step = read.step()) == Statement::Step::Row) {
            any = true;
            insert.reset();
            for (int c = 0; c <= columns; ++c)
                insert.bindValue(c + 1, read.value(c));
            insert.step();
            next = read.int64(0) + 1;
            skip = 1;
        }
        if (step == Statement::Step::Done)
            return;
        if (!any)
            skip = skip > std::numeric_limits<qint64>::max() / 4 ? skip : skip * 4;
        if (next > std::numeric_limits<qint64>::max() - skip)
            return;
        next += skip;
    }
}

} // namespace

DbStatus compactDatabase(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        return {QStringLiteral("%1: the target file exists").arg(target)};
    Database db = Database::open(source);
    if (!db.isOpen())
        return {db.errorText()};
    if (!db.execute(QStringLiteral("VACUUM INTO ?"), {target})) {
        const QString error = db.errorText();
        QFile::remove(target);
        return {error};
    }
    return {};
}

DbStatus checkDatabase(const QString& path)
{
    return checkStoreFile(path);
}

QString rebuildFileName(const QString& path)
{
    return path + QStringLiteral(".rebuild");
}

QString damagedCopyName(const QString& path)
{
    const QString base =
        path + QStringLiteral(".damaged-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

namespace {

// Keeps the file at `path` under `kept` without ever removing it: a second
// name for the same file when the filesystem allows, a full copy otherwise.
bool keepCopy(const QString& path, const QString& kept)
{
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) == 0)
        return true;
    return QFile::copy(path, kept);
}

} // namespace

DbStatus repairDatabase(const QString& path, QString* keptCopy)
{
    if (keptCopy)
        keptCopy->clear();
    const DbStatus check = checkDatabase(path);
    if (check.ok())
        return {};
    std::vector<SchemaObject> schema;
    {
        Database db = Database::open(path);
        if (!db.isOpen())
            return {db.errorText()}; // missing, locked or not a database: leave it alone
        schema = schemaOf(db);
    }
    if (schema.empty())
        return {QStringLiteral("%1: the schema cannot be read").arg(path)};

    const QString rebuilt = rebuildFileName(path);
    QFile::remove(rebuilt);
    {
        Database from = Database::open(path);
        Database to = Database::openOrCreate(rebuilt);
        if (!from.isOpen() || !to.isOpen())
            return {from.isOpen() ? to.errorText() : from.errorText()};
        Transaction transaction(to);
        for (const SchemaObject& object : schema) {
            if (object.type == QLatin1String("table") &&
                !object.name.startsWith(QLatin1String("sqlite_")))
                to.execute(object.sql);
        }
        for (const SchemaObject& object : schema) {
            if (object.type == QLatin1String("table") &&
                !object.name.startsWith(QLatin1String("sqlite_")))
                copyReadableRows(from, to, object.name);
        }
        // Indexes, views and triggers after the rows; an index that can no longer
        // be built (a unique index over damaged rows) is left out.
        for (const SchemaObject& object : schema) {
            if (object.type != QLatin1String("table"))
                to.execute(object.sql);
        }
        if (!transaction.commit())
            return {to.errorText()};
    }
    if (!checkDatabase(rebuilt).ok()) {
        QFile::remove(rebuilt);
        return {QStringLiteral("%1: the file cannot be rebuilt").arg(path)};
    }
    // The damaged original stays readable under a name of its own, then the
    // rebuild takes its place in one step: whenever the program stops, the
    // path names either the original or the complete rebuild.
    const QString kept = damagedCopyName(path);
    if (!keepCopy(path, kept)) {
        QFile::remove(rebuilt);
        return {QStringLiteral("%1: no copy of the damaged file can be kept").arg(path)};
    }
    if (std::rename(QFile::encodeName(rebuilt).constData(), QFile::encodeName(path).constData()) !=
        0) {
        QFile::remove(kept);
        return {QStringLiteral("%1: the rebuilt file cannot replace the damaged one").arg(path)};
    }
    if (keptCopy)
        *keptCopy = kept;
    return {};
}
