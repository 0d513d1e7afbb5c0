#pragma once

#include "common/app_context.h"

// Opens a document of the ProgramFolder with the desktop's associated program.
// A missing file does nothing; false then, and when the desktop refused.
bool openProgramDocument(const AppContext& ctx, const QString& bareName);
