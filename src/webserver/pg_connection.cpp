#include "webserver/pg_connection.h"

#include <libpq-fe.h>

#include <vector>

void PgResult::Free::operator()(pg_result* r) const
{
    PQclear(r);
}

PgResult::PgResult(pg_result* r) : r_(r)
{
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    ok_ = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

PgResult::~PgResult() = default;

int PgResult::rows() const
{
    return ok_ ? PQntuples(r_.get()) : 0;
}

QString PgResult::text(int row, int column) const
{
    return QString::fromUtf8(PQgetvalue(r_.get(), row, column));
}

qint64 PgResult::int64(int row, int column) const
{
    return QByteArray(PQgetvalue(r_.get(), row, column)).toLongLong();
}

qint64 PgResult::affected() const
{
    return ok_ ? QByteArray(PQcmdTuples(r_.get())).toLongLong() : 0;
}

QString PgResult::commandTag() const
{
    return r_ ? QString::fromUtf8(PQcmdStatus(r_.get())) : QString();
}

PgConnection::PgConnection(const QString& url)
{
    // A server that cannot be reached is given up after a few seconds (the
    // URL may set its own connect_timeout), so the server is never stuck
    // on a connection attempt.
    const QByteArray text = url.toUtf8();
    // The client encoding is part of the connection's parameters, so a
    // connection made again after a break keeps it too.
    const char* const keys[] = {"connect_timeout", "client_encoding", "dbname", nullptr};
    const char* const values[] = {"5", "UTF8", text.constData(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
        error_ = QString::fromUtf8(PQerrorMessage(conn_)).simplified();
        return;
    }
    // Notices (e.g. "relation already exists, skipping") are not errors.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection()
{
    PQfinish(conn_);
}

bool PgConnection::isOpen() const
{
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

bool PgConnection::reconnectIfBroken()
{
    if (PQstatus(conn_) == CONNECTION_OK)
        return true;
    PQreset(conn_);
    if (PQstatus(conn_) == CONNECTION_OK)
        return true;
    error_ = QString::fromUtf8(PQerrorMessage(conn_)).simplified();
    return false;
}

PgResult PgConnection::exec(const char* sql, const QStringList& params)
{
    if (!conn_ || !reconnectIfBroken())
        return PgResult();
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(params.size()));
    std::vector<const char*> values;
    for (const QString& p : params) {
        bytes.push_back(p.toUtf8());
        values.push_back(bytes.back().constData());
    }
    const auto once = [&] {
        return PgResult(PQexecParams(conn_, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    };
    // Outside a transaction a statement that met a broken connection (the
    // server restarted) is sent once more on a new one; inside, the
    // transaction is lost and its owner sees the failure.
    const bool outsideTransaction = PQtransactionStatus(conn_) == PQTRANS_IDLE;
    PgResult result = once();
    if (!result.ok() && outsideTransaction && PQstatus(conn_) == CONNECTION_BAD && reconnectIfBroken())
        result = once();
    if (!result.ok())
        error_ = QString::fromUtf8(PQerrorMessage(conn_)).simplified();
    return result;
}
