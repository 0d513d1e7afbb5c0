#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "shell/program_command.h"

#include <QString>

#include <functional>

// The settings of Frm_SoftResetSetting as it opens: the minutes text and the
// enabled box.
struct SoftResetSettings {
    QString minutes;
    bool enabled = true;
};
SoftResetSettings readSoftResetSettings(const AppContext& ctx);
// "确定": the leading number of the minutes text ("0" when there is none) and
// the box, written at once.
void saveSoftResetSettings(const AppContext& ctx, const QString& minutesText, bool enabled);

// ResetSoft: the program starts a fresh copy of itself and ends.
//
// The steps: the notice "系统正在安全重启......"; the timers stop and the USB line
// is released, so the new instance can open it; the single-instance lock is
// handed over (released here, taken by the new instance at its start); the new
// instance is started; this one ends. When the new instance cannot be started,
// this one takes its lock back, opens the line again, resumes its timers (the
// running time counts from now) and logs why in the TrafficLog.
class SoftRestart {
public:
    struct Steps {
        std::function<void()> showNotice;
        std::function<void()> stopDevices;
        std::function<void()> releaseLock;
        std::function<void()> retakeLock;
        // Starts the command detached; false with the reason when it could not.
        std::function<bool(const ProgramCommand&, QString* error)> startProcess;
        std::function<void()> resumeDevices;
        std::function<void()> endProgram;
    };

    SoftRestart(Clock& clock, const AppContext& ctx, ProgramCommand command, Steps steps);

    // True when the new instance was started and this one is ending.
    bool ResetSoft();

    const ProgramCommand& command() const { return command_; }

private:
    Clock& clock_;
    const AppContext& ctx_;
    ProgramCommand command_;
    Steps steps_;
    bool running_ = false;
};

// Starts a program detached from this one, in its working folder.
bool startDetachedProgram(const ProgramCommand& command, QString* error);
