#pragma once

#include "acquisition/reading_record.h"
#include "common/virtual_clock.h"
#include "pg_test_database.h"
#include "web/web_client.h"
#include "webserver/http_front.h"
#include "webserver/store_location.h"
#include "webserver/store_writer.h"
#include "webserver/web_site.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

enum class Backend { Sqlite, Postgres };

inline void PrintTo(Backend backend, std::ostream* os)
{
    *os << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

// A corvexa-web front on 127.0.0.1 with a fresh store and a virtual clock, in
// the test's own thread; the program's WebClient talks to it. The store is an
// SQLite file, or a schema of its own in the test PostgreSQL server.
class ServerFixture : public ::testing::Test {
protected:
    virtual Backend backend() const { return Backend::Sqlite; }

    void SetUp() override
    {
        if (backend() == Backend::Sqlite) {
            location.sqlitePath = dir.filePath(QStringLiteral("web.db"));
        } else {
            if (PgTestDatabase::serverUrl().isEmpty())
                GTEST_SKIP() << PgTestDatabase::missingReason().toStdString();
            pg = std::make_unique<PgTestDatabase>();
            ASSERT_TRUE(pg->isReady()) << "the test PostgreSQL server is set but does not answer: "
                                       << pg->errorText().toStdString();
            location.postgresUrl = pg->url();
        }
        start({});
    }

    // The writer's own connection; a test may hand it a store of its own.
    virtual std::unique_ptr<ReadingStore> openWriterStore() { return openReadingStore(location); }

    void start(PublishLimits limits, WritePolicy policy = {})
    {
        front.reset();
        site.reset();
        writer.reset();
        store = openReadingStore(location);
        ASSERT_TRUE(store->isOpen()) << store->errorText().toStdString();
        writer = std::make_unique<StoreWriter>([this] { return openWriterStore(); }, policy);
        ASSERT_TRUE(writer->isOpen()) << writer->errorText().toStdString();
        site = std::make_unique<WebSite>(*store, *writer, clock, limits);
        front = std::make_unique<HttpFront>(
            [this](const HttpRequest& r, const HttpFront::Responder& done) { site->handle(r, done); },
            [this](const QString& line) { log << line; });
        ASSERT_TRUE(front->listen(QHostAddress::LocalHost, 0));
    }

    void TearDown() override
    {
        front.reset();
        site.reset();
        writer.reset();
        store.reset();
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(front->port()); }

    WebResult request(const QString& user, const QString& password, const QString& payload)
    {
        return client.WebRequest(host(), user, password, payload);
    }

    // Sends raw bytes and returns everything the server answers until it closes.
    QByteArray raw(const QByteArray& bytes)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, front->port());
        QByteArray answer;
        bool closed = false;
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
        QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(bytes); });
        runUntil([&] { return closed; });
        answer += socket.readAll();
        return answer;
    }

    // A page body by GET through the front (status line included).
    QByteArray get(const QByteArray& target)
    {
        return raw("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }

    static bool runUntil(const std::function<bool()>& done)
    {
        QEventLoop loop;
        QTimer heartbeat;
        heartbeat.start(50);
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < 20000)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        return done();
    }

    QTemporaryDir dir;
    std::unique_ptr<PgTestDatabase> pg;
    StoreLocation location;
    VirtualClock clock;
    std::unique_ptr<ReadingStore> store;
    std::unique_ptr<StoreWriter> writer;
    std::unique_ptr<WebSite> site;
    std::unique_ptr<HttpFront> front;
    WebClient client{clock};
    QStringList log;
};

// The same tests on each backend: SQLite always, PostgreSQL where the test
// server runs.
class BackendFixture : public ServerFixture, public ::testing::WithParamInterface<Backend> {
protected:
    Backend backend() const override { return GetParam(); }
};

#define CORVEXA_ON_EVERY_BACKEND(suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::Values(Backend::Sqlite, Backend::Postgres), \
                             backendName)

// The reading payload of operation 1 as the program's recorder builds it.
inline QString recordedPayload(const QDateTime& at, int station, const QString& value)
{
    Reading values;
    values.fill(value);
    return publishedRecord(at, QStringLiteral("0222"), QString::number(station), values);
}

// A reading payload of operation 1 with a chosen MyId and values t1..t8.
inline QString readingPayload(int myId, int station, const QString& date, const QString& time,
                              const QStringList& values)
{
    QStringList f{QStringLiteral("1"), QString::number(myId), date, time, QStringLiteral("0222"),
                  QString::number(station)};
    f << values;
    return f.join(QLatin1Char('|'));
}

inline QStringList eightValues(const QString& v)
{
    return QStringList(8, v);
}
