#include "shell/single_instance.h"

#include <QLockFile>

SingleInstanceGuard::SingleInstanceGuard(const QString& lockFilePath)
    : lock_(std::make_unique<QLockFile>(lockFilePath))
{
    // Only a live owner counts: a stale lock (its process is gone) is removed
    // by tryLock, however old or young it is.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
    anotherInstanceRuns_ = !acquired_ && lock_->error() == QLockFile::LockFailedError;
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (acquired_)
        lock_->unlock();
}

void SingleInstanceGuard::release()
{
    if (acquired_)
        lock_->unlock();
    acquired_ = false;
}

bool SingleInstanceGuard::reacquire()
{
    if (!acquired_)
        acquired_ = lock_->tryLock(0);
    return acquired_;
}
