/*
 * Turns start-with-the-session on and off by writing or removing two files, and records the
 * outcome in the AutorunUsed setting. enable writes the executable shell script first and the
 * desktop entry second. Each file goes through QSaveFile, which replaces the target only on a
 * successful commit. The entry's Exec line runs the script, escaped for the desktop-entry format.
 * The script enters the working folder and execs the program with single-quoted arguments. toggle
 * reads the flag, calls enable or disable, and writes the inverted flag only when no error text
 * came back.
 */
#include "shell/autostart.h"

#include "config/setting_keys.h"
#include "shell/services_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString writeWholeFile(const QString& path, const QByteArray& bytes, bool executable)
{
    // Creates the folder of the target first; mkpath also returns true when the folder already
    // exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return services_texts::autostartFailed(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return services_texts::autostartFailed(path);
    // The execute bits are added to the file's existing permissions after the commit.
    if (executable) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                        QFileDevice::ExeGroup | QFileDevice::ExeOther);
    }
    return QString();
}

} // namespace

QString desktopExecArgument(const QString& argument)
{
    // Reserved characters make a quoted argument; inside the quotes the
    // characters " ` $ and the backslash take a backslash. Every % is doubled (field codes), and the file's own
    // escaping then doubles each backslash once more.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = argument;
    // Percent signs are doubled before quoting, so "50%" becomes "50%%" in both the quoted and the
    // bare form.
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // An empty argument is quoted as "" so that it still counts as one argument.
    const bool quote = arg.isEmpty() || std::any_of(arg.begin(), arg.end(), [](QChar c) {
                           return reserved.contains(c);
                       });
    if (quote) {
        QString escaped;
        for (QChar c : arg) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                escaped += QLatin1Char('\\');
            escaped += c;
        }
        arg = QLatin1Char('"') + escaped + QLatin1Char('"');
    }
    // This doubling runs after quoting. For example, a\b is quoted as "a\\b" with two backslashes,
    // and this step turns them into four.
    arg.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return arg;
}

QString shellQuoted(const QString& argument)
{
    QString quoted = argument;
    // Each ' becomes '\'' (close the quote, an escaped quote, reopen), e.g. it's -> 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

AutoStart::AutoStart(const AppContext& ctx, ProgramCommand command, QString configFolder)
    : ctx_(ctx), command_(std::move(command)), configFolder_(std::move(configFolder))
{
    // An empty folder is resolved once here; entryPath then appends "/autostart/" and the entry
    // name.
    if (configFolder_.isEmpty())
        configFolder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString AutoStart::entryPath() const
{
    return configFolder_ + QStringLiteral("/autostart/") + entryName();
}

QString AutoStart::scriptPath() const
{
    return ctx_.filePath(scriptName());
}

bool AutoStart::enabled() const
{
    // The match ignores case, so "true" or "TRUE" counts as on; anything else, including an empty
    // value, is off.
    return readSetting(ctx_, keys::AutorunUsed).compare(QLatin1String("True"),
                                                        Qt::CaseInsensitive) == 0;
}

QString AutoStart::scriptText() const
{
    QString text = QStringLiteral("#!/bin/sh\n");
    text += QStringLiteral("# Started by the desktop session: the program without its login.\n");
    // "|| exit 1" ends the script when the folder cannot be entered, so the program is never
    // started from another folder; exec then replaces the shell with the program.
    text += QStringLiteral("cd ") + shellQuoted(command_.workingFolder) + QStringLiteral(" || exit 1\n");
    text += QStringLiteral("exec ") + shellQuoted(command_.program);
    for (const QString& arg : command_.arguments)
        text += QLatin1Char(' ') + shellQuoted(arg);
    return text + QLatin1Char('\n');
}

QString AutoStart::entryText() const
{
    QString path = command_.workingFolder;
    // Only the Path value gets backslash doubling here; the Exec value is escaped by
    // desktopExecArgument.
    path.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Pellumo\n"
                          "Comment=") +
           services_texts::autostartComment() +
           QStringLiteral("\nExec=") + desktopExecArgument(scriptPath()) +
           QStringLiteral("\nPath=") + path +
           QStringLiteral("\nTerminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n");
}

QString AutoStart::enable()
{
    // The script is written first, and the entry is written only when that succeeds.
    QString error = writeWholeFile(scriptPath(), scriptText().toUtf8(), true);
    if (error.isEmpty())
        error = writeWholeFile(entryPath(), entryText().toUtf8(), false);
    return error;
}

QString AutoStart::disable()
{
    QFile entry(entryPath());
    // A missing entry counts as success; the script is left in place.
    if (entry.exists() && !entry.remove())
        return services_texts::autostartFailed(entryPath());
    return QString();
}

QString AutoStart::toggle()
{
    const bool turnOn = !enabled();
    const QString error = turnOn ? enable() : disable();
    if (error.isEmpty())
        writeSetting(ctx_, keys::AutorunUsed,
                     turnOn ? QStringLiteral("True") : QStringLiteral("False"));
    return error;
}
