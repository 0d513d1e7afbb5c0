#pragma once

#include "common/clock.h"
#include "web/http_getter.h"
#include "web/web_protocol.h"

#include <functional>
#include <memory>

// WebRequest: one exchange with the web publishing server, asynchronous for
// publishing (the caller is never held up) or waited for by the console
// (events keep running during the wait).
class WebClient {
public:
    // A reply is a short text; anything longer is not a reply of the server.
    static constexpr qint64 kMaxReplyBytes = 64 * 1024;
    static constexpr int kDefaultTimeoutMs = 10000;

    explicit WebClient(Clock& clock, int timeoutMs = kDefaultTimeoutMs);
    ~WebClient() { *alive_ = false; }
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    using Done = std::function<void(const WebResult&)>;
    // Sends the request and calls `done` once with the outcome, from the
    // event loop (an empty host answers from the next event, without a request).
    void send(const QString& host, const QString& user, const QString& password,
              const QString& payload, Done done);
    // Sends and waits for the outcome. A second waited request while one is
    // still running (started from an event inside the wait) is refused with
    // "服务器无应答。".
    WebResult WebRequest(const QString& host, const QString& user, const QString& password,
                         const QString& payload);

    int timeoutMs() const { return timeoutMs_; }
    // Requests on their way.
    int running() const { return getter_.running(); }

private:
    Clock& clock_;
    int timeoutMs_;
    HttpGetter getter_;
    bool waiting_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
