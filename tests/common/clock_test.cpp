/*
 * Checks the virtual clock used in tests: timers are queued events that run only from
 * processEvents or advance, and sleepMs moves time without running them. Wall time is the start
 * time plus monotonic time, and cancel removes single or repeating timers, even from inside their
 * own callback. The tests fix the run order of timers due at the same time, the collapsing of
 * ticks missed while a repeating callback is still running, and that events posted during
 * processing run in the same pass.
 */
#include "common/virtual_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VirtualClock, SleepPassesTimeWithoutRunningEvents)
{
    VirtualClock clock;
    int fired = 0;
    clock.singleShot(100, [&] { ++fired; });
    // Sleeping past the due time only moves the clock; the due shot waits for processEvents.
    clock.sleepMs(150);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(clock.monotonicMs(), 150);
    clock.processEvents();
    EXPECT_EQ(fired, 1);
    clock.processEvents();
    EXPECT_EQ(fired, 1) << "a single shot runs once";
}

TEST(VirtualClock, AdvanceRunsEventsInDueOrderAtTheirTime)
{
    VirtualClock clock;
    std::vector<std::pair<int, std::int64_t>> seen;
    // The two shots due at 100 run in the order they were scheduled, before the one at 300, and
    // each sees the clock at its own due time rather than at 250.
    clock.singleShot(300, [&] { seen.push_back({3, clock.monotonicMs()}); });
    clock.singleShot(100, [&] { seen.push_back({1, clock.monotonicMs()}); });
    clock.singleShot(100, [&] { seen.push_back({2, clock.monotonicMs()}); });
    clock.advance(250);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<int, std::int64_t>{1, 100}));
    EXPECT_EQ(seen[1], (std::pair<int, std::int64_t>{2, 100}));
    EXPECT_EQ(clock.monotonicMs(), 250);
    clock.advance(50);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].second, 300);
}

TEST(VirtualClock, WallTimeFollowsMonotonicTime)
{
    const QDateTime start(QDate(2024, 2, 28), QTime(23, 59, 59));
    VirtualClock clock(start);
    clock.sleepMs(2000);
    // Two seconds past the day's last second roll over into the leap day, so wall time tracks the
    // start time plus the monotonic milliseconds.
    EXPECT_EQ(clock.now(), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 1)));
    clock.setWallTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)));
    EXPECT_EQ(clock.monotonicMs(), 2000) << "setting the wall clock leaves the monotonic clock";
}

TEST(VirtualClock, RepeatingTimerIsNotReenteredAndSwallowsMissedTicks)
{
    VirtualClock clock;
    std::vector<std::int64_t> ticks;
    int depth = 0, maxDepth = 0;
    clock.repeating(1000, [&] {
        ticks.push_back(clock.monotonicMs());
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // The second tick, at 2000, sleeps 350 × 10 ms = 3500 ms while processing events. The
        // timer coming due inside that loop must not reenter the callback, so depth never exceeds
        // 1.
        if (ticks.size() == 2) {
            // A long tick that waits 3.5 s letting events run, like a patrol.
            for (int i = 0; i < 350; ++i) {
                clock.sleepMs(10);
                clock.processEvents();
            }
        }
        --depth;
    });
    clock.advance(8000);
    EXPECT_EQ(maxDepth, 1);
    // Ticks at 1 s, 2 s (runs until 5.5 s), one at once at 5.5 s, then 6.5 s, 7.5 s.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000, 2000, 5500, 6500, 7500}));
}

TEST(VirtualClock, CancelStopsTimersIncludingFromInsideTheirCallback)
{
    VirtualClock clock;
    int shots = 0, ticks = 0;
    const auto shot = clock.singleShot(10, [&] { ++shots; });
    Clock::TimerId tick = 0;
    // The callback cancels its own timer on the third tick, and no further ticks may follow.
    tick = clock.repeating(100, [&] {
        if (++ticks == 3)
            clock.cancel(tick);
    });
    clock.cancel(shot);
    clock.cancel(987654); // unknown ids are ignored
    clock.advance(1000);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(ticks, 3);
    // Nothing stays queued after both cancellations.
    EXPECT_EQ(clock.pendingEvents(), 0u);
}

TEST(VirtualClock, EventsPostedByEventsRunInTheSameProcessEvents)
{
    VirtualClock clock;
    std::vector<int> order;
    // Event 3 is posted while event 1 runs; it runs after event 2 but within the same
    // processEvents call.
    clock.post([&] {
        order.push_back(1);
        clock.post([&] { order.push_back(3); });
    });
    clock.post([&] { order.push_back(2); });
    clock.processEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

} // namespace
