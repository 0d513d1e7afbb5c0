/*
 * Owns one SQLite connection and reports every failure as text in error_. The open variants differ
 * only in their flags. openWithFlags sets the busy timeout, registers the program's SQL functions
 * and forces a schema read so that a bad file fails at open. prepare, execute and query build on
 * Statement. query and openTable read every result row into a Cursor at once. The handle moves
 * with the object, and begin, commit and rollback bracket write transactions.
 */
#include "storage/database.h"

#include "storage/sql_functions.h"

#include <sqlite3.h>

#include <utility>

namespace {

// How long a connection waits for another one's lock before it gives up.
constexpr int kBusyTimeoutMs = 5000;

// "[测量数据]" -> "测量数据"
QString bareName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // Brackets are stripped only when both are present: "[a" stays "[a", after trimming.
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

bool isEngineTable(const QString& name)
{
    // Names starting "sqlite_" in any case, or "MSys" in exact case, are left out of tableNames.
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("MSys"));
}

} // namespace

QString quoteIdentifier(const QString& name)
{
    // For example, `[a"b]` becomes `"a""b"`. Doubling the inner quote keeps it part of the name.
    QString quoted = bareName(name);
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

Database Database::open(const QString& path)
{
    return openWithFlags(path, SQLITE_OPEN_READWRITE);
}

Database Database::openOrCreate(const QString& path)
{
    return openWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Database Database::openReadOnly(const QString& path)
{
    return openWithFlags(path, SQLITE_OPEN_READONLY);
}

Database Database::openWithFlags(const QString& path, int flags)
{
    Database db;
    db.path_ = path;
    sqlite3* raw = nullptr;
    const QByteArray name = path.toUtf8();
    // SQLITE_OPEN_URI is added to every open, so a "file:" URI path is also accepted.
    const int rc = sqlite3_open_v2(name.constData(), &raw, flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        db.error_ = QStringLiteral("%1: %2").arg(path, raw ? QString::fromUtf8(sqlite3_errmsg(raw))
                                                           : QString::fromUtf8(sqlite3_errstr(rc)));
        // A failed open may still return a handle, which must be closed. Passing null here does
        // nothing.
        sqlite3_close_v2(raw);
        return db;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Extended result codes are switched off, so only primary codes are returned.
    sqlite3_extended_result_codes(raw, 0);
    registerSqlFunctions(raw);
    // The engine reads the file header lazily; read the schema now so that a
    // file that is not a database fails here, at the open.
    char* message = nullptr;
    if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message) !=
        SQLITE_OK) {
        db.error_ = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(message ? message : "?"));
        sqlite3_free(message);
        sqlite3_close_v2(raw);
        return db;
    }
    db.db_ = raw;
    return db;
}

// The moved-from object is left with a null handle, so its destructor closes nothing.
Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)),
      error_(std::move(other.error_))
{
}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        // The current handle is closed before the other one's handle is taken over.
        close();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

Database::~Database()
{
    close();
}

void Database::close()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Database::fail(const QString& error)
{
    error_ = error;
    return false;
}

Statement Database::prepare(const QString& sql)
{
    QString error;
    Statement statement = Statement::prepareOn(db_, sql, &error);
    if (!statement.isValid())
        fail(error);
    return statement;
}

bool Database::execute(const QString& sql, const QVariantList& params)
{
    Statement statement = prepare(sql);
    if (!statement.isValid())
        return false;
    if (!statement.bind(params))
        return fail(statement.errorText());
    Statement::Step step;
    // Every result row is stepped through and discarded. Only an Error result fails.
    while ((step = statement.step()) == Statement::Step::Row) {
    }
    if (step == Statement::Step::Error)
        return fail(statement.errorText());
    return true;
}

int Database::changes() const
{
    // Returns 0 when no connection is open.
    return db_ ? sqlite3_changes(db_) : 0;
}

Cursor Database::query(const QString& sql, const QVariantList& params)
{
    Cursor cursor;
    cursor.db_ = db_;
    Statement statement = prepare(sql);
    // A prepare or bind error leaves the cursor invalid with no rows. The text is stored on both
    // the cursor and the database.
    if (!statement.isValid() || !statement.bind(params)) {
        cursor.error_ = statement.isValid() ? statement.errorText() : error_;
        error_ = cursor.error_;
        return cursor;
    }
    const int columns = statement.columnCount();
    for (int c = 0; c < columns; ++c)
        cursor.names_ << statement.columnName(c);
    Statement::Step step;
    while ((step = statement.step()) == Statement::Step::Row) {
        Cursor::Row row;
        row.values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.values << statement.value(c);
        cursor.rows_.push_back(std::move(row));
    }
    if (step == Statement::Step::Error) {
        // Rows read before an error are dropped, so a cursor is either complete or empty.
        cursor.rows_.clear();
        cursor.error_ = statement.errorText();
        error_ = cursor.error_;
        return cursor;
    }
    cursor.valid_ = true;
    return cursor;
}

Cursor Database::openTable(const QString& table, const QString& tail, const QVariantList& params)
{
    // The first column carries the row's identity for update and delete.
    Cursor cursor = query(QStringLiteral("SELECT rowid AS \"__rowid\", * FROM %1 %2")
                              .arg(quoteIdentifier(table), tail),
                          params);
    if (!cursor.valid_)
        return cursor;
    // The hidden "__rowid" column is removed from the names and values and kept as row.rowid, so
    // callers see only the table's own columns.
    cursor.names_.removeFirst();
    for (Cursor::Row& row : cursor.rows_) {
        row.rowid = row.values.first().toLongLong();
        row.values.removeFirst();
    }
    cursor.table_ = bareName(table);
    return cursor;
}

QStringList Database::tableNames()
{
    QStringList names;
    Statement statement =
        prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"));
    while (statement.step() == Statement::Step::Row) {
        const QString name = statement.text(0);
        if (!isEngineTable(name))
            names << name;
    }
    return names;
}

bool Database::hasTable(const QString& name)
{
    const QString wanted = bareName(name);
    for (const QString& table : tableNames()) {
        // The comparison trims the name and ignores case. For example, "[测量数据]" matches a table
        // named "测量数据".
        if (table.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool Database::begin()
{
    // IMMEDIATE takes the write lock at the start, waiting up to kBusyTimeoutMs for another
    // connection's lock.
    return execute(QStringLiteral("BEGIN IMMEDIATE"));
}

bool Database::commit()
{
    return execute(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    // ROLLBACK is sent only while a transaction is open, so calling rollback again or after a
    // commit does nothing.
    if (db_ && !sqlite3_get_autocommit(db_))
        execute(QStringLiteral("ROLLBACK"));
}
