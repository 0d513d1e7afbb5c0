#pragma once

#include <QString>
#include <QStringList>

#include <memory>

struct pg_conn;
struct pg_result;

// The rows of one PostgreSQL query (text format), freed when destroyed.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(pg_result* r);
    PgResult(PgResult&&) noexcept = default;
    PgResult& operator=(PgResult&&) noexcept = default;
    ~PgResult();

    bool ok() const { return ok_; }
    int rows() const;
    QString text(int row, int column) const; // NULL -> ""
    qint64 int64(int row, int column) const;
    // Rows touched by an INSERT, UPDATE or DELETE.
    qint64 affected() const;
    // The command's tag, e.g. "INSERT 0 1" or "COMMIT".
    QString commandTag() const;

private:
    struct Free {
        void operator()(pg_result* r) const;
    };
    std::unique_ptr<pg_result, Free> r_;
    bool ok_ = false;
};

// One connection to a PostgreSQL server, given as a libpq connection URL or
// key=value text. Every query carries its values as parameters ($1, $2, ...),
// never pasted into the SQL text. A connection that broke (server restarted)
// is opened again before the next query.
class PgConnection {
public:
    explicit PgConnection(const QString& url);
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    ~PgConnection();

    bool isOpen() const;
    QString errorText() const { return error_; }

    PgResult exec(const char* sql, const QStringList& params = {});
    bool run(const char* sql, const QStringList& params = {}) { return exec(sql, params).ok(); }

private:
    bool reconnectIfBroken();

    pg_conn* conn_ = nullptr;
    QString error_;
};
