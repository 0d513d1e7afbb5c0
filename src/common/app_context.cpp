/*
 * Resolves the folder that holds all of the program's files. The order is the `--home` option,
 * then CORVEXA_HOME, then the executable's folder, or the user's data folder when the executable
 * sits in the package's installed bin folder. The chosen folder is created if missing. It is
 * stored as an absolute path with forward slashes and a trailing '/', so file names can simply be
 * appended.
 */
#include "common/app_context.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// "C:\data" becomes "C:/data/", so that appending a bare name always gives a valid path.
QString withTrailingSlash(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The scan starts after argv[0], and a later option overrides an earlier one. A trailing "--home"
// with no value is ignored. "--home=" yields an empty text, which falls back to the environment
// variable.
QString homeOption(const QStringList& arguments)
{
    QString home;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--home") && i + 1 < arguments.size())
            home = arguments[++i];
        else if (a.startsWith(QLatin1String("--home=")))
            home = a.mid(7);
    }
    return home;
}

// The executable's folder. A program started through PATH has a bare argv[0]:
// its real place is then asked of the running application.
QString executableFolder(const QStringList& arguments)
{
    // An argv[0] containing '/' is a path, and a relative one is resolved against the current
    // folder.
    const QString exe = arguments.isEmpty() ? QString() : arguments.first();
    if (exe.contains(QLatin1Char('/')))
        return QFileInfo(exe).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

} // namespace

QString AppContext::installedBinFolder()
{
#ifdef CORVEXA_INSTALL_BINDIR
    return QStringLiteral(CORVEXA_INSTALL_BINDIR);
#else
    return QString();
#endif
}

QString AppContext::installedDataFolder()
{
#ifdef CORVEXA_INSTALL_DATADIR
    return QStringLiteral(CORVEXA_INSTALL_DATADIR);
#else
    return QString();
#endif
}

bool AppContext::isInstalledFolder(const QString& folder)
{
    const QString installed = installedBinFolder();
    // A build with no install folder, or an empty folder, never counts as installed.
    if (installed.isEmpty() || folder.isEmpty())
        return false;
    // Canonical paths resolve symbolic links. A folder that does not exist gives an empty path and
    // so never matches.
    const QString a = QFileInfo(folder).canonicalFilePath();
    const QString b = QFileInfo(installed).canonicalFilePath();
    return !a.isEmpty() && a == b;
}

QString AppContext::installedProgramFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/corvexa");
}

// A relative folder is resolved against the current working folder.
AppContext::AppContext(QString programFolder)
    : folder_(withTrailingSlash(QDir(programFolder).absolutePath()))
{
}

AppContext AppContext::fromCommandLine(const QStringList& arguments)
{
    QString home = homeOption(arguments);
    if (home.isEmpty())
        home = qEnvironmentVariable("CORVEXA_HOME");
    if (home.isEmpty()) {
        // An installed program's folder belongs to the system: its files go to
        // the user's data folder instead.
        const QString exeFolder = executableFolder(arguments);
        home = isInstalledFolder(exeFolder) ? installedProgramFolder() : exeFolder;
    }
    // Creates the folder and any missing parent folders before the context is handed out.
    QDir().mkpath(home);
    return AppContext(home);
}
