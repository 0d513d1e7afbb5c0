#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement of an open Database: bind parameters, step through
// the result rows, read columns. Finalised when destroyed; it must not outlive
// the Database that prepared it.
//
// Parameters are always bound, never pasted into the SQL text. A QVariant maps
// to SQL as: null/invalid -> NULL, integer types and bool -> INTEGER, double ->
// REAL, QByteArray -> BLOB, everything else -> TEXT (its toString()).
class Statement {
public:
    enum class Step { Row, Done, Error };

    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    bool isValid() const { return stmt_ != nullptr; }
    QString errorText() const { return error_; }

    // Binds `params` to the positions 1..n (resets the statement first).
    bool bind(const QVariantList& params);
    bool bindValue(int position, const QVariant& value); // position 1-based
    bool bindText(int position, const QString& text);
    // Runs one step; Row means a row is ready to be read.
    Step step();
    // Makes the statement ready to run again; bindings stay.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QVariant value(int column) const; // NULL -> a null QVariant
    QString text(int column) const;   // NULL -> ""
    qint64 int64(int column) const;
    // The engine's statement, for reading columns without copying them.
    sqlite3_stmt* handle() const { return stmt_; }

private:
    friend class Database;
    friend class Cursor;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    // Prepares `sql` on a connection; an invalid Statement with `error` set
    // when the SQL does not prepare.
    static Statement prepareOn(sqlite3* db, const QString& sql, QString* error);
    bool check(int rc);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString error_;
};
