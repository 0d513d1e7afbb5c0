/*
 * Wraps the generic INI read and write calls with the AppSettings file path taken from the
 * context.
 */
#include "config/app_settings.h"

#include "config/ini_file.h"

QString GetAppSetting(const AppContext& ctx, const QString& section, const QString& key,
                      const QString& defaultValue)
{
    return ReadIniValue(ctx.appSettingsFile(), section, key, defaultValue);
}

void SaveAppSetting(const AppContext& ctx, const QString& section, const QString& key,
                    const QString& value)
{
    WriteIniValue(ctx.appSettingsFile(), section, key, value);
}
