/*
 * Simulated clock: monotonic time is nowMs_, and wall time is nowMs_ plus an offset. Timers live
 * in timers_ by id, while their due times sit in queue_, ordered by due time and then by sequence.
 * sleepMs only moves nowMs_. processEvents and advance pull due entries through runOneDue, which
 * drops queue entries whose timer was cancelled and puts repeating timers back after their
 * callback.
 */
#include "common/virtual_clock.h"

VirtualClock::VirtualClock(QDateTime start) : wallOffsetMs_(start.toMSecsSinceEpoch())
{
}

QDateTime VirtualClock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(wallOffsetMs_ + nowMs_);
}

void VirtualClock::setWallTime(const QDateTime& t)
{
    // The offset is set so that now() returns t right away, while monotonicMs() is left unchanged.
    wallOffsetMs_ = t.toMSecsSinceEpoch() - nowMs_;
}

void VirtualClock::sleepMs(int ms)
{
    if (ms > 0)
        nowMs_ += ms;
}

void VirtualClock::processEvents()
{
    // This keeps going until nothing is due at the current time, so a singleShot(0) scheduled by a
    // callback runs in the same call.
    while (runOneDue(nowMs_)) {
    }
}

void VirtualClock::advance(std::int64_t ms)
{
    // A negative step counts as 0.
    const std::int64_t until = nowMs_ + std::max<std::int64_t>(0, ms);
    while (true) {
        if (queue_.empty() || std::get<0>(queue_.begin()->first) > until)
            break;
        const std::int64_t due = std::get<0>(queue_.begin()->first);
        // Time never goes back: an entry due earlier than now, because a callback slept, runs at
        // the current time.
        if (due > nowMs_)
            nowMs_ = due;
        runOneDue(nowMs_);
        // A callback that slept past the end of the step leaves time where it ended; time is not
        // set back to until.
        if (nowMs_ > until)
            break; // a callback waited past the end of the step
    }
    // Example: with now at 0 and a repeating timer of 100, advance(250) runs ticks at 100 and 200,
    // then sets now to 250.
    if (nowMs_ < until)
        nowMs_ = until;
}

Clock::TimerId VirtualClock::singleShot(std::int64_t delayMs, Callback cb)
{
    const TimerId id = ++nextId_;
    timers_[id] = std::make_shared<Timer>(Timer{std::move(cb), 0, false});
    enqueue(id, nowMs_ + std::max<std::int64_t>(0, delayMs));
    return id;
}

Clock::TimerId VirtualClock::repeating(std::int64_t intervalMs, Callback cb)
{
    const TimerId id = ++nextId_;
    // An interval of 0 would mark a single shot, so it is raised to 1 ms; repeating(0) then fires
    // every millisecond.
    const std::int64_t interval = std::max<std::int64_t>(1, intervalMs);
    timers_[id] = std::make_shared<Timer>(Timer{std::move(cb), interval, false});
    enqueue(id, nowMs_ + interval);
    return id;
}

void VirtualClock::cancel(TimerId id)
{
    timers_.erase(id);
    // A cancelled timer's entries are removed from the queue as well, so pendingEvents() does not
    // count them.
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->second == id)
            it = queue_.erase(it);
        else
            ++it;
    }
}

void VirtualClock::enqueue(TimerId id, std::int64_t due)
{
    // seq_ makes every key unique, and events with equal due times run in the order they were
    // scheduled.
    queue_.emplace(Key{due, ++seq_, id}, id);
}

bool VirtualClock::runOneDue(std::int64_t until)
{
    if (queue_.empty())
        return false;
    auto first = queue_.begin();
    if (std::get<0>(first->first) > until)
        return false;
    const std::int64_t due = std::get<0>(first->first);
    const TimerId id = first->second;
    queue_.erase(first);
    auto found = timers_.find(id);
    // A queue entry whose timer is gone is still consumed and reports true, so the caller's loop
    // goes on.
    if (found == timers_.end())
        return true;
    std::shared_ptr<Timer> timer = found->second;
    if (timer->interval == 0) {
        // The timer is erased before the call, so the callback may cancel its own id or schedule
        // new timers without any conflict.
        timers_.erase(found);
        timer->cb();
        return true;
    }
    // Repeating: while the callback runs the timer is out of the queue, so the
    // ticks that pass meanwhile are swallowed, not queued.
    timer->running = true;
    timer->cb();
    timer->running = false;
    // A timer cancelled from inside its own callback is not queued again.
    if (timers_.count(id)) {
        // A tick that ran past its successor is followed by one tick at once.
        enqueue(id, std::max(due + timer->interval, nowMs_));
    }
    return true;
}
