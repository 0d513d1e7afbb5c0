// The publishing server under the load of 100 sites with 255 stations each,
// publishing every half hour (bursts of 255 readings from one site), and the
// curve page of one station over 31 days, on each store: SQLite always,
// PostgreSQL when CORVEXA_TEST_POSTGRES_URL names a server (scripts/
// pg-test-server.sh start --durable). A real corvexa-web front runs on
// 127.0.0.1 in its own thread with its writer thread; the benchmark is its
// client over TCP. The store is filled first with 31 days of one site's
// readings (380,000 rows) plus the accounts of the 100 sites.

#include "storage/database.h"
#include "webserver/http_front.h"
#include "webserver/pg_test_database.h"
#include "webserver/store_location.h"
#include "webserver/store_writer.h"
#include "webserver/web_site.h"

#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr int kSites = 100;
constexpr int kStations = 255;
constexpr int kDays = 31;
const QDate kFirstDay(2026, 3, 1);

QString siteId(int i)
{
    return QString::number(880000 + i);
}

// The front and its store in a thread of their own, as in the running server.
class ServerThread {
public:
    explicit ServerThread(const StoreLocation& where)
    {
        std::promise<quint16> port;
        auto ready = port.get_future();
        thread_.reset(QThread::create([this, where, &port] {
            const std::unique_ptr<ReadingStore> store = openReadingStore(where);
            StoreWriter writer([where] { return openReadingStore(where); });
            WebSite site(*store, writer, realClock());
            HttpFront front([&site](const HttpRequest& r, const HttpFront::Responder& done) { site.handle(r, done); },
                            [](const QString&) {});
            front.listen(QHostAddress::LocalHost, 0);
            port.set_value(front.port());
            QEventLoop loop;
            loop_ = &loop;
            loop.exec();
        }));
        thread_->start();
        port_ = ready.get();
    }
    ~ServerThread()
    {
        while (!loop_) // the loop exists once the port is known, give it a moment to enter
            QThread::yieldCurrentThread();
        QEventLoop* loop = loop_.load();
        QMetaObject::invokeMethod(loop, [loop] { loop->quit(); }, Qt::QueuedConnection);
        thread_->wait();
    }
    quint16 port() const { return port_; }

private:
    std::unique_ptr<QThread> thread_;
    std::atomic<QEventLoop*> loop_{nullptr};
    quint16 port_ = 0;
};

// One GET; the whole answer (the server closes after it).
QByteArray get(quint16 port, const QByteArray& target)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

QByteArray publishTarget(const QString& site, const QString& payload)
{
    const QString arg = site + QStringLiteral("@10_0_0_1@") + payload + QStringLiteral("@123456");
    return "/ZelkWebData/DtoSvr.asp?MyArg=" + QUrl::toPercentEncoding(arg, "@_.-");
}

QString readingPayload(qint64 myId, int station, const QDateTime& at, double value)
{
    QStringList f{QStringLiteral("1"), QString::number(myId), at.date().toString(Qt::ISODate),
                  at.time().toString(QStringLiteral("hh:mm:ss")), QStringLiteral("0222"), QString::number(station)};
    for (int k = 0; k < 8; ++k)
        f << QString::number(value + k * 0.5, 'f', 1);
    return f.join(QLatin1Char('|'));
}

enum class Backend { Sqlite, Postgres };

// 31 days of half-hourly readings of every station of site 0, in one transaction.
void fillSqlite(const QString& path)
{
    {
        const std::unique_ptr<ReadingStore> schema = openReadingStore({path, {}}); // creates the tables
    }
    Database db = Database::open(path);
    db.begin();
    Statement st = db.prepare(QStringLiteral(
        "INSERT INTO readings VALUES (?1, ?2, ?3, ?4, ?5, '0222', ?6, ?6, ?6, ?6, ?6, ?6, ?6, ?6)"));
    qint64 myId = 0;
    for (int day = 0; day < kDays; ++day) {
        const QString date = kFirstDay.addDays(day).toString(Qt::ISODate);
        for (int slot = 0; slot < 48; ++slot) {
            const QString time = QTime(slot / 2, (slot % 2) * 30).toString(QStringLiteral("hh:mm:ss"));
            for (int station = 1; station <= kStations; ++station) {
                st.bind({siteId(0), station, ++myId, date, time,
                         QString::number(20 + 30 * std::sin(myId * 1e-4), 'f', 1)});
                st.step();
            }
        }
    }
    db.commit();
}

// The same rows, made by the PostgreSQL server itself.
bool fillPostgres(const QString& url)
{
    {
        const std::unique_ptr<ReadingStore> schema = openReadingStore({{}, url});
        if (!schema->isOpen())
            return false;
    }
    PgConnection db(url);
    return db.run("INSERT INTO readings SELECT $1, s, (d * 48 + h) * 255 + s, to_char($2::date + d, 'YYYY-MM-DD'),"
                  " to_char(make_time(h / 2, (h % 2) * 30, 0), 'HH24:MI:SS'), '0222', v, v, v, v, v, v, v, v"
                  " FROM generate_series(0, $3::int - 1) d, generate_series(0, 47) h, generate_series(1, 255) s,"
                  " LATERAL (SELECT round((20 + 30 * sin(((d * 48 + h) * 255 + s) * 1e-4))::numeric, 1)::text) x(v)",
                  {siteId(0), kFirstDay.toString(Qt::ISODate), QString::number(kDays)}) &&
           db.run("ANALYZE readings");
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<PgTestDatabase> pg;
    std::unique_ptr<ServerThread> server;
    QString error;

    explicit Fixture(Backend backend)
    {
        StoreLocation where;
        if (backend == Backend::Sqlite) {
            where.sqlitePath = dir.filePath(QStringLiteral("corvexa-web.db"));
            fillSqlite(where.sqlitePath);
        } else {
            if (PgTestDatabase::serverUrl().isEmpty()) {
                error = PgTestDatabase::missingReason();
                return;
            }
            pg = std::make_unique<PgTestDatabase>();
            where.postgresUrl = pg->url();
            if (!pg->isReady() || !fillPostgres(where.postgresUrl)) {
                error = QStringLiteral("the PostgreSQL server does not answer: ") + pg->errorText();
                return;
            }
        }
        server = std::make_unique<ServerThread>(where);
        for (int i = 0; i < kSites; ++i)
            get(server->port(), publishTarget(siteId(i), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0")));
    }
};

// One fixture per backend, made when first needed and ended before the
// application object (its server threads need the event loops to stop).
std::unique_ptr<Fixture> fixtures[2];

// The backend's fixture; nothing (the benchmark skipped with the reason) when
// the backend is not available.
Fixture* fixture(benchmark::State& state, Backend backend)
{
    std::unique_ptr<Fixture>& f = fixtures[int(backend)];
    if (!f)
        f = std::make_unique<Fixture>(backend);
    if (!f->error.isEmpty()) {
        state.SkipWithError(f->error.toStdString().c_str());
        return nullptr;
    }
    return f.get();
}

void reportPercentiles(benchmark::State& state, std::vector<double>& ms)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return;
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

// One site's half-hourly burst: 255 readings, one request each.
void BM_PublishBurstOf255(benchmark::State& state, Backend backend)
{
    Fixture* f = fixture(state, backend);
    if (!f)
        return;
    std::vector<double> ms;
    int round = 0;
    qint64 myId = 10'000'000;
    for (auto _ : state) {
        const QString site = siteId(round % kSites);
        const QDateTime at(kFirstDay.addDays(kDays), QTime(0, 0).addSecs(1800 * (round / kSites % 48)));
        ++round;
        for (int station = 1; station <= kStations; ++station) {
            const auto t0 = std::chrono::steady_clock::now();
            const QByteArray answer = get(f->server->port(), publishTarget(site, readingPayload(++myId, station, at, 25)));
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (!answer.contains("|OK|"))
                state.SkipWithError("a reading was not stored");
        }
    }
    reportPercentiles(state, ms);
    state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK_CAPTURE(BM_PublishBurstOf255, SQLite, Backend::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_PublishBurstOf255, PostgreSQL, Backend::Postgres)->Unit(benchmark::kMillisecond)->Iterations(20);

// Eight sites' bursts at the same time, each from a client of its own: the
// readings arriving together are written in shared transactions. Every site
// bursts once (the rate bound of an account allows a burst or two at a time).
void BM_EightSitesAtOnce(benchmark::State& state, Backend backend)
{
    Fixture* f = fixture(state, backend);
    if (!f)
        return;
    constexpr int kClients = 8;
    std::vector<double> ms;
    std::mutex msLock;
    std::atomic<bool> failed{false};
    int round = 0;
    for (auto _ : state) {
        const QDateTime at(kFirstDay.addDays(kDays + 1 + round / 48), QTime(0, 0).addSecs(1800 * (round % 48)));
        ++round;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                std::vector<double> mine;
                qint64 myId = (qint64(round) * kClients + c) * 1000 + 50'000'000;
                for (int station = 1; station <= kStations; ++station) {
                    const auto t0 = std::chrono::steady_clock::now();
                    const QByteArray answer =
                        get(f->server->port(), publishTarget(siteId(50 + ((round - 1) * kClients + c) % 50), readingPayload(++myId, station, at, 25)));
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                    if (!answer.contains("|OK|"))
                        failed = true;
                }
                std::lock_guard lock(msLock);
                ms.insert(ms.end(), mine.begin(), mine.end());
            });
        }
        for (std::thread& t : clients)
            t.join();
    }
    if (failed)
        state.SkipWithError("a reading was not stored");
    reportPercentiles(state, ms);
    state.SetItemsProcessed(state.iterations() * kClients * kStations);
}
BENCHMARK_CAPTURE(BM_EightSitesAtOnce, SQLite, Backend::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(BM_EightSitesAtOnce, PostgreSQL, Backend::Postgres)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The curve page of one station over 31 days (1,488 readings of eight sensors).
void BM_CurvePage31Days(benchmark::State& state, Backend backend)
{
    Fixture* f = fixture(state, backend);
    if (!f)
        return;
    const QByteArray target = "/ZelkWebData/Curve.asp?UserId=" + siteId(0).toLatin1() + "&Station=100&From=" +
                              kFirstDay.toString(Qt::ISODate).toLatin1() + "&To=" +
                              kFirstDay.addDays(kDays - 1).toString(Qt::ISODate).toLatin1();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const QByteArray page = get(f->server->port(), target);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!page.contains("<polyline"))
            state.SkipWithError("no curve");
    }
    reportPercentiles(state, ms);
}
BENCHMARK_CAPTURE(BM_CurvePage31Days, SQLite, Backend::Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CurvePage31Days, PostgreSQL, Backend::Postgres)->Unit(benchmark::kMillisecond);

// The station list of the site with 31 days of 255 stations.
void BM_StationList(benchmark::State& state, Backend backend)
{
    Fixture* f = fixture(state, backend);
    if (!f)
        return;
    const QByteArray target = "/ZelkWebData/Site.asp?UserId=" + siteId(0).toLatin1();
    for (auto _ : state) {
        const QByteArray page = get(f->server->port(), target);
        if (!page.contains(QStringLiteral("255号测点").toUtf8()))
            state.SkipWithError("station list incomplete");
    }
}
BENCHMARK_CAPTURE(BM_StationList, SQLite, Backend::Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StationList, PostgreSQL, Backend::Postgres)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (std::unique_ptr<Fixture>& f : fixtures)
        f.reset();
    return 0;
}
