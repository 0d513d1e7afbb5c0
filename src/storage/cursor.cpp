/*
 * Holds the rows of a SELECT in memory and serves them through pos_. Pending edits of the current
 * row sit in edits_ as column/value pairs that overlay the fetched values. update() writes them to
 * db_ by rowid; any move drops them. A cursor is read-only exactly when table_ is empty. Every
 * writing method checks this first and reports failures through fail(), which keeps the message
 * for errorText().
 */
#include "storage/cursor.h"

#include "storage/database.h"

#include <sqlite3.h>

// Returns false so that a caller can record an error and fail in one statement.
bool Cursor::fail(const QString& error)
{
    error_ = error;
    return false;
}

void Cursor::moveFirst()
{
    edits_.clear();
    // On an empty cursor, position 0 is both at the start and at the end, so value() returns null.
    pos_ = 0;
}

void Cursor::moveLast()
{
    edits_.clear();
    pos_ = rows_.empty() ? 0 : recordCount() - 1;
}

void Cursor::moveNext()
{
    edits_.clear();
    // The position stops one past the last row; movePrevious likewise stops at -1.
    if (pos_ < recordCount())
        ++pos_;
}

void Cursor::movePrevious()
{
    edits_.clear();
    if (pos_ >= 0)
        --pos_;
}

QString Cursor::fieldName(int column) const
{
    return column >= 0 && column < names_.size() ? names_[column] : QString();
}

int Cursor::fieldIndex(const QString& name) const
{
    QString bare = name;
    // A bracketed name such as [Temp] matches the field Temp; when names repeat, the first
    // case-insensitive match wins.
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    for (int i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(bare, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Cursor::value(int column) const
{
    if (atEnd() || atStart() || column < 0 || column >= fieldCount())
        return {};
    // Pending edits take precedence over the fetched values, so a field reads back what setValue
    // gave it even before update().
    for (const auto& [editedColumn, edited] : edits_) {
        if (editedColumn == column)
            return edited;
    }
    return rows_[static_cast<size_t>(pos_)].values[column];
}

QVariant Cursor::value(const QString& name) const
{
    return value(fieldIndex(name));
}

QString Cursor::text(int column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

QString Cursor::text(const QString& name) const
{
    return text(fieldIndex(name));
}

bool Cursor::setValue(int column, const QVariant& value)
{
    if (!isUpdatable())
        return fail(QStringLiteral("the cursor is read-only"));
    if (atEnd() || atStart())
        return fail(QStringLiteral("no current row"));
    if (column < 0 || column >= fieldCount())
        return fail(QStringLiteral("no such field"));
    // Each column keeps at most one pending edit; a second setValue on it replaces the value.
    for (auto& [editedColumn, edited] : edits_) {
        if (editedColumn == column) {
            edited = value;
            return true;
        }
    }
    edits_.emplace_back(column, value);
    return true;
}

bool Cursor::setValue(const QString& name, const QVariant& value)
{
    const int column = fieldIndex(name);
    if (column < 0)
        return fail(QStringLiteral("no such field: %1").arg(name));
    return setValue(column, value);
}

bool Cursor::run(const QString& sql, const QVariantList& params)
{
    QString error;
    Statement statement = Statement::prepareOn(db_, sql, &error);
    if (!statement.isValid())
        return fail(error);
    // Only one step runs, and both a returned row and completion count as success.
    if (!statement.bind(params) || statement.step() == Statement::Step::Error)
        return fail(statement.errorText());
    return true;
}

bool Cursor::update()
{
    if (!isUpdatable())
        return fail(QStringLiteral("the cursor is read-only"));
    if (atEnd() || atStart())
        return fail(QStringLiteral("no current row"));
    if (edits_.empty())
        return true;
    QString sql = QStringLiteral("UPDATE %1 SET ").arg(quoteIdentifier(table_));
    QVariantList params;
    // With edits on column 2 and then column 0, the SQL becomes UPDATE t SET c2=?,c0=? WHERE
    // rowid=?, and params hold the two values in that order followed by the rowid.
    for (size_t i = 0; i < edits_.size(); ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += quoteIdentifier(names_[edits_[i].first]) + QStringLiteral("=?");
        params << edits_[i].second;
    }
    sql += QStringLiteral(" WHERE rowid=?");
    Row& row = rows_[static_cast<size_t>(pos_)];
    params << row.rowid;
    if (!run(sql, params))
        return false;
    // Read the row back: the engine may have converted a value by the column's type.
    QString error;
    Statement reread = Statement::prepareOn(
        db_, QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(quoteIdentifier(table_)), &error);
    // If the reread fails, the cached row keeps its old values, but the update still counts as
    // done.
    if (reread.isValid() && reread.bind({row.rowid}) && reread.step() == Statement::Step::Row) {
        // The loop is bounded by both column counts, so neither the row nor the statement is
        // indexed past its end.
        for (int c = 0; c < fieldCount() && c < reread.columnCount(); ++c)
            row.values[c] = reread.value(c);
    }
    edits_.clear();
    return true;
}

bool Cursor::deleteCurrent()
{
    if (!isUpdatable())
        return fail(QStringLiteral("the cursor is read-only"));
    if (atEnd() || atStart())
        return fail(QStringLiteral("no current row"));
    const qint64 rowid = rows_[static_cast<size_t>(pos_)].rowid;
    if (!run(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdentifier(table_)), {rowid}))
        return false;
    rows_.erase(rows_.begin() + pos_);
    edits_.clear();
    return true;
}

// Resets every member to its default, dropping the rows, the edits, the table and db_, so the
// cursor becomes invalid and read-only.
void Cursor::close()
{
    *this = Cursor();
}
