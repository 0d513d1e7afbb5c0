#pragma once

#include "common/app_context.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The help menu's support entries and the about window's system information.

// (&M)技术支持: a new mail to the support address of the settings file.
QUrl supportMailUrl(const AppContext& ctx);
// (&L)远程连线: the remote-connection page of the settings file.
QUrl remoteLinkUrl(const AppContext& ctx);
// (&S)远程协助操作: the remote-assistance program of the ProgramFolder when it
// is there and can run; nothing otherwise.
std::optional<QString> remoteAssistProgram(const AppContext& ctx);

// The desktop's system information tool: the first of the known tools that is
// installed, found through `find` (a program name to its path, empty when
// missing); nothing when none is.
std::optional<QString> systemInfoTool(
    const std::function<QString(const QString&)>& find);
// The known tools, best first.
QStringList systemInfoToolNames();
