// The publishing server under the load of 100 sites with 255 stations each,
// publishing every half hour (bursts of 255 readings from one site), and the
// curve page of one station over 31 days. A real corvexa-web front runs on
// 127.0.0.1 in its own thread; the benchmark is its client over TCP. The
// store is filled first with 31 days of one site's readings (380,000 rows)
// plus the accounts of the 100 sites.

#include "storage/database.h"
#include "webserver/http_front.h"
#include "webserver/sqlite_reading_store.h"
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
    explicit ServerThread(const QString& dbPath)
    {
        std::promise<quint16> port;
        auto ready = port.get_future();
        thread_.reset(QThread::create([this, dbPath, &port] {
            SqliteReadingStore store(dbPath);
            WebSite site(store, realClock());
            HttpFront front([&site](const HttpRequest& r) { return site.handle(r); }, [](const QString&) {});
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

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<ServerThread> server;

    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("corvexa-web.db"));
        {
            SqliteReadingStore schema(path); // creates the tables
        }
        // 31 days of half-hourly readings of every station of site 0, in one transaction.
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
        db.close();
        server = std::make_unique<ServerThread>(path);
        for (int i = 0; i < kSites; ++i)
            get(server->port(), publishTarget(siteId(i), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0")));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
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
void BM_PublishBurstOf255(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<double> ms;
    int round = 0;
    qint64 myId = 10'000'000;
    for (auto _ : state) {
        const QString site = siteId(round % kSites);
        const QDateTime at(kFirstDay.addDays(kDays), QTime(0, 0).addSecs(1800 * (round / kSites % 48)));
        ++round;
        for (int station = 1; station <= kStations; ++station) {
            const auto t0 = std::chrono::steady_clock::now();
            const QByteArray answer = get(f.server->port(), publishTarget(site, readingPayload(++myId, station, at, 25)));
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (!answer.contains("|OK|"))
                state.SkipWithError("a reading was not stored");
        }
    }
    reportPercentiles(state, ms);
    state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK(BM_PublishBurstOf255)->Unit(benchmark::kMillisecond)->Iterations(20);

// The curve page of one station over 31 days (1,488 readings of eight sensors).
void BM_CurvePage31Days(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray target = "/ZelkWebData/Curve.asp?UserId=" + siteId(0).toLatin1() + "&Station=100&From=" +
                              kFirstDay.toString(Qt::ISODate).toLatin1() + "&To=" +
                              kFirstDay.addDays(kDays - 1).toString(Qt::ISODate).toLatin1();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const QByteArray page = get(f.server->port(), target);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!page.contains("<polyline"))
            state.SkipWithError("no curve");
    }
    reportPercentiles(state, ms);
}
BENCHMARK(BM_CurvePage31Days)->Unit(benchmark::kMillisecond);

// The station list of the site with 31 days of 255 stations.
void BM_StationList(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray target = "/ZelkWebData/Site.asp?UserId=" + siteId(0).toLatin1();
    for (auto _ : state) {
        const QByteArray page = get(f.server->port(), target);
        if (!page.contains(QStringLiteral("255号测点").toUtf8()))
            state.SkipWithError("station list incomplete");
    }
}
BENCHMARK(BM_StationList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
