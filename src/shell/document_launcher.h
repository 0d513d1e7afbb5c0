#pragma once

#include "common/app_context.h"

#include <QString>

// Opens a document of the ProgramFolder with the desktop's associated program.
// A document the ProgramFolder lacks is taken from beside the executable, where
// the program's own documents are installed (a ProgramFolder named with
// --home or CORVEXA_HOME holds only the site's files). A missing file does
// nothing; false then, and when the desktop refused.
bool openProgramDocument(const AppContext& ctx, const QString& bareName);

// The file openProgramDocument opens: ProgramFolder + name, else
// `programDirectory` + "/" + name; empty when neither exists.
QString findProgramDocument(const AppContext& ctx, const QString& bareName,
                            const QString& programDirectory);
