/*
 * Sends one request to the web publishing server through HttpGetter, either with a callback (send)
 * or waited for (WebRequest, which wraps send).
 */
#include "web/web_client.h"

#include "web/web_texts.h"

WebClient::WebClient(Clock& clock, int timeoutMs)
    : clock_(clock), timeoutMs_(timeoutMs), getter_(clock)
{
}

void WebClient::send(const QString& host, const QString& user, const QString& password,
                     const QString& payload, Done done)
{
    if (host.isEmpty()) {
        // Answered from the next event, unless this client is gone by then.
        clock_.post([alive = alive_, done = std::move(done)] {
            if (*alive)
                done({false, QString(), web_texts::emptyHost()});
        });
        return;
    }
    // A fresh nonce is drawn for each request.
    const QString address = requestAddress(host, user, password, payload, drawNonce());
    getter_.get(requestUrl(address), timeoutMs_, kMaxReplyBytes,
                [user, done = std::move(done)](const HttpOutcome& outcome) {
                    // A failed transport leaves the body empty: a reply without fields.
                    done(interpretReply(replyBodyText(outcome.body), user));
                });
}

WebResult WebClient::WebRequest(const QString& host, const QString& user,
                                const QString& password, const QString& payload)
{
    if (host.isEmpty())
        return {false, QString(), web_texts::emptyHost()};
    // waiting_ catches a second waited request started from an event inside this wait, and refuses
    // it instead of nesting.
    if (waiting_)
        return {false, QString(), web_texts::clientBusy()};
    waiting_ = true;
    bool finished = false;
    WebResult result;
    // The callback fills locals by reference; waitUntil keeps this frame alive until it has run.
    send(host, user, password, payload, [&](const WebResult& r) {
        result = r;
        finished = true;
    });
    waitUntil(clock_, [&] { return finished; });
    waiting_ = false;
    return result;
}
