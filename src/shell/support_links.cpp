/*
 * Turns settings into the targets of the help menu's support entries, and picks a system
 * information tool through a lookup that the caller supplies.
 */
#include "shell/support_links.h"

#include "config/setting_keys.h"

#include <QFileInfo>

QUrl supportMailUrl(const AppContext& ctx)
{
    const QString address = readSetting(ctx, keys::SupportMail).trimmed();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address becomes the URL's path; an empty setting gives a bare "mailto:" with no
    // recipient.
    url.setPath(address);
    return url;
}

QUrl remoteLinkUrl(const AppContext& ctx)
{
    return QUrl(readSetting(ctx, keys::SupportRemotePage).trimmed());
}

std::optional<QString> remoteAssistProgram(const AppContext& ctx)
{
    const QString name = readSetting(ctx, keys::SupportAssistProgram).trimmed();
    // A name with a slash, or one starting with a dot, is refused, so only a file directly inside
    // the ProgramFolder can be run.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return std::nullopt; // only a program of the ProgramFolder itself
    const QFileInfo file(ctx.filePath(name));
    // The file must exist, be a regular file and be marked executable.
    if (!file.isFile() || !file.isExecutable())
        return std::nullopt;
    return file.absoluteFilePath();
}

QStringList systemInfoToolNames()
{
    return {QStringLiteral("kinfocenter"), QStringLiteral("hardinfo2"),
            QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor"),
            QStringLiteral("xfce4-taskmanager")};
}

std::optional<QString> systemInfoTool(const std::function<QString(const QString&)>& find)
{
    for (const QString& name : systemInfoToolNames()) {
        // The first tool whose lookup returns a non-empty path wins, in the order of
        // systemInfoToolNames.
        const QString path = find(name);
        if (!path.isEmpty())
            return path;
    }
    return std::nullopt;
}
