#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <vector>

class QTcpServer;

// A small web server on 127.0.0.1 for the tests and the demonstration. It
// answers the publishing requests the way the real web application does
// (account check in field 1, readings stored per account, statistics, delete,
// administrator password), serves the browsing and administration pages, and
// serves the files of the online update (locator, version file, updater and
// its signature). It can be told to misbehave.
class WebTestServer : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Normal,
        Slow,    // takes requests but keeps every answer back until released
        Hangup,  // closes every connection without an answer
        Garbage, // answers with bytes that are not a reply
        Huge,    // answers with a valid reply padded to 10 MB
    };

    // One request as it arrived.
    struct Request {
        QByteArray target; // the request target as sent (still encoded)
        QString path;      // decoded path
        QString myArg;     // decoded value of MyArg (publishing requests)
    };

    explicit WebTestServer(QObject* parent = nullptr);
    ~WebTestServer() override;

    // Listens on 127.0.0.1 (port 0 = any free port); false when it cannot.
    bool start(quint16 port = 0);
    // Stops listening and drops every connection (connections are refused).
    void stop();
    bool listening() const;
    quint16 port() const { return port_; }
    // "127.0.0.1:port", the host text a client configures.
    QString hostText() const;

    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    // Answers every request held back in Slow mode, as Normal would.
    void releaseHeld();
    int heldCount() const { return int(held_.size()); }

    // Update files. The locator names this server unless set otherwise.
    void setLocator(const QByteArray& content) { locator_ = content; }
    void setOfferedVersion(const QByteArray& content) { version_ = content; }
    void setUpdater(const QByteArray& program, const QByteArray& signature);
    // Raw answer for one path (e.g. an HTML error page as updater); status 200.
    void setFile(const QString& path, const QByteArray& content) { files_[path] = content; }

    // What arrived: every request, and the readings stored per account (the
    // payloads of operation 1, in order).
    const std::vector<Request>& requests() const { return requests_; }
    QStringList readings(const QString& account) const { return readings_.value(account); }
    QString adminPassword(const QString& account) const { return adminPasswords_.value(account); }
    // Appends every stored reading as one line "account|payload" to this file.
    void setStoreFile(const QString& path) { storeFile_ = path; }

signals:
    // A request has been read (emitted before it is answered).
    void requestArrived(const QString& path);

private:
    void connectionReady();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);
    QByteArray publishingReply(const QString& myArg);
    QByteArray browsePage(const QString& account) const;
    static void send(QTcpSocket* socket, int status, const QByteArray& body,
                     const QByteArray& contentType);

    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
    Mode mode_ = Mode::Normal;
    std::vector<std::pair<QPointer<QTcpSocket>, Request>> held_;
    std::vector<Request> requests_;
    QHash<QString, QStringList> readings_;
    QHash<QString, QString> adminPasswords_;
    QHash<QString, int> visits_;
    QHash<QString, QByteArray> files_;
    QByteArray locator_;
    QByteArray version_;
    QString storeFile_;
};

// Test signing keys (Ed25519), made when asked: the private key in PEM form
// signs updaters for the server, the public key in PEM form checks them.
struct TestKeyPair {
    QByteArray privatePem;
    QByteArray publicPem;
};
TestKeyPair generateTestKeyPair();
// Detached Ed25519 signature of `data`; empty when the key is unusable.
QByteArray signWithKey(const QByteArray& data, const QByteArray& privatePem);
