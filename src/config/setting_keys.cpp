/*
 * Maps each SettingKey to one of the two settings files and passes reads and writes straight to
 * ReadIniValue and WriteIniValue. The key builders turn UTF-16 literals into SettingKey entries,
 * and the per-collector and per-station functions build keys at run time from an ID or a station
 * number. A null default pointer becomes std::nullopt, the "no default" case. An empty QString
 * default is different: it is a real default.
 */
#include "config/setting_keys.h"

#include "config/ini_file.h"

QString settingsFilePath(const AppContext& ctx, SettingsFile file)
{
    // Any value other than AppSettings selects the extra settings file.
    return file == SettingsFile::AppSettings ? ctx.appSettingsFile() : ctx.extraSettingsFile();
}

QString readSetting(const AppContext& ctx, const SettingKey& key)
{
    return ReadIniValue(settingsFilePath(ctx, key.file), key.section, key.key, key.defaultValue);
}

void writeSetting(const AppContext& ctx, const SettingKey& key, const QString& value)
{
    WriteIniValue(settingsFilePath(ctx, key.file), key.section, key.key, value);
}

namespace keys {

namespace detail {

namespace {
SettingKey makeKey(SettingsFile file, const char16_t* section, const char16_t* key,
                   const char16_t* defaultValue)
{
    std::optional<QString> def;
    // A null pointer such as kNoDefault leaves def empty, so a missing key reads as "" and is
    // removed rather than written back.
    if (defaultValue)
        def = QString::fromUtf16(defaultValue);
    return {file, QString::fromUtf16(section), QString::fromUtf16(key), def};
}
} // namespace

SettingKey appKey(const char16_t* section, const char16_t* key, const char16_t* defaultValue)
{
    return makeKey(SettingsFile::AppSettings, section, key, defaultValue);
}

SettingKey extraKey(const char16_t* section, const char16_t* key, const char16_t* defaultValue)
{
    return makeKey(SettingsFile::ExtraSettings, section, key, defaultValue);
}

} // namespace detail

// Returns a reference to one of the inline entries, so it stays valid for the whole run.
const SettingKey& right(int n)
{
    switch (n) {
    case 1:
        return Right1;
    case 2:
        return Right2;
    case 3:
        return Right3;
    case 4:
        return Right4;
    default:
        return Right0;
    }
}

SettingKey webAdminPassword(const QString& installationId)
{
    // QString() is an engaged default, unlike std::nullopt, so a missing password is written back
    // as an empty value instead of being removed.
    return {SettingsFile::AppSettings, QStringLiteral("WebAdmPw"), installationId, QString()};
}

namespace {
// The fixed name is the section and the collector ID text is the key, so each such section holds
// one line per collector.
SettingKey perCollector(const char* section, const QString& collectorId)
{
    return {SettingsFile::ExtraSettings, QString::fromLatin1(section), collectorId, QString()};
}
} // namespace

SettingKey adjust(const QString& collectorId)
{
    return perCollector("adjust", collectorId);
}

SettingKey yingSheVal(const QString& collectorId)
{
    return perCollector("YingShe_Val", collectorId);
}

SettingKey yingSheIsUsed(const QString& collectorId)
{
    return perCollector("YingShe_IsUsed", collectorId);
}

SettingKey yingSheTo(const QString& collectorId)
{
    return perCollector("YingShe_To", collectorId);
}

SettingKey surfaceStation(int station)
{
    // Station 7 gives section "7", key "C". With no default, a missing key reads "" and is removed
    // from the file.
    return {SettingsFile::ExtraSettings, QString::number(station), QStringLiteral("C"),
            std::nullopt};
}

SettingKey surfaceSensor(int station)
{
    return {SettingsFile::ExtraSettings, QString::number(station), QStringLiteral("D"),
            std::nullopt};
}

} // namespace keys
