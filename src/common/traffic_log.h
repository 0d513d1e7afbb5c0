#pragma once

#include "common/app_context.h"

#include <QStringList>

// Appends one line to the TrafficLog, ProgramFolder + "log/HID_.log": the items
// joined by the full-width comma "，", then CR LF. The folder "log" is created
// when missing. Every failure is ignored: the log never stops the caller.
void WriteTrafficLog(const AppContext& context, const QStringList& items);
