#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Keeps a second copy of the program from running on the same ProgramFolder
// (its settings, stores and device link). The lock is a file held for the whole
// run; a lock left behind by a process that no longer exists is taken over.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& lockFilePath);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True while this process holds the lock.
    bool acquired() const { return acquired_; }
    // True only when another running process holds the lock. A lock that
    // cannot be made at all (a folder without write access, say) says nothing
    // about other instances: the program then starts unguarded.
    bool anotherInstanceRuns() const { return anotherInstanceRuns_; }

    // Hands the lock over: it is given up now, so that a new instance (a soft
    // restart) can take it while this process is still ending.
    void release();
    // Takes a released lock again (the new instance could not be started);
    // true when this process holds it afterwards.
    bool reacquire();

    static QString lockFileName() { return QStringLiteral("corvexa.lock"); }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
    bool anotherInstanceRuns_ = false;
};
