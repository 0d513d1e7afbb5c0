#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

struct HttpRequest {
    QByteArray method;
    QString path;       // percent-decoded path
    QByteArray query;   // the query as sent (still encoded), without "?"
    QString peer;       // client address
    QByteArray cookie;  // the Cookie header as sent
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QByteArray extraHeaders; // complete header lines, each ending in "\r\n"
    QString logError;        // one log line is written when not empty
};

// A small, strict HTTP/1.1 front: GET and HEAD only, the request head at most
// kMaxHeadBytes (a longer one is answered 414/431 without reading more), one
// request per connection, at most kMaxConnections at once, idle connections
// dropped after kIdleMs. Every request is handed to the handler; every refused
// request and every handler error writes one log line.
class HttpFront : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxHeadBytes = 8 * 1024;
    static constexpr int kMaxConnections = 256;
    static constexpr int kIdleMs = 15000;

    using Logger = std::function<void(const QString&)>;
    // A handler that may answer later: it calls the responder once, now or
    // from the event loop (a connection closed meanwhile gets nothing).
    using Responder = std::function<void(const HttpResponse&)>;
    using AsyncHandler = std::function<void(const HttpRequest&, const Responder&)>;

    HttpFront(AsyncHandler handler, Logger logger, QObject* parent = nullptr);
    ~HttpFront() override;

    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const;
    QString errorText() const;

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const HttpRequest* request, const HttpResponse& response);
    void refuse(QTcpSocket* socket, int status, const QString& why);

    AsyncHandler handler_;
    Logger logger_;
    QTcpServer* server_;
    int open_ = 0;
};

// The reason phrase of a status code this server sends.
QByteArray statusReason(int status);
