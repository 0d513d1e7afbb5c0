/*
 * Serves a single HTTP request per TCP connection. accept() takes pending sockets, refuses those
 * beyond kMaxConnections, and arms an idle timer that aborts the socket. readFrom() collects the
 * request head up to kMaxHeadBytes, then parses the request line, path, query and Cookie header
 * into an HttpRequest for the asynchronous handler. respond() writes the status line, headers and
 * body, then closes. Each socket's "head" and "answered" dynamic properties carry state between
 * readyRead calls.
 */
#include "webserver/http_front.h"

#include "webserver/webserver_texts.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

// The QTcpServer is a child of this object, and each new connection signal runs accept().
HttpFront::HttpFront(AsyncHandler handler, Logger logger, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), logger_(std::move(logger)), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &HttpFront::accept);
}

HttpFront::~HttpFront() = default;

bool HttpFront::listen(const QHostAddress& address, quint16 port)
{
    return server_->listen(address, port);
}

quint16 HttpFront::port() const
{
    return server_->serverPort();
}

QString HttpFront::errorText() const
{
    return server_->errorString();
}

// Any status not listed gets "Internal Server Error" as its reason phrase, while the numeric
// status stays as given.
QByteArray statusReason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 414: return "URI Too Long";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Internal Server Error";
    }
}

// Drains every pending connection. open_ counts accepted sockets and is decremented on
// disconnected, so refused sockets never count.
void HttpFront::accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        if (open_ >= kMaxConnections) {
            logger_(webserver_texts::logLine(socket->peerAddress().toString(), QStringLiteral("too many connections")));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++open_;
        socket->setParent(this);
        // The timer is a child of the socket and dies with it. It is started once and not
        // restarted when data arrives, so kIdleMs bounds the whole life of the connection.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        idle->start(kIdleMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --open_;
            socket->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected, so they are read right away.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

// The response has a plain-text body holding the reason phrase. A null request makes respond()
// write that body even for HEAD.
void HttpFront::refuse(QTcpSocket* socket, int status, const QString& why)
{
    HttpResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    r.body = statusReason(status) + "\n";
    r.logError = why;
    respond(socket, nullptr, r);
}

void HttpFront::readFrom(QTcpSocket* socket)
{
    if (socket->property("answered").toBool()) {
        socket->readAll(); // one request per connection: the rest is ignored
        return;
    }
    // Reads no more than the head may hold, so a huge request costs nothing.
    QByteArray head = socket->property("head").toByteArray();
    // At most kMaxHeadBytes+1 bytes are ever held, one over the limit so an overflow can be told
    // apart from a head of exactly the limit. For example, with 10 bytes stored it reads up to
    // kMaxHeadBytes−9 more.
    head += socket->read(kMaxHeadBytes + 1 - head.size());
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        // With no CRLF yet, the request line alone is too long (414); otherwise the header fields
        // are (431).
        if (head.size() > kMaxHeadBytes) {
            const bool lineDone = head.contains("\r\n");
            refuse(socket, lineDone ? 431 : 414,
                   lineDone ? QStringLiteral("request head too large") : QStringLiteral("request line too long"));
            return;
        }
        socket->setProperty("head", head);
        return;
    }
    // Marked before the handler runs, so bytes arriving while a response is pending are discarded.
    socket->setProperty("answered", true);
    // Splitting on '\n' leaves '\r' at each line end; the trimmed() calls remove it.
    const QList<QByteArray> lines = head.left(end).split('\n');
    const QList<QByteArray> words = lines.first().trimmed().split(' ');
    // Requires exactly three words, an HTTP/1.x version and a target beginning with '/', so
    // absolute-form targets are refused with 400.
    if (words.size() != 3 || !words.at(2).startsWith("HTTP/1.") || !words.at(1).startsWith('/')) {
        refuse(socket, 400, QStringLiteral("malformed request line"));
        return;
    }
    HttpRequest request;
    request.method = words.at(0);
    request.peer = socket->peerAddress().toString();
    if (request.method != "GET" && request.method != "HEAD") {
        // The refused method is cut to 16 characters in the log text.
        refuse(socket, 405, QStringLiteral("method %1 refused").arg(QString::fromLatin1(request.method.left(16))));
        return;
    }
    const QByteArray& target = words.at(1);
    const qsizetype q = target.indexOf('?');
    // Only the path is percent-decoded here. The query stays raw for the handler to decode per
    // item.
    request.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
    request.query = q < 0 ? QByteArray() : target.mid(q + 1);
    // The header name is matched case-insensitively. If several Cookie headers are sent, the last
    // one wins.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.toLower().startsWith("cookie:"))
            request.cookie = line.mid(7).trimmed();
    }
    // request is captured by value, so the pointer passed to respond() stays valid. The QPointers
    // turn a late response for a closed socket into a log line only, or into nothing once the
    // front itself is gone.
    handler_(request, [front = QPointer<HttpFront>(this), socket = QPointer<QTcpSocket>(socket),
                       request](const HttpResponse& response) {
        if (front && socket)
            front->respond(socket, &request, response);
        else if (front && !response.logError.isEmpty())
            front->logger_(webserver_texts::logLine(request.peer, response.logError));
    });
}

// Content-Length is the body's size even for HEAD, where the body itself is left out.
// disconnectFromHost closes the socket once the buffered data has been written.
void HttpFront::respond(QTcpSocket* socket, const HttpRequest* request, const HttpResponse& response)
{
    if (!response.logError.isEmpty())
        logger_(webserver_texts::logLine(socket->peerAddress().toString(), response.logError));
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + statusReason(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
    // extraHeaders must already end each line with CRLF, as redirectTo and csvDownload do.
    head += response.extraHeaders;
    head += "Connection: close\r\n\r\n";
    socket->setProperty("answered", true);
    socket->write(head);
    if (!request || request->method != "HEAD")
        socket->write(response.body);
    socket->disconnectFromHost();
}
