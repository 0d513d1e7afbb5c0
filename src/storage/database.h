#pragma once

#include "storage/cursor.h"
#include "storage/statement.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;

// Outcome of an operation that is done or failed with a reason.
struct DbStatus {
    QString error; // empty when the operation succeeded
    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// One connection to one database file, opened by an operation and closed when
// that operation ends (destruction closes it). Every connection has:
// - the SQL function val(text): the leading decimal number of a text, 0 when it
//   has none, NULL for NULL (deterministic, usable in indexes);
// - the functions the repair pass of the measurement store uses (see
//   sql_functions.h);
// - a busy timeout, so that a second connection waits for a lock instead of
//   failing at once.
//
// Failures are reported, never thrown: every call returns its success and
// errorText() holds the engine's message of the last failure.
class Database {
public:
    // Opens an existing file for reading and writing. A missing file, or one
    // that is not a database, gives a Database whose isOpen() is false and whose
    // errorText() says why.
    static Database open(const QString& path);
    // As open(), but creates an empty database when the file is missing.
    static Database openOrCreate(const QString& path);
    // Opens an existing file for reading only (checks that run beside the
    // program's own writes).
    static Database openReadOnly(const QString& path);

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    ~Database();

    bool isOpen() const { return db_ != nullptr; }
    explicit operator bool() const { return isOpen(); }
    QString errorText() const { return error_; }
    QString path() const { return path_; }
    // The engine's connection, for engine features this class does not wrap
    // (progress handlers, online backup).
    sqlite3* handle() const { return db_; }
    void close();

    // Runs one statement with bound parameters (positions ?1.. in order).
    bool execute(const QString& sql, const QVariantList& params = {});
    // Rows touched by the last INSERT, UPDATE or DELETE.
    int changes() const;
    Statement prepare(const QString& sql);

    // A read-only cursor over the rows of a SELECT.
    Cursor query(const QString& sql, const QVariantList& params = {});
    // An updatable cursor over "select * from <table> <tail>", e.g. tail
    // "where val(站点编号) = ? order by val(MyId)".
    Cursor openTable(const QString& table, const QString& tail = {},
                     const QVariantList& params = {});

    // Names of the user tables, in creation order (the engine's own tables,
    // "sqlite_*" and "MSys*", are skipped).
    QStringList tableNames();
    bool hasTable(const QString& name);

    bool begin();
    bool commit();
    void rollback();

private:
    static Database openWithFlags(const QString& path, int flags);
    bool fail(const QString& error);

    sqlite3* db_ = nullptr;
    QString path_;
    QString error_;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db), active_(db.begin()) {}
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction()
    {
        if (active_)
            db_.rollback();
    }
    bool isActive() const { return active_; }
    bool commit()
    {
        const bool done = active_ && db_.commit();
        active_ = false;
        return done;
    }

private:
    Database& db_;
    bool active_;
};

// An SQL identifier in double quotes (table and column names).
QString quoteIdentifier(const QString& name);

// Copies the whole database `source` into a new, compacted file `target`.
// `target` must not exist yet. The source is not changed.
DbStatus compactDatabase(const QString& source, const QString& target);
// Checks the whole file; ok() when it is sound, otherwise the problems found.
DbStatus checkDatabase(const QString& path);
// Checks the file and, when it is damaged, rebuilds it from every row that can
// still be read (rows of damaged pages are lost). The rebuilt file takes the
// place of the damaged one in one step, so the path always names a complete
// file; the damaged original is kept beside it (damagedCopyName()). ok() when
// the file was sound or has been rebuilt; a file that is not a database at all
// is left as it is and reported. `keptCopy`, when given, receives the path of
// the kept original (empty when nothing was replaced).
DbStatus repairDatabase(const QString& path, QString* keptCopy = nullptr);
// Where the rebuild of `path` is written before it replaces the original.
QString rebuildFileName(const QString& path);
// A free name beside `path` for keeping a damaged original:
// "<path>.damaged-yyyyMMddhhmmss" (a counter is added when taken).
QString damagedCopyName(const QString& path);
