// corvexa-websvr: a web publishing and update server on 127.0.0.1 for trying
// the program's web functions without the real server.
//
//   corvexa-websvr [--port N] [--store FILE] [--offer-version TEXT]
//                  [--updater FILE --signing-key KEY.pem] [--make-key KEY.pem PUB.pem]
//
// Commands on standard input, one per line: normal, slow, release, hangup,
// garbage, huge, stop (refuse connections), start, quit.
#include "web_test_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

int usage()
{
    std::fprintf(stderr, "usage: corvexa-websvr [--port N] [--store FILE] [--offer-version TEXT]\n"
                         "                      [--updater FILE --signing-key KEY.pem]\n"
                         "       corvexa-websvr --make-key PRIVATE.pem PUBLIC.pem\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 port = 0;
    QString store, updater, signingKey;
    QByteArray offered;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QStringLiteral("--make-key") && i + 2 < args.size()) {
            const TestKeyPair pair = generateTestKeyPair();
            if (pair.privatePem.isEmpty() || !writeFile(args.at(i + 1), pair.privatePem) ||
                !writeFile(args.at(i + 2), pair.publicPem))
                return 1;
            return 0;
        }
        if (a == QStringLiteral("--port") && hasValue)
            port = quint16(args.at(++i).toUInt());
        else if (a == QStringLiteral("--store") && hasValue)
            store = args.at(++i);
        else if (a == QStringLiteral("--offer-version") && hasValue)
            offered = args.at(++i).toUtf8();
        else if (a == QStringLiteral("--updater") && hasValue)
            updater = args.at(++i);
        else if (a == QStringLiteral("--signing-key") && hasValue)
            signingKey = args.at(++i);
        else
            return usage();
    }

    WebTestServer server;
    if (!store.isEmpty())
        server.setStoreFile(store);
    if (!offered.isEmpty())
        server.setOfferedVersion(offered + "\r\n");
    if (!updater.isEmpty()) {
        const QByteArray program = readFile(updater);
        const QByteArray signature =
            signingKey.isEmpty() ? QByteArray() : signWithKey(program, readFile(signingKey));
        server.setUpdater(program, signature);
    }
    if (!server.start(port)) {
        std::fprintf(stderr, "corvexa-websvr: cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    std::printf("listening on %s\n", qPrintable(server.hostText()));
    std::fflush(stdout);
    QObject::connect(&server, &WebTestServer::requestArrived, [](const QString& path) {
        std::printf("GET %s\n", qPrintable(path));
        std::fflush(stdout);
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[128] = {};
        if (!std::fgets(line, sizeof line, stdin)) {
            input.setEnabled(false); // standard input closed: keep serving
            return;
        }
        const QString command = QString::fromLatin1(line).trimmed();
        if (command == QStringLiteral("normal"))
            server.setMode(WebTestServer::Mode::Normal);
        else if (command == QStringLiteral("slow"))
            server.setMode(WebTestServer::Mode::Slow);
        else if (command == QStringLiteral("release"))
            server.releaseHeld();
        else if (command == QStringLiteral("hangup"))
            server.setMode(WebTestServer::Mode::Hangup);
        else if (command == QStringLiteral("garbage"))
            server.setMode(WebTestServer::Mode::Garbage);
        else if (command == QStringLiteral("huge"))
            server.setMode(WebTestServer::Mode::Huge);
        else if (command == QStringLiteral("stop"))
            server.stop();
        else if (command == QStringLiteral("start"))
            server.start(server.port());
        else if (command == QStringLiteral("quit"))
            QCoreApplication::quit();
        else if (!command.isEmpty())
            std::printf("unknown command: %s\n", qPrintable(command));
        std::fflush(stdout);
    });
    return app.exec();
}
