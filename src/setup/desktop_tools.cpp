/*
 * Finds and starts a desktop program for the date-and-time settings or for a view of the devices.
 * candidates() lists each tool's program names and arguments, best first. findDesktopTool() checks
 * every candidate against every folder of the search path and returns the first executable file it
 * meets. openDesktopTool() turns a tool that is not found, or one that fails to start, into the
 * user's message.
 */
#include "setup/desktop_tools.h"

#include "setup/setup_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// A program name with the arguments that open the right page of that program; an empty list starts
// it plainly.
struct Candidate {
    const char* program;
    QStringList arguments;
};

std::vector<Candidate> candidates(DesktopTool tool)
{
    if (tool == DesktopTool::DateTime) {
        return {
            {"gnome-control-center", {QStringLiteral("datetime")}},
            {"kcmshell6", {QStringLiteral("kcm_clock")}},
            {"kcmshell5", {QStringLiteral("clock")}},
            {"cinnamon-settings", {QStringLiteral("calendar")}},
            {"mate-time-admin", {}},
            {"time-admin", {}},
        };
    }
    // Every tool other than DateTime gets this device list.
    return {
        {"hardinfo2", {}},
        {"hardinfo", {}},
        {"kinfocenter", {}},
        {"lshw-gtk", {}},
        {"gnome-control-center", {QStringLiteral("info-overview")}},
    };
}

} // namespace

QStringList systemSearchPath()
{
    // SkipEmptyParts drops the empty entries of "a::b" or of a trailing ':', so no empty folder
    // name reaches QDir.
    return qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

std::optional<ToolCommand> findDesktopTool(DesktopTool tool, const QStringList& searchPath)
{
    // Candidates form the outer loop, so candidate order outranks folder order: an earlier program
    // in the last folder wins over a later program in the first folder.
    for (const Candidate& c : candidates(tool)) {
        for (const QString& folder : searchPath) {
            const QFileInfo file(QDir(folder).filePath(QString::fromLatin1(c.program)));
            // A folder or a file without execute permission under the candidate's name is passed
            // over, and the search goes on.
            if (file.isFile() && file.isExecutable())
                return ToolCommand{file.absoluteFilePath(), c.arguments};
        }
    }
    return std::nullopt;
}

QString openDesktopTool(DesktopTool tool, const QStringList& searchPath)
{
    const std::optional<ToolCommand> command = findDesktopTool(tool, searchPath);
    if (!command) {
        return tool == DesktopTool::DateTime ? setup_texts::dateTimeToolMissing()
                                             : setup_texts::deviceToolMissing();
    }
    // startDetached does not wait for the program; it only reports whether it could be started,
    // and the message names the full path that was tried.
    if (!QProcess::startDetached(command->program, command->arguments))
        return setup_texts::toolStartFailed(command->program);
    return QString();
}
