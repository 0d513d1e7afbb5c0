#pragma once

#include "common/clock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;

// What one HTTP GET brought back.
struct HttpOutcome {
    bool answered = false; // a complete reply arrived (any HTTP status)
    int status = 0;        // HTTP status code, 0 without a reply
    QByteArray body;       // empty unless answered
    bool timedOut = false;
    bool tooLarge = false; // the body went past the limit and was cut off
    QString error;         // the transport's description of a failure
    bool success() const { return answered && status >= 200 && status < 300; }
};

// Asynchronous GET requests over Qt Network. Every request has a time-out on
// the program's Clock and a limit on the body it accepts; `done` runs exactly
// once, from the event loop, never from inside get().
class HttpGetter {
public:
    using Done = std::function<void(const HttpOutcome&)>;

    explicit HttpGetter(Clock& clock);
    ~HttpGetter();
    HttpGetter(const HttpGetter&) = delete;
    HttpGetter& operator=(const HttpGetter&) = delete;

    void get(const QUrl& url, int timeoutMs, qint64 maxBytes, Done done);
    // Requests started and not yet finished.
    int running() const { return running_; }

private:
    Clock& clock_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::shared_ptr<bool> alive_;
    int running_ = 0;
};

// Runs Qt events and the Clock's due events until `finished` returns true.
// Used where a window waits for an answer: its events (and the program's
// timers) keep running meanwhile, as in every other wait of the program.
void waitUntil(Clock& clock, const std::function<bool()>& finished);

// A pause of `ms` in 10-ms steps of the Clock with events running.
void pauseWithEvents(Clock& clock, int ms);
