/*
 * Sends readings to the web server one request at a time, from a queue that mirrors the oldest
 * outbox entries. PublishReading() and resume() start sendNext(), which loads entries from the
 * file when queue_ is empty, waits out the rate limit and sends the head. answered() confirms the
 * head and schedules, through the clock, the next send or a retry. Confirmed ids collect in
 * confirmed_ and leave the file in groups through flushConfirmed().
 */
#include "web/web_publisher.h"

#include "common/text_number.h"
#include "config/setting_keys.h"
#include "web/web_texts.h"

namespace {

// Confirmed readings are removed from the file in groups: a crash before the
// removal only means that the server gets them once more.
constexpr std::size_t kRemoveEvery = 100;

} // namespace

QString WebPublisher::outboxFile(const AppContext& ctx)
{
    return ctx.filePath(QStringLiteral("web_outbox.db"));
}

WebPublisher::WebPublisher(Clock& clock, const AppContext& ctx, ShowLabel showLabel)
    : WebPublisher(clock, ctx, std::move(showLabel), Options())
{
}

WebPublisher::WebPublisher(Clock& clock, const AppContext& ctx, ShowLabel showLabel,
                           Options options)
    : clock_(clock), ctx_(ctx), showLabel_(std::move(showLabel)), options_(options),
      outbox_(outboxFile(ctx)), client_(clock, options.timeoutMs)
{
    // Readings left by an earlier run count as unloaded, so the first sendNext() reads them from
    // the file.
    unloaded_ = outbox_.count();
}

WebPublisher::~WebPublisher()
{
    // Cancelling the timer keeps its callback from running on a destroyed object.
    if (timer_)
        clock_.cancel(timer_);
    flushConfirmed();
}

void WebPublisher::PublishReading(const QString& record)
{
    const qint64 id = outbox_.append(record);
    // A reading joins queue_ directly only while the file holds nothing unloaded and queue_ is
    // below batch, so queue_ stays the file's oldest entries in order. With batch 200 and 200
    // already queued, the reading is counted in unloaded_ and loaded later by oldest().
    if (id == 0 || (unloaded_ == 0 && qint64(queue_.size()) < options_.batch))
        queue_.push_back({id, record}); // id 0: kept in memory only (the file failed)
    else
        ++unloaded_;
    if (failing_) {
        // The server did not answer the last time; this reading waits its turn.
        show(false);
        return;
    }
    if (!inFlight_ && !timer_)
        sendNext();
}

void WebPublisher::resume()
{
    if (waiting() > 0 && !inFlight_ && !timer_)
        sendNext();
}

void WebPublisher::sendNext()
{
    // Cleared first: this call is either the timer's firing or runs with no timer set.
    timer_ = 0;
    if (queue_.empty() && unloaded_ > 0) {
        // Flushing first keeps rows that are already confirmed from being loaded again.
        flushConfirmed();
        for (const WebOutbox::Entry& e : outbox_.oldest(options_.batch))
            queue_.push_back(e);
        unloaded_ = std::max<qint64>(0, unloaded_ - qint64(queue_.size()));
        if (queue_.empty())
            unloaded_ = 0; // the file became unreadable: nothing more to load
    }
    if (queue_.empty()) {
        flushConfirmed();
        return;
    }
    // Switched off meanwhile: the readings wait in the outbox for the next start.
    if (leadingNumber(readSetting(ctx_, keys::Send2WebYN)) == 0) {
        flushConfirmed();
        return;
    }
    if (const int delay = delayForRate(); delay > 0) {
        timer_ = clock_.singleShot(delay, [this] { sendNext(); });
        return;
    }
    recentSends_.push_back(clock_.monotonicMs());
    if (recentSends_.size() > std::size_t(std::max(1, options_.maxPerSecond)))
        recentSends_.pop_front();
    inFlight_ = true;
    client_.send(readSetting(ctx_, keys::WebSite), readSetting(ctx_, keys::WebUserName),
                 readSetting(ctx_, keys::WebPassWord), queue_.front().record,
                 [this](const WebResult& result) { answered(result); });
}

void WebPublisher::answered(const WebResult& result)
{
    inFlight_ = false;
    lastMessage_ = result.message;
    failing_ = !result.ok;
    if (result.ok)
        confirmFront();
    show(result.ok);
    if (!result.ok)
        timer_ = clock_.singleShot(options_.retryDelayMs, [this] { sendNext(); });
    else if (waiting() > 0)
        timer_ = clock_.singleShot(0, [this] { sendNext(); });
    else
        flushConfirmed();
}

int WebPublisher::delayForRate()
{
    // No second holds more than maxPerSecond requests.
    if (recentSends_.size() < std::size_t(std::max(1, options_.maxPerSecond)))
        return 0;
    // With maxPerSecond 500, the oldest of the last 500 sends at 1000 ms and the clock at 1400 ms,
    // the wait is 600 ms.
    const std::int64_t due = recentSends_.front() + 1000;
    return int(std::max<std::int64_t>(0, due - clock_.monotonicMs()));
}

void WebPublisher::confirmFront()
{
    if (queue_.empty())
        return;
    if (queue_.front().id != 0)
        confirmed_.push_back(queue_.front().id);
    queue_.pop_front();
    if (confirmed_.size() >= kRemoveEvery)
        flushConfirmed();
}

void WebPublisher::flushConfirmed()
{
    // Ids stay in confirmed_ when the removal fails and are tried again at the next flush.
    if (!confirmed_.empty() && outbox_.remove(confirmed_))
        confirmed_.clear();
}

void WebPublisher::show(bool ok)
{
    if (showLabel_)
        showLabel_(ok ? web_texts::publishOk() : web_texts::publishFailed(), toolTip());
}

QString WebPublisher::toolTip() const
{
    const qint64 n = waiting();
    if (n == 0)
        return lastMessage_;
    return lastMessage_ + QLatin1Char('\n') + web_texts::outboxWaiting(n);
}
