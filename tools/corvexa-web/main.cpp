// corvexa-web: the publishing server of the sites' readings.
//
//   corvexa-web --data DIR [--listen ADDRESS] [--port N]
//
// Keeps accounts and readings in DIR/corvexa-web.db, answers the program's
// publishing requests at /ZelkWebData/DtoSvr.asp and serves the browsing
// pages under /ZelkWebData/. Writes one line per request error to stderr.
#include "webserver/http_front.h"
#include "webserver/sqlite_reading_store.h"
#include "webserver/web_site.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: corvexa-web --data DIR [--listen ADDRESS] [--port N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString dataDir;
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 8080;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (i + 1 >= args.size())
            return usage();
        if (a == QStringLiteral("--data"))
            dataDir = args.at(++i);
        else if (a == QStringLiteral("--listen"))
            address = QHostAddress(args.at(++i));
        else if (a == QStringLiteral("--port"))
            port = quint16(args.at(++i).toUInt());
        else
            return usage();
    }
    if (dataDir.isEmpty() || address.isNull())
        return usage();
    if (!QDir().mkpath(dataDir)) {
        std::fprintf(stderr, "corvexa-web: cannot create %s\n", qPrintable(dataDir));
        return 1;
    }
    SqliteReadingStore store(QDir(dataDir).filePath(QStringLiteral("corvexa-web.db")));
    if (!store.isOpen()) {
        std::fprintf(stderr, "corvexa-web: cannot open the store: %s\n", qPrintable(store.errorText()));
        return 1;
    }
    WebSite site(store, realClock());
    HttpFront front([&site](const HttpRequest& r) { return site.handle(r); },
                    [](const QString& line) {
                        std::fprintf(stderr, "%s\n", qPrintable(line));
                        std::fflush(stderr);
                    });
    if (!front.listen(address, port)) {
        std::fprintf(stderr, "corvexa-web: cannot listen on %s:%u: %s\n", qPrintable(address.toString()),
                     unsigned(port), qPrintable(front.errorText()));
        return 1;
    }
    std::printf("corvexa-web listening on %s:%u\n", qPrintable(address.toString()), unsigned(front.port()));
    std::fflush(stdout);
    return app.exec();
}
