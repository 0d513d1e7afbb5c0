#pragma once

#include <QString>

// Opens a written workbook or text file with the desktop's associated program.
// False when no program took it.
bool openWithDesktop(const QString& path);
