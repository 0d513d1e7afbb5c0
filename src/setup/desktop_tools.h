#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The operating-system tools the system parameter dialog opens: the desktop's
// date and time settings and a view of the devices. Each is the first known
// program found on the search path; none found means the tool is not
// available on this system (the dialog says so).
enum class DesktopTool { DateTime, Devices };

struct ToolCommand {
    QString program; // full path
    QStringList arguments;
};

// `searchPath`: the folders to look in, in order (normally from PATH).
std::optional<ToolCommand> findDesktopTool(DesktopTool tool, const QStringList& searchPath);
QStringList systemSearchPath();

// Starts the tool detached; the message for the user, empty when it started.
QString openDesktopTool(DesktopTool tool, const QStringList& searchPath = systemSearchPath());
