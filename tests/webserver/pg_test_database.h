#pragma once

#include "webserver/pg_connection.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QString>

// A schema of its own in the test PostgreSQL server for one test, dropped
// afterwards. The server's URL comes from CORVEXA_TEST_POSTGRES_URL
// (scripts/pg-test-server.sh starts one and sets it); without it the
// PostgreSQL tests are skipped, loudly.
class PgTestDatabase {
public:
    static QString serverUrl()
    {
        return QProcessEnvironment::systemEnvironment().value(QStringLiteral("CORVEXA_TEST_POSTGRES_URL"));
    }
    static QString missingReason()
    {
        return QStringLiteral("*** PostgreSQL tests NOT RUN: CORVEXA_TEST_POSTGRES_URL is not set "
                              "(scripts/test.sh starts a server with scripts/pg-test-server.sh) ***");
    }

    PgTestDatabase() : admin_(serverUrl())
    {
        static int counter = 0;
        schema_ = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        // The schema name is made here of digits and letters only; identifiers
        // cannot be passed as parameters.
        ok_ = admin_.run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema_).toUtf8().constData()) &&
              admin_.run(QStringLiteral("CREATE SCHEMA %1").arg(schema_).toUtf8().constData());
    }
    ~PgTestDatabase()
    {
        if (ok_)
            admin_.run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema_).toUtf8().constData());
    }

    bool isReady() const { return ok_; }
    QString errorText() const { return admin_.errorText(); }
    PgConnection& admin() { return admin_; }
    // The server's URL with the schema first in the search path; the
    // connections carry the schema's name as their application name.
    QString url() const
    {
        const QString base = serverUrl();
        return base + (base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
               QStringLiteral("options=-csearch_path%3D") + schema_ + QStringLiteral("&application_name=") + schema_;
    }
    // Ends the server side of every connection made with url(), as a server restart does.
    bool dropConnections()
    {
        return admin_.run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = $1",
                          {schema_});
    }

private:
    PgConnection admin_;
    QString schema_;
    bool ok_ = false;
};
