#pragma once

#include <functional>

#include "acquisition/acquisition_context.h"
#include "acquisition/patrol.h"
#include "acquisition/patrol_interval.h"

#include <QDateTime>

#include <cstdint>

class AdapterCommands;

// The main window's two timers.
//
// TimerForTimeShow, every second: date and time in the status bar, the
// countdown to the next automatic patrol and the patrol itself (UsbLine check,
// adapter check, Patrol(-1), relay script), the automatic copy of the
// measurement store into "dataBAK", and the soft-restart decision.
//
// FlashTimer, every half second: the blinking status box and status lamp, the
// alarm marks, and every fifth tick the internet indicator.
//
// Both run on the Clock: under test a VirtualClock drives them.
class PatrolScheduler final : public TickSwitch {
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kFlashMs = 500;

    PatrolScheduler(const AcquisitionContext& context, PatrolRunner& patrol,
                    AdapterCommands& adapter);
    ~PatrolScheduler() override;
    PatrolScheduler(const PatrolScheduler&) = delete;
    PatrolScheduler& operator=(const PatrolScheduler&) = delete;

    // The main window opened: the start time of the soft-restart period is now,
    // the tick counter 0, and both timers run.
    void start();
    // The main window closes: both timers stop.
    void stop();

    // Long device commands stop the one-second tick and start it again; nested
    // stops are counted, the tick runs again after the last start.
    void stopTick() override;
    void startTick() override;
    bool tickRunning() const { return tickTimer_ != 0; }
    // True while a tick runs (an automatic patrol takes a whole tick).
    bool inTick() const { return inTick_; }

    // One tick of each timer (the timers call these).
    void TimerForTimeShow();
    void FlashTimer();

    // Called at the end of every tick (an automatic patrol included).
    std::function<void()> afterTick;

    // Whole seconds since the last automatic patrol started counting.
    std::int64_t tickCounter() const { return tickCounter_; }
    QDateTime startTime() const { return startTime_; }

private:
    void automaticPatrol();
    // The status bar's clock and countdown while a patrol or a device command
    // holds up the tick; the tick shows them otherwise.
    void showLiveTime();
    // The interval of the caption shown now, parsed again only when the
    // caption changes.
    const PatrolInterval& interval();
    void automaticBackup(const QDateTime& now);
    void softRestartCheck(const QDateTime& now);

    AcquisitionContext ctx_;
    PatrolRunner& patrol_;
    AdapterCommands& adapter_;
    Clock::TimerId tickTimer_ = 0;
    Clock::TimerId flashTimer_ = 0;
    Clock::TimerId liveTimer_ = 0;
    std::int64_t patrolStartedMs_ = -1; // monotonic start of the running patrol
    int tickStops_ = 0;
    bool started_ = false;
    bool inTick_ = false;
    std::int64_t tickCounter_ = 0;
    QDateTime startTime_;
    QString intervalCaption_;
    PatrolInterval interval_;
    QString intervalPanelText_;
    QDateTime restartCheckedMinute_; // the minute the soft-restart settings were last read
    bool backupDone_ = false;
    int flashPhase_ = 0;
    bool statusRed_ = false;
    bool lampRed_ = false;
    std::int64_t flashTicks_ = 0;
};

// Copies the measurement store to "dataBAK/" + yyyymmddhhnn + ".mdb" in the
// ProgramFolder (the folder is created when missing; an existing file is never
// overwritten). True when the copy was made.
bool copyMeasurementStoreToBackup(const AppContext& app, const QDateTime& now);
