#pragma once

#include "common/app_context.h"

#include <QString>

#include <functional>
#include <optional>

// The hours between two automatic copies of the measurement store into
// "dataBAK" (`AutoBakT`; 0 or no number means 12).
int autoBackupHours(const AppContext& app);

// "启用数据自动备份": shows the current interval and, when the operator wants to
// change it, asks for the new one. `askYesNo` is a question with Yes and No;
// `askText` an input box (prompt, title, proposed text) giving nothing when
// cancelled. A cancelled input box changes nothing.
void SetAutoBackupInterval(const AppContext& app, const std::function<bool(const QString&)>& askYesNo,
                           const std::function<std::optional<QString>(
                               const QString&, const QString&, const QString&)>& askText);
