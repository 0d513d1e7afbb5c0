/*
 * Wraps one sqlite3_stmt together with the connection that prepared it, and owns it: the
 * destructor and move assignment finalise it, and moves leave the source empty. Every call first
 * checks for a missing statement, so an invalid Statement fails quietly instead of reaching the
 * engine. check() turns result codes into true or false and stores the engine's message in error_.
 * bind() resets the statement and clears all bindings before binding positions 1..n, while reset()
 * keeps them.
 */
#include "storage/statement.h"

#include <sqlite3.h>

#include <utility>

// Both pointers are taken and nulled in `other`, so its destructor finalises nothing.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)),
      error_(std::move(other.error_))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // The statement held so far is finalised before another is taken over; finalising a null
        // pointer does nothing.
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

Statement Statement::prepareOn(sqlite3* db, const QString& sql, QString* error)
{
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    // A missing connection gives an invalid Statement without calling the engine.
    if (!db) {
        *error = QStringLiteral("the database is not open");
        return {};
    }
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &raw, nullptr) !=
        SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(raw);
        return {};
    }
    // Empty SQL or SQL that is only a comment prepares with SQLITE_OK but no statement, which
    // gives an invalid Statement with no error text.
    return Statement(db, raw);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

bool Statement::check(int rc)
{
    // ROW and DONE are normal results of stepping, not failures.
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return true;
    // Without a connection only the generic text for the code is available.
    error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    return false;
}

bool Statement::bind(const QVariantList& params)
{
    if (!stmt_)
        return false;
    sqlite3_reset(stmt_);
    // After clearing, any position the list does not cover is bound to NULL.
    sqlite3_clear_bindings(stmt_);
    for (int i = 0; i < params.size(); ++i) {
        if (!bindValue(i + 1, params[i]))
            return false;
    }
    return true;
}

bool Statement::bindText(int position, const QString& text)
{
    if (!stmt_)
        return false;
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT copies the bytes, which go away when this call returns.
    return check(sqlite3_bind_text(stmt_, position, bytes.constData(),
                                   static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
}

bool Statement::bindValue(int position, const QVariant& value)
{
    if (!stmt_)
        return false;
    // Checked before the type, so a null int or null string binds as NULL.
    if (value.isNull())
        return check(sqlite3_bind_null(stmt_, position));
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return check(sqlite3_bind_int64(stmt_, position, value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned values are stored in the engine's signed 64-bit integer.
        return check(sqlite3_bind_int64(stmt_, position, static_cast<qint64>(value.toULongLong())));
    case QMetaType::Double:
    case QMetaType::Float:
        return check(sqlite3_bind_double(stmt_, position, value.toDouble()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return check(sqlite3_bind_blob(stmt_, position, bytes.constData(),
                                       static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    }
    default:
        return bindText(position, value.toString());
    }
}

Statement::Step Statement::step()
{
    if (!stmt_)
        return Step::Error;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return Step::Row;
    if (rc == SQLITE_DONE)
        return Step::Done;
    // Stores the engine's message for the failing code in error_.
    check(rc);
    return Step::Error;
}

void Statement::reset()
{
    if (stmt_)
        sqlite3_reset(stmt_);
}

int Statement::columnCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Statement::columnName(int column) const
{
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, column)) : QString();
}

bool Statement::isNull(int column) const
{
    // A missing statement counts as NULL for every column.
    return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QVariant Statement::value(int column) const
{
    if (!stmt_)
        return {};
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt_, column);
        return QVariant(
            QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, column)));
    }
    default:
        return QVariant(text(column));
    }
}

QString Statement::text(int column) const
{
    if (!stmt_)
        return {};
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!data)
        return {};
    // The length is read after sqlite3_column_text, so it counts the bytes of that text.
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

qint64 Statement::int64(int column) const
{
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}
