#pragma once

#include "common/clock.h"

#include <map>
#include <memory>
#include <tuple>

// A clock for tests and simulations whose time moves only when asked.
//
// sleepMs() moves time forward without running events; processEvents() runs
// every event due at the current time, in due order (equal times in the order
// they were scheduled); advance() moves time forward step by step and runs the
// events as they fall due, like an idle program whose event loop is running.
// Callbacks may wait themselves (sleep and process events); a repeating timer
// is not re-entered while its callback runs.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)));

    QDateTime now() const override;
    std::int64_t monotonicMs() const override { return nowMs_; }
    void sleepMs(int ms) override;
    void processEvents() override;
    TimerId singleShot(std::int64_t delayMs, Callback cb) override;
    TimerId repeating(std::int64_t intervalMs, Callback cb) override;
    void cancel(TimerId id) override;

    // Moves time forward by `ms`, running events as they fall due.
    void advance(std::int64_t ms);
    // Moves the wall clock (not the monotonic clock), as a user setting the PC clock would.
    void setWallTime(const QDateTime& t);
    // Number of events waiting (due or not).
    std::size_t pendingEvents() const { return queue_.size(); }

private:
    struct Timer {
        Callback cb;
        std::int64_t interval = 0; // 0 = single shot
        bool running = false;
    };
    using Key = std::tuple<std::int64_t, std::uint64_t, TimerId>; // due, sequence, id

    bool runOneDue(std::int64_t until);
    void enqueue(TimerId id, std::int64_t due);

    std::int64_t nowMs_ = 0;
    qint64 wallOffsetMs_ = 0; // wall time at monotonic 0, in ms since epoch
    std::map<Key, TimerId> queue_;
    std::map<TimerId, std::shared_ptr<Timer>> timers_;
    TimerId nextId_ = 0;
    std::uint64_t seq_ = 0;
};
