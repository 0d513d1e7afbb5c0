#pragma once

#include "common/app_context.h"

#include <QString>

// The general settings file AppSettings ("AppSetting.ini" in the ProgramFolder).
// Numeric defaults are passed as their decimal text ("25"), Boolean ones as
// "True"/"False"; check boxes are stored as "0"/"1".

// ReadIniValue on AppSettings: a missing or empty key is written back with
// `defaultValue`, which is returned.
QString GetAppSetting(const AppContext& ctx, const QString& section, const QString& key,
                      const QString& defaultValue);

// Writes `value` to AppSettings at once (creating the file, section or key as
// needed). A file that cannot be written is left as it is.
void SaveAppSetting(const AppContext& ctx, const QString& section, const QString& key,
                    const QString& value);
