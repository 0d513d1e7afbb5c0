// corvexa-web: the publishing server of the sites' readings.
//
//   corvexa-web (--data DIR | --postgres URL) [--listen ADDRESS] [--port N]
//
// Keeps accounts and readings in DIR/corvexa-web.db, or in the PostgreSQL
// database of URL; answers the program's publishing requests at
// /ZelkWebData/DtoSvr.asp and serves the browsing pages under /ZelkWebData/.
// Writes one line per request error to stderr.
//
// Exit codes: 2 wrong command line, 1 the store cannot be opened (the
// PostgreSQL server cannot be reached) or the port cannot be listened on, 0
// after SIGTERM or SIGINT, once the readings already received are written.
#include "webserver/http_front.h"
#include "webserver/store_location.h"
#include "webserver/store_writer.h"
#include "webserver/web_site.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int stopSignal[2] = {-1, -1};

// SIGTERM (systemd stop) and SIGINT end the event loop; the writer then
// writes what it holds before the program ends.
void quitOnSignal(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, stopSignal) != 0)
        return;
    auto* notifier = new QSocketNotifier(stopSignal[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = [](int) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(stopSignal[0], &byte, 1);
    };
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

int usage()
{
    std::fprintf(stderr, "usage: corvexa-web (--data DIR | --postgres URL) [--listen ADDRESS] [--port N]\n");
    return 2;
}

int cannotOpen(const StoreLocation& where, const QString& why)
{
    if (where.postgresUrl.isEmpty())
        std::fprintf(stderr, "corvexa-web: cannot open the store %s: %s\n", qPrintable(where.sqlitePath),
                     qPrintable(why));
    else // the URL may hold a password: it is not repeated
        std::fprintf(stderr, "corvexa-web: cannot use the PostgreSQL database: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quitOnSignal(app); // before anything is announced, so that a stop is never missed
    const QStringList args = app.arguments();
    QString dataDir;
    StoreLocation where;
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 8080;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (i + 1 >= args.size())
            return usage();
        if (a == QStringLiteral("--data"))
            dataDir = args.at(++i);
        else if (a == QStringLiteral("--postgres"))
            where.postgresUrl = args.at(++i);
        else if (a == QStringLiteral("--listen"))
            address = QHostAddress(args.at(++i));
        else if (a == QStringLiteral("--port")) {
            bool ok = false;
            const uint n = args.at(++i).toUInt(&ok);
            if (!ok || n > 65535)
                return usage(); // not a port: never fall back to a random one
            port = quint16(n);
        }
        else
            return usage();
    }
    if (dataDir.isEmpty() == where.postgresUrl.isEmpty() || address.isNull())
        return usage();
    if (!dataDir.isEmpty()) {
        if (!QDir().mkpath(dataDir)) {
            std::fprintf(stderr, "corvexa-web: cannot create %s\n", qPrintable(dataDir));
            return 1;
        }
        where.sqlitePath = QDir(dataDir).filePath(QStringLiteral("corvexa-web.db"));
    }
    const std::unique_ptr<ReadingStore> store = openReadingStore(where);
    if (!store->isOpen())
        return cannotOpen(where, store->errorText());
    StoreWriter writer([&where] { return openReadingStore(where); });
    if (!writer.isOpen())
        return cannotOpen(where, writer.errorText());
    WebSite site(*store, writer, realClock());
    HttpFront front([&site](const HttpRequest& r, const HttpFront::Responder& done) { site.handle(r, done); },
                    [](const QString& line) {
                        std::fprintf(stderr, "%s\n", qPrintable(line));
                        std::fflush(stderr);
                    });
    if (!front.listen(address, port)) {
        std::fprintf(stderr, "corvexa-web: cannot listen on %s:%u: %s\n", qPrintable(address.toString()),
                     unsigned(port), qPrintable(front.errorText()));
        return 1;
    }
    std::printf("corvexa-web listening on %s:%u (%s)\n", qPrintable(address.toString()), unsigned(front.port()),
                where.postgresUrl.isEmpty() ? "SQLite" : "PostgreSQL");
    std::fflush(stdout);
    return app.exec();
}
