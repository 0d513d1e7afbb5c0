#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <optional>
#include <vector>

struct sqlite3;

// The rows of one SELECT, with a current position that moves first, last, next
// and previous. The rows are read when the cursor opens, so the record count is
// exact from the start. It must not outlive the Database that opened it.
//
// A cursor opened with Database::openTable is updatable: the fields of the
// current row can be changed (setValue, then update) and the current row can be
// deleted. A deleted row leaves the cursor; the position then stands on the row
// that followed it (at end when it was the last).
//
// Field names match case-insensitively. A null field reads as a null QVariant
// and as "" through text().
class Cursor {
public:
    Cursor() = default;

    bool isValid() const { return valid_; }
    QString errorText() const { return error_; }

    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool atEnd() const { return pos_ >= recordCount(); }
    bool atStart() const { return pos_ < 0 || rows_.empty(); }
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // 0-based index of the current row (recordCount() at end, -1 before the start).
    int position() const { return pos_; }

    int fieldCount() const { return static_cast<int>(names_.size()); }
    QString fieldName(int column) const;
    int fieldIndex(const QString& name) const; // -1 when unknown

    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    QString text(int column) const;
    QString text(const QString& name) const;
    bool isNull(int column) const { return value(column).isNull(); }
    bool isNull(const QString& name) const { return value(name).isNull(); }

    bool isUpdatable() const { return !table_.isEmpty(); }
    // Edits of the current row, kept until update() or cancelUpdate(); a move
    // drops edits that were not written.
    bool setValue(int column, const QVariant& value);
    bool setValue(const QString& name, const QVariant& value);
    bool update();
    void cancelUpdate() { edits_.clear(); }
    bool deleteCurrent();

    void close();

private:
    friend class Database;
    struct Row {
        qint64 rowid = 0;
        QVector<QVariant> values;
    };
    bool fail(const QString& error);
    bool run(const QString& sql, const QVariantList& params);

    sqlite3* db_ = nullptr;
    bool valid_ = false;
    QString error_;
    QString table_; // empty for a read-only cursor
    QStringList names_;
    std::vector<Row> rows_;
    int pos_ = 0;
    std::vector<std::pair<int, QVariant>> edits_;
};
