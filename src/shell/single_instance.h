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

    // False when another running process holds the lock.
    bool acquired() const { return acquired_; }

    static QString lockFileName() { return QStringLiteral("corvexa.lock"); }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};
