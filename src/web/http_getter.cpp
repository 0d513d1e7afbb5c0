/*
 * Runs GET requests, each tracked by a shared Exchange held by its time-out timer, readyRead
 * handler and finished handler. Data is appended as it arrives; passing maxBytes or the time-out
 * aborts the reply, which then reaches finished, where the outcome is completed and done runs.
 * alive_ is shared with the finished handler, so a reply aborted while the getter is destroyed
 * neither touches running_ nor calls done.
 */
#include "web/http_getter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

HttpGetter::HttpGetter(Clock& clock)
    : clock_(clock), manager_(std::make_unique<QNetworkAccessManager>()),
      alive_(std::make_shared<bool>(true))
{
}

HttpGetter::~HttpGetter()
{
    *alive_ = false;
    // Replies still running are aborted with the manager; their callbacks see
    // that this getter is gone and stay silent.
    manager_.reset();
}

namespace {

struct Exchange {
    QPointer<QNetworkReply> reply;
    HttpOutcome outcome;
    qint64 maxBytes = 0;
    Clock::TimerId timer = 0;
    bool finished = false;
};

} // namespace

void HttpGetter::get(const QUrl& url, int timeoutMs, qint64 maxBytes, Done done)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    auto exchange = std::make_shared<Exchange>();
    exchange->maxBytes = maxBytes;
    QNetworkReply* reply = manager_->get(request);
    exchange->reply = reply;
    ++running_;

    Clock* clock = &clock_;
    // The timer only marks timedOut and aborts; the abort makes the reply emit finished, which
    // reports. Once finished has run, the flag stops a late abort.
    exchange->timer = clock_.singleShot(timeoutMs, [exchange] {
        exchange->timer = 0;
        if (exchange->reply && !exchange->finished) {
            exchange->outcome.timedOut = true;
            exchange->reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [exchange] {
        QNetworkReply* r = exchange->reply;
        if (!r || exchange->outcome.tooLarge)
            return;
        exchange->outcome.body += r->readAll();
        // Example: maxBytes 1000, 600 bytes read, then 500 more: the body reaches 1100, tooLarge
        // is set, the reply is aborted and finished clears the body.
        if (exchange->outcome.body.size() > exchange->maxBytes) {
            exchange->outcome.tooLarge = true;
            r->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [this, exchange, clock, alive = alive_, done = std::move(done)] {
        QNetworkReply* r = exchange->reply;
        // Guards against a second finished and against a reply already deleted.
        if (exchange->finished || !r)
            return;
        exchange->finished = true;
        if (exchange->timer)
            clock->cancel(exchange->timer);
        HttpOutcome& out = exchange->outcome;
        if (!out.tooLarge && !out.timedOut) {
            out.body += r->readAll();
            if (out.body.size() > exchange->maxBytes)
                out.tooLarge = true;
        }
        // status stays 0 when no HTTP status arrived, and answered needs it nonzero.
        out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError err = r->error();
        // An HTTP error status still brings a complete reply; a broken
        // connection, a time-out or a cut-off body do not.
        out.answered = !out.tooLarge && !out.timedOut && out.status != 0 &&
                       (err == QNetworkReply::NoError || err >= QNetworkReply::ContentAccessDenied);
        if (!out.answered) {
            out.body.clear();
            out.error = out.timedOut ? QStringLiteral("time-out")
                        : out.tooLarge ? QStringLiteral("reply too large")
                                       : r->errorString();
        }
        // deleteLater rather than delete, since this runs inside the reply's own signal.
        r->deleteLater();
        if (!*alive)
            return;
        --running_;
        if (done)
            done(out);
    });
}

void waitUntil(Clock& clock, const std::function<bool()>& finished)
{
    QEventLoop loop;
    // finished is tested again after the Clock's events, so a result they produced does not wait
    // for one more Qt event.
    while (!finished()) {
        clock.processEvents();
        if (finished())
            break;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void pauseWithEvents(Clock& clock, int ms)
{
    // Example: ms 25 gives three steps of 10, 30 ms in all; an ms of 0 or less gives none.
    for (int waited = 0; waited < ms; waited += 10) {
        clock.sleepMs(10);
        clock.processEvents();
        QCoreApplication::processEvents();
    }
}
