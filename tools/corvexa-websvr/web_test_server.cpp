/*
 * Serves HTTP GET requests on the loopback address from Qt's event loop, one request per
 * connection. connectionReady adopts each new socket and readRequest collects bytes until the
 * blank line that ends the headers. answer then either applies the current misbehaving mode or
 * routes by path: to publishingReply, to the locator, version and file table, or to browsePage.
 * send writes the reply and closes the connection. The publishing replies and browsePage share the
 * per-account readings, visit counts and administrator passwords kept in the object. Free
 * functions make an Ed25519 key pair in PEM form and sign updater bytes with it.
 */
#include "web_test_server.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <random>

namespace {

// Bytes one connection may send before its headers end; past this the socket is aborted.
constexpr qsizetype kMaxRequestBytes = 64 * 1024;
// Padding added after a valid publishing reply in Huge mode.
constexpr qsizetype kHugeBytes = 10 * 1024 * 1024;

QByteArray plainText()
{
    return QByteArrayLiteral("text/plain; charset=utf-8");
}

} // namespace

WebTestServer::WebTestServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &WebTestServer::connectionReady);
}

WebTestServer::~WebTestServer() = default;

bool WebTestServer::start(quint16 port)
{
    // A second start keeps the current socket and port and reports success.
    if (server_->isListening())
        return true;
    // The loopback address only: nothing outside this PC can reach the server.
    if (!server_->listen(QHostAddress::LocalHost, port))
        return false;
    // With port 0 this records the port the system chose, which hostText and a later restart use.
    port_ = server_->serverPort();
    return true;
}

void WebTestServer::stop()
{
    server_->close();
    // Held sockets that the client already closed are null through QPointer, so they are skipped.
    for (auto& [socket, request] : held_) {
        if (socket)
            socket->abort();
    }
    held_.clear();
    // Every accepted socket is a child of this object, so this also reaches connections still
    // being read or answered.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->abort();
}

bool WebTestServer::listening() const
{
    return server_->isListening();
}

QString WebTestServer::hostText() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

void WebTestServer::setUpdater(const QByteArray& program, const QByteArray& signature)
{
    files_[QStringLiteral("/updateOnline/KVR_HID/Update.exe")] = program;
    if (signature.isEmpty())
        files_.remove(QStringLiteral("/updateOnline/KVR_HID/Update.exe.sig"));
    else
        files_[QStringLiteral("/updateOnline/KVR_HID/Update.exe.sig")] = signature;
}

void WebTestServer::releaseHeld()
{
    // The mode is set to Normal before answering; if it stayed Slow, answer would put each request
    // straight back into held_.
    auto held = std::move(held_);
    held_.clear();
    mode_ = Mode::Normal;
    for (auto& [socket, request] : held) {
        if (socket) // the client may have given up meanwhile
            answer(socket, request);
    }
}

void WebTestServer::connectionReady()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // Parenting makes the socket reachable by stop and deletes it along with the server.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Data can arrive before readyRead is connected, and that signal would not fire again for
        // it.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void WebTestServer::readRequest(QTcpSocket* socket)
{
    // Partial headers are kept in a dynamic property of the socket between readyRead calls.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    if (buffer.size() > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", QByteArray());
    // Only the request line is parsed, for example "GET /svr2ip.txt HTTP/1.1" gives three words;
    // other headers and any body are ignored.
    const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
    if (words.size() < 3 || words.at(0) != "GET") {
        send(socket, 400, "bad request", plainText());
        return;
    }
    Request request;
    request.target = words.at(1);
    const QUrl url = QUrl::fromEncoded(request.target);
    request.path = url.path();
    if (request.path.endsWith(QStringLiteral("/DtoSvr.asp"), Qt::CaseInsensitive)) {
        // The value of MyArg as the server's query decoding gives it.
        QByteArray query = request.target.mid(request.target.indexOf('?') + 1);
        if (query.startsWith("MyArg="))
            request.myArg = QUrl::fromPercentEncoding(query.mid(6));
    }
    // Each parsed request is recorded before the mode decides whether it is answered, so Slow and
    // Hangup requests still appear in requests().
    requests_.push_back(request);
    emit requestArrived(request.path);
    answer(socket, request);
}

void WebTestServer::answer(QTcpSocket* socket, const Request& request)
{
    switch (mode_) {
    case Mode::Slow:
        // The answer is deferred until releaseHeld or stop; the socket stays open meanwhile.
        held_.emplace_back(socket, request);
        return;
    case Mode::Hangup:
        socket->abort();
        return;
    case Mode::Garbage: {
        // A fixed seed gives the same 300 bytes on every request.
        std::mt19937 gen(12345);
        QByteArray junk(300, '\0');
        for (char& c : junk)
            c = static_cast<char>(gen() % 256);
        // Removing '|' keeps the junk from containing the separator of publishing replies.
        junk.replace('|', '\xff');
        send(socket, 200, junk, "application/octet-stream");
        return;
    }
    case Mode::Huge:
    case Mode::Normal:
        break;
    }
    const QString& path = request.path;
    QByteArray body;
    if (path.endsWith(QStringLiteral("/DtoSvr.asp"), Qt::CaseInsensitive)) {
        body = publishingReply(request.myArg);
        // Padding applies only to publishing replies; other paths are served normally in Huge
        // mode.
        if (mode_ == Mode::Huge)
            body += QByteArray(kHugeBytes, '0');
        send(socket, 200, body, plainText());
        return;
    }
    if (path == QStringLiteral("/svr2ip.txt")) {
        const QByteArray locator =
            locator_.isNull() ? QByteArrayLiteral("SVR2IP=") + hostText().toLatin1() + "\r\n" : locator_;
        send(socket, 200, locator, plainText());
        return;
    }
    // Without an offered version this path falls through to the file table and then to 404.
    if (path == QStringLiteral("/updateOnline/KVR_HID/NewVer.txt") && !version_.isNull()) {
        send(socket, 200, version_, plainText());
        return;
    }
    if (files_.contains(path)) {
        send(socket, 200, files_.value(path), "application/octet-stream");
        return;
    }
    // An empty or absent UserId lists the readings of every account.
    if (path == QStringLiteral("/ZelkWebData/") || path == QStringLiteral("/ZelkWebData/Admin.asp")) {
        const QUrlQuery query(QUrl::fromEncoded(request.target));
        send(socket, 200, browsePage(query.queryItemValue(QStringLiteral("UserId"))),
             "text/html; charset=utf-8");
        return;
    }
    send(socket, 404,
         "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>",
         "text/html; charset=utf-8");
}

QByteArray WebTestServer::publishingReply(const QString& myArg)
{
    // MyArg = account @ password @ payload @ nonce
    const QStringList parts = myArg.split(QLatin1Char('@'));
    // A valid MyArg has exactly four '@'-separated parts, non-empty account and password, and a
    // nonce of six characters; anything else gets the fixed failure reply, which names no account.
    if (parts.size() != 4 || parts.at(0).isEmpty() || parts.at(1).isEmpty() ||
        parts.at(3).size() != 6)
        return QStringLiteral("NOACCOUNT|账户验证失败|0").toUtf8();
    const QString account = parts.at(0);
    const QStringList fields = parts.at(2).split(QLatin1Char('|'));
    // Every request that passes the check counts as a visit, unknown operations included.
    ++visits_[account];
    auto reply = [&account](const QString& text) {
        return (account + QLatin1Char('|') + text + QStringLiteral("|0")).toUtf8();
    };
    // split always returns at least one element, so field 0 exists even for an empty payload.
    const QString op = fields.at(0);
    if (op == QStringLiteral("0") && fields.size() == 14)
        return reply(QStringLiteral("服务器工作正常"));
    if (op == QStringLiteral("1") && fields.size() == 14) {
        // The whole payload is stored, operation field included, for example "1|…" with 14 fields.
        readings_[account] << parts.at(2);
        if (!storeFile_.isEmpty()) {
            QFile file(storeFile_);
            if (file.open(QIODevice::Append))
                file.write((account + QLatin1Char('|') + parts.at(2) + QLatin1Char('\n')).toUtf8());
        }
        return reply(QStringLiteral("OK"));
    }
    if (op == QStringLiteral("2") && fields.size() == 14) {
        const qsizetype n = readings_.value(account).size();
        readings_.remove(account);
        return reply(QStringLiteral("已删除%1条测温数据").arg(n));
    }
    // This operation alone takes 16 fields; field 1 becomes the account's administrator password.
    if (op == QStringLiteral("3") && fields.size() == 16) {
        adminPasswords_[account] = fields.at(1);
        return reply(QStringLiteral("管理员密码已设置"));
    }
    if (op == QStringLiteral("4") && fields.size() == 14)
        return reply(QStringLiteral("访问次数：%1，测温数据：%2条")
                         .arg(visits_.value(account))
                         .arg(readings_.value(account).size()));
    return reply(QStringLiteral("不能识别的操作"));
}

QByteArray WebTestServer::browsePage(const QString& account) const
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>测温数据</title></head><body>");
    // Accounts appear in QHash order, which is not insertion order; names and readings are
    // HTML-escaped.
    for (auto it = readings_.cbegin(); it != readings_.cend(); ++it) {
        if (!account.isEmpty() && it.key() != account)
            continue;
        html += QStringLiteral("<h2>%1</h2><pre>").arg(it.key().toHtmlEscaped());
        html += it.value().join(QLatin1Char('\n')).toHtmlEscaped();
        html += QStringLiteral("</pre>");
    }
    html += QStringLiteral("</body></html>");
    return html.toUtf8();
}

void WebTestServer::send(QTcpSocket* socket, int status, const QByteArray& body,
                         const QByteArray& contentType)
{
    // Any status other than 200 and 404 is given the reason text for 400.
    const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Bad Request";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(body);
    // This closes the connection after pending data is written; the disconnected signal then
    // deletes the socket.
    socket->disconnectFromHost();
}

TestKeyPair generateTestKeyPair()
{
    TestKeyPair pair;
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key)
        return pair;
    // A memory BIO collects the PEM text, which is copied out before the BIO and its buffer are
    // freed.
    auto toPem = [key](bool isPrivate) {
        BIO* bio = BIO_new(BIO_s_mem());
        const int ok = isPrivate
                           ? PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr)
                           : PEM_write_bio_PUBKEY(bio, key);
        QByteArray pem;
        if (ok) {
            char* data = nullptr;
            const long len = BIO_get_mem_data(bio, &data);
            pem = QByteArray(data, len);
        }
        BIO_free(bio);
        return pem;
    };
    pair.privatePem = toPem(true);
    pair.publicPem = toPem(false);
    EVP_PKEY_free(key);
    return pair;
}

QByteArray signWithKey(const QByteArray& data, const QByteArray& privatePem)
{
    BIO* bio = BIO_new_mem_buf(privatePem.constData(), int(privatePem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!key)
        return {};
    QByteArray signature;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t len = 0;
    // Ed25519 signs in one shot with no separate digest, so the first call only asks for the
    // signature length and the second writes it.
    if (ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestSign(ctx, nullptr, &len,
                       reinterpret_cast<const unsigned char*>(data.constData()),
                       size_t(data.size())) == 1) {
        signature.resize(qsizetype(len));
        if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &len,
                           reinterpret_cast<const unsigned char*>(data.constData()),
                           size_t(data.size())) != 1)
            signature.clear();
        else
            signature.resize(qsizetype(len));
    }
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return signature;
}
