/*
 * Derives the lock file of a ProgramFolder from a hash of the folder's path and reports through
 * acquire whether another process holds that lock; ProcessLock does the locking itself.
 */
#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

SingleInstanceGuard::SingleInstanceGuard(const QString& programFolder)
    : lock_(lockFilePathFor(programFolder))
{
}

bool SingleInstanceGuard::acquire()
{
    const ProcessLock::Outcome outcome = lock_.acquire();
    // Any other failed outcome leaves this false, so a lock that could not be made at all is not
    // read as a second instance.
    anotherInstanceRuns_ = outcome == ProcessLock::Outcome::HeldElsewhere;
    return outcome == ProcessLock::Outcome::Acquired;
}

QString SingleInstanceGuard::lockFilePathFor(const QString& programFolder)
{
    QString folder = QFileInfo(programFolder).canonicalFilePath();
    if (folder.isEmpty()) // not made yet: the cleaned absolute path
        folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return ProcessLock::lockFolder() + QStringLiteral("/corvexa-") + QString::fromLatin1(hash) +
           QStringLiteral(".lock");
}
