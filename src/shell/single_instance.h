#pragma once

#include "common/process_lock.h"

#include <QString>

// Keeps a second copy of the program from running on the same ProgramFolder
// (its settings, stores and device link). The lock lives in the lock folder,
// not in the ProgramFolder, so a folder that cannot be written (read-only
// mount, wrong owner, full disk) still refuses a second instance; its name
// comes from the folder's canonical path, so every way of naming the same
// folder (a symbolic link, "dir/../dir") meets the same lock.
//
// The lock is held from acquire() until release() or the end of the process;
// the soft restart releases it before it starts the new process.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& programFolder);

    // Takes the lock; false when it is not held afterwards.
    bool acquire();
    void release() { lock_.release(); }
    bool isHeld() const { return lock_.isHeld(); }
    // True only when another running process holds the lock. A lock that
    // cannot be made at all says nothing about other instances.
    bool anotherInstanceRuns() const { return anotherInstanceRuns_; }
    QString errorText() const { return lock_.errorText(); }

    // Takes a released lock again (a soft restart whose new instance could
    // not be started); true when this process holds it afterwards.
    bool reacquire() { return isHeld() || acquire(); }

    // The lock file of a ProgramFolder: "<lock folder>/corvexa-<hash>.lock".
    static QString lockFilePathFor(const QString& programFolder);

private:
    ProcessLock lock_;
    bool anotherInstanceRuns_ = false;
};
