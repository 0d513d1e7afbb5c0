#include "common/process_lock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

ProcessLock::Outcome ProcessLock::acquire()
{
    if (fd_ >= 0)
        return Outcome::Acquired;
    // Read access is enough for flock, so a lock file made by another user
    // (mode 0644 in the sticky /tmp) can still be locked by everyone.
    const int fd = ::open(QFile::encodeName(path_).constData(),
                          O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error_ = QStringLiteral("%1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK)
            return Outcome::HeldElsewhere;
        error_ = QStringLiteral("%1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(why)));
        return Outcome::Unavailable;
    }
    fd_ = fd;
    return Outcome::Acquired;
}

void ProcessLock::release()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

QString ProcessLock::lockFolder()
{
    return QStringLiteral("/tmp");
}
