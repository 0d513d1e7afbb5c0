#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "web/web_client.h"
#include "web/web_outbox.h"

#include <deque>
#include <functional>
#include <vector>

// PublishReading: hands every new reading to the web server without ever
// holding up the caller (a patrol goes on at once).
//
// Each reading is first written to the outbox, then the readings are sent one
// at a time, oldest first. A reading leaves the outbox only when the server
// has confirmed it. After a failure the head of the queue is tried again after
// a pause; once the server answers, the readings that piled up are sent in
// their order at a bounded rate (one request at a time, at most so many a
// second). Readings left in the outbox by an earlier run are sent by resume().
//
// After every answer the web label shows "数据上网正常" or "数据上网失败"; its
// tool tip is the message of that answer, followed by the number of readings
// still waiting when there are any.
class WebPublisher {
public:
    struct Options {
        int timeoutMs = WebClient::kDefaultTimeoutMs;
        int retryDelayMs = 10000; // after a failed request
        int maxPerSecond = 500;   // requests while readings wait
        int batch = 200;          // readings read from the outbox at a time
    };
    using ShowLabel = std::function<void(const QString& text, const QString& toolTip)>;

    // The outbox file of the ProgramFolder.
    static QString outboxFile(const AppContext& ctx);

    WebPublisher(Clock& clock, const AppContext& ctx, ShowLabel showLabel);
    WebPublisher(Clock& clock, const AppContext& ctx, ShowLabel showLabel, Options options);
    ~WebPublisher();
    WebPublisher(const WebPublisher&) = delete;
    WebPublisher& operator=(const WebPublisher&) = delete;

    // Queues one reading record ("|"-joined) and returns at once.
    void PublishReading(const QString& record);
    // Starts sending what is waiting (readings of an earlier run), when
    // publishing is switched on.
    void resume();
    // Readings not yet confirmed by the server.
    qint64 waiting() const { return qint64(queue_.size()) + unloaded_; }
    bool sending() const { return inFlight_; }

private:
    void sendNext();
    void answered(const WebResult& result);
    void confirmFront();
    void flushConfirmed();
    void show(bool ok);
    // How long the next request has to wait for the rate limit.
    int delayForRate();
    QString toolTip() const;

    Clock& clock_;
    const AppContext& ctx_;
    ShowLabel showLabel_;
    Options options_;
    WebOutbox outbox_;
    WebClient client_;
    std::deque<WebOutbox::Entry> queue_; // the oldest waiting readings, in order
    qint64 unloaded_ = 0;                // waiting readings of the file not in queue_
    std::vector<qint64> confirmed_;      // sent, still to be removed from the file
    bool inFlight_ = false;
    bool failing_ = false; // the last request failed; the next one is due later
    Clock::TimerId timer_ = 0;
    QString lastMessage_;
    std::deque<std::int64_t> recentSends_; // times of the latest requests, at most maxPerSecond
};
