#include "common/app_context.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString withTrailingSlash(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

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

} // namespace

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
        const QString exe = arguments.isEmpty() ? QString() : arguments.first();
        home = exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
    }
    QDir().mkpath(home);
    return AppContext(home);
}
