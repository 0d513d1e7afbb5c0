#pragma once

#include <QString>

// An exclusive lock between processes on one lock file (flock). The kernel
// drops the lock when its process ends, however it ends, so a lock is never
// left behind by a crash. The lock file itself is created when missing and
// stays; only the lock on it matters.
//
// Two ProcessLock objects on the same file exclude each other even within one
// process. The descriptor is not inherited by started programs, so a program
// started after release() can take the lock.
class ProcessLock {
public:
    enum class Outcome { Acquired, HeldElsewhere, Unavailable };

    explicit ProcessLock(QString path) : path_(std::move(path)) {}
    ~ProcessLock() { release(); }
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    // Takes the lock without waiting. Unavailable: the lock file cannot be
    // made or opened (errorText() says why).
    Outcome acquire();
    void release();
    bool isHeld() const { return fd_ >= 0; }

    const QString& path() const { return path_; }
    QString errorText() const { return error_; }

    // The folder of the program's lock files: "/tmp", the one place every
    // process of every user and session can always write (a per-session
    // runtime folder would let two sessions each take "their" lock).
    static QString lockFolder();

private:
    QString path_;
    QString error_;
    int fd_ = -1;
};
