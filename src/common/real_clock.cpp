/*
 * Implements Clock on the real system: wall time comes from the system clock, monotonic time from
 * a QElapsedTimer started when the clock is built, and waits and timers go through the Qt event
 * loop whenever an application object exists. Timers are QTimers, each kept in an Entry owned by
 * timers_ under an id that increases with every timer. Their callbacks run only while some code
 * processes events. realClock() hands out one shared instance, built on first use.
 */
#include "common/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>

namespace {

class RealClock final : public Clock {
public:
    RealClock() { elapsed_.start(); }

    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::int64_t monotonicMs() const override { return elapsed_.elapsed(); }
    void sleepMs(int ms) override
    {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
    void processEvents() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Sleeps in the event loop's own wait, woken by the next event or by a
    // timer at the end of the wait: no polling, and events run as they come.
    void waitMs(int ms) override
    {
        // With no application object there is no event loop to wait in, so the wait is a plain
        // sleep.
        if (!QCoreApplication::instance()) {
            sleepMs(ms);
            return;
        }
        const std::int64_t deadline = elapsed_.elapsed() + ms;
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        // The time left is computed again after every batch of events. For example, with a 100 ms
        // wait and an event at 30 ms, the loop goes round with 70 ms left and the wake timer still
        // running.
        for (std::int64_t left; (left = deadline - elapsed_.elapsed()) > 0;) {
            // The timer is restarted only once it has fired, so an early event does not push the
            // wake-up later.
            if (!wake.isActive())
                wake.start(static_cast<int>(left));
            QCoreApplication::processEvents(QEventLoop::AllEvents |
                                            QEventLoop::WaitForMoreEvents);
        }
    }

    TimerId singleShot(std::int64_t delayMs, Callback cb) override
    {
        return start(delayMs, std::move(cb), true);
    }
    TimerId repeating(std::int64_t intervalMs, Callback cb) override
    {
        return start(intervalMs, std::move(cb), false);
    }
    void cancel(TimerId id) override
    {
        auto it = timers_.find(id);
        if (it == timers_.end())
            return;
        it->second->timer.stop();
        // The entry may be running right now; delete it from the event loop.
        it->second.release()->deleteLater();
        timers_.erase(it);
    }

private:
    // Entry is a QObject so that it can be the context of the timeout connection, which then ends
    // when the entry is deleted, and so that deleteLater works on it.
    struct Entry : QObject {
        QTimer timer;
        Callback cb;
        bool running = false;
    };

    TimerId start(std::int64_t ms, Callback cb, bool once)
    {
        // Ids start at 1 and are never reused, so cancelling an old id cannot hit a newer timer.
        const TimerId id = ++next_;
        auto entry = std::make_unique<Entry>();
        entry->cb = std::move(cb);
        entry->timer.setSingleShot(once);
        // A negative delay is clamped to 0, which means the timer fires on the next pass of the
        // event loop.
        entry->timer.setInterval(static_cast<int>(std::max<std::int64_t>(0, ms)));
        Entry* raw = entry.get();
        QObject::connect(&raw->timer, &QTimer::timeout, raw, [this, raw, id, once] {
            // A callback that waits in the event loop can let its own timer fire again; this flag
            // drops that nested tick.
            if (raw->running)
                return; // a tick still in progress swallows this one
            raw->running = true;
            // The callback is copied before a single-shot entry leaves timers_, so the call does
            // not go through the entry that the map no longer owns.
            Callback cb = raw->cb;
            // The single-shot entry is removed before the call, so a cancel(id) made from inside
            // the callback finds nothing to do.
            if (once) {
                auto it = timers_.find(id);
                if (it != timers_.end()) {
                    it->second.release()->deleteLater();
                    timers_.erase(it);
                }
            }
            cb();
            raw->running = false;
        });
        raw->timer.start();
        timers_.emplace(id, std::move(entry));
        return id;
    }

    QElapsedTimer elapsed_;
    std::map<TimerId, std::unique_ptr<Entry>> timers_;
    TimerId next_ = 0;
};

} // namespace

Clock& realClock()
{
    static RealClock clock;
    return clock;
}
