#pragma once

#include <QDateTime>

#include <cstdint>
#include <functional>

// The one source of time and waiting for the whole program.
//
// Production runs on RealClock (the wall clock, QTimer and the Qt event loop);
// tests run on VirtualClock, which advances instantly. Every wait of the device
// exchanges, every timer of the main window and every timed reply of the device
// simulator goes through this interface, so a patrol of many stations runs in
// milliseconds under test and its timing can be asserted exactly.
//
// Events (timer callbacks, device events queued by a transport backend) run only
// inside processEvents(), mirroring a window-message loop: a plain sleepMs() lets
// time pass without running anything.
class Clock {
public:
    using TimerId = std::uint64_t;
    using Callback = std::function<void()>;

    virtual ~Clock() = default;

    // Local date and time.
    virtual QDateTime now() const = 0;
    // Milliseconds of a monotonic clock; only differences are meaningful.
    virtual std::int64_t monotonicMs() const = 0;

    // Lets time pass without running any event.
    virtual void sleepMs(int ms) = 0;
    // Runs every event that is due now (device events, timer callbacks).
    virtual void processEvents() = 0;
    // Lets `ms` pass while events run as they fall due (the waits of the
    // device exchanges). This default takes 10 ms steps and runs the due
    // events after each; the real clock sleeps until the next event instead.
    virtual void waitMs(int ms)
    {
        for (int waited = 0; waited < ms; waited += 10) {
            sleepMs(10);
            processEvents();
        }
    }

    // Runs `cb` once, from processEvents(), when `delayMs` have passed.
    virtual TimerId singleShot(std::int64_t delayMs, Callback cb) = 0;
    // Runs `cb` every `intervalMs` until cancelled. A repeating timer is never
    // re-entered: a tick that is still running (for example because it waits
    // inside a patrol) swallows the ticks that fall due meanwhile, as window
    // timers do.
    virtual TimerId repeating(std::int64_t intervalMs, Callback cb) = 0;
    // Cancels a pending single shot or a repeating timer; unknown ids are ignored.
    virtual void cancel(TimerId id) = 0;
    // Queues `cb` to run at the next processEvents() (a posted event).
    TimerId post(Callback cb) { return singleShot(0, std::move(cb)); }
};

// Clock of the running program: wall time, QElapsedTimer, QTimer and
// QCoreApplication::processEvents().
Clock& realClock();
