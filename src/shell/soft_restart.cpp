/*
 * Reads and writes the soft-reset settings and runs the self-restart. SoftRestart is given every
 * side effect as a step function, so ResetSoft only fixes their order: notice, stop devices,
 * release the lock, start the new process, then end, or undo those steps in reverse and log the
 * failure. startDetachedProgram is a step that can start the new process and report why it failed.
 */
#include "shell/soft_restart.h"

#include "common/text_number.h"
#include "common/traffic_log.h"
#include "config/setting_keys.h"
#include "shell/services_texts.h"

#include <QFileInfo>
#include <QProcess>

SoftResetSettings readSoftResetSettings(const AppContext& ctx)
{
    SoftResetSettings s;
    s.minutes = readSetting(ctx, keys::SoftResetTimes);
    s.enabled = leadingNumber(readSetting(ctx, keys::SoftResetRestartDialog)) != 0.0;
    return s;
}

void saveSoftResetSettings(const AppContext& ctx, const QString& minutesText, bool enabled)
{
    // Example: "30 分钟" is saved as "30" and "abc" as "0"; with 'g' and 15 digits a whole number
    // has no decimal point.
    writeSetting(ctx, keys::SoftResetTimes, QString::number(leadingNumber(minutesText), 'g', 15));
    writeSetting(ctx, keys::SoftResetRestart,
                 enabled ? QStringLiteral("1") : QStringLiteral("0"));
}

SoftRestart::SoftRestart(Clock& clock, const AppContext& ctx, ProgramCommand command, Steps steps)
    : clock_(clock), ctx_(ctx), command_(std::move(command)), steps_(std::move(steps))
{
}

bool SoftRestart::ResetSoft()
{
    // The scheduler asks every second once the time is up; one restart at a time.
    if (running_)
        return false;
    // The flag is cleared only on failure: after a successful start this instance is ending, and
    // any later call returns false.
    running_ = true;
    // Only the notice is optional; every other step is called without a check and must be set.
    if (steps_.showNotice)
        steps_.showNotice();
    steps_.stopDevices();
    // The lock is released before the start, because the new instance takes it as it starts and
    // would otherwise find it held.
    steps_.releaseLock();
    QString error;
    if (steps_.startProcess(command_, &error)) {
        steps_.endProgram();
        return true;
    }
    // Undo in reverse order: the lock is taken back before the devices run again.
    steps_.retakeLock();
    steps_.resumeDevices();
    // One log record: "▼" with the time, the failure message, the program that was meant to start
    // and the reason startProcess gave.
    WriteTrafficLog(ctx_, {QStringLiteral("▼") +
                               clock_.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           services_texts::restartFailed(), command_.program, error});
    running_ = false;
    return false;
}

bool startDetachedProgram(const ProgramCommand& command, QString* error)
{
    // Checked first, so a missing file gets a plain reason instead of QProcess's generic error.
    if (!QFileInfo(command.program).isExecutable()) {
        if (error)
            *error = QStringLiteral("program not found: ") + command.program;
        return false;
    }
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(command.workingFolder);
    // The new instance must not inherit this one's output: it outlives it.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (error)
            *error = process.errorString();
        return false;
    }
    return true;
}
