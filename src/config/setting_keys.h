#pragma once

#include "common/app_context.h"

#include <QString>

#include <optional>

// The two settings files of the ProgramFolder.
enum class SettingsFile {
    AppSettings,   // "AppSetting.ini": general settings
    ExtraSettings, // "add_setting.ini": per-collector corrections, quick-report data, soft restart
};

// Full path of one of the settings files.
QString settingsFilePath(const AppContext& ctx, SettingsFile file);

// One key of a settings file with the default its reader passes. A default of
// std::nullopt is the "no default" case of ReadIniValue (a missing key reads as
// "" and is not written back).
struct SettingKey {
    SettingsFile file;
    QString section;
    QString key;
    std::optional<QString> defaultValue;
};

// ReadIniValue of the key with its default (written back when missing or empty).
QString readSetting(const AppContext& ctx, const SettingKey& key);
// Writes the value to the key's file at once (AppSettings or ExtraSettings).
void writeSetting(const AppContext& ctx, const SettingKey& key, const QString& value);

// Every section, key and default of both settings files. Where two readers of
// one key pass different defaults, each has its own entry; the first reader of a
// key in a fresh installation decides what is stored. The entries are built
// before main(); do not read them from other static initialisers.
namespace keys {

namespace detail {
// Marks a key whose reader passes no default.
inline constexpr const char16_t* kNoDefault = nullptr;
SettingKey appKey(const char16_t* section, const char16_t* key, const char16_t* defaultValue);
SettingKey extraKey(const char16_t* section, const char16_t* key, const char16_t* defaultValue);
} // namespace detail
using detail::appKey;
using detail::extraKey;
using detail::kNoDefault;

// clang-format off
// ---- AppSettings, section 设置 -------------------------------------------------------------
// ProgramFolder, written at every start and never read back.
inline const SettingKey ProgramFolderPath = appKey(u"设置", u"路径", kNoDefault);
// Patrol interval as shown in the interval list: "手动" or "<n> 分钟" (a number followed by 秒 = seconds).
inline const SettingKey TimeDistMain = appKey(u"设置", u"TimeDist", u"30 分钟");
inline const SettingKey TimeDistDialog = appKey(u"设置", u"TimeDist", u"手动");
// Temperature-difference alarm: "1" on, "0" off; threshold in °C (0-99).
inline const SettingKey AlarmEnabled = appKey(u"设置", u"使用报警", u"0");
inline const SettingKey AlarmThreshold = appKey(u"设置", u"报警温差", u"25");
// Background picture of the map: "1" = drawn; its path (main screen and layout editor / picture dialog).
inline const SettingKey MapUse = appKey(u"设置", u"map_use", u"0");
inline const SettingKey MapFile = appKey(u"设置", u"map_file", u"");
inline const SettingKey MapFilePictureDialog = appKey(u"设置", u"map_file", u"MainPicture.JPG");
// Automatic backup interval in hours (0 is treated as 12 by the maintenance menu).
inline const SettingKey AutoBakT = appKey(u"设置", u"AutoBakT", u"12");
// "1" = the adapter switches the collectors' power off when idle.
inline const SettingKey PowerSave = appKey(u"设置", u"PowerSave", u"0");
// "1" = adapter buzzer muted (adapter commands / system parameter dialog).
inline const SettingKey SpqMuteAdapter = appKey(u"设置", u"Spq_Mute", u"1");
inline const SettingKey SpqMuteDialog = appKey(u"设置", u"Spq_Mute", u"0");
// Pause between two stations of a patrol, in seconds.
inline const SettingKey StationPause = appKey(u"设置", u"站点间查询间歇", u"3");
// Scrambled passwords: right0 = administrator, right1..right4 = the four rights ("0" = none).
inline const SettingKey Right0 = appKey(u"设置", u"right0", u"0");
inline const SettingKey Right1 = appKey(u"设置", u"right1", u"0");
inline const SettingKey Right2 = appKey(u"设置", u"right2", u"0");
inline const SettingKey Right3 = appKey(u"设置", u"right3", u"0");
inline const SettingKey Right4 = appKey(u"设置", u"right4", u"0");
// ---- AppSettings, web publishing ---------------------------------------------------------------
inline const SettingKey Send2WebYN = appKey(u"WebSet", u"Send2WebYN", u"0");
inline const SettingKey WebSite = appKey(u"WebSet", u"WebSite", u"localhost");
inline const SettingKey WebUserName = appKey(u"WebSet", u"UserName", u"");
inline const SettingKey WebPassWord = appKey(u"WebSet", u"PassWord", u"");
// ---- AppSettings, relay control and start-up ---------------------------------------------------
inline const SettingKey RelayControlUsed = appKey(u"JDQ_Ctl", u"used", u"0");
inline const SettingKey DefaultScript = appKey(u"scrFile", u"default", u"");
// Relay controllers sent a command and not yet released, "0222,0301".
inline const SettingKey RelayControllersSent = appKey(u"JDQ_Ctl", u"sent", u"");
// Menu check mark "True"/"False": start with the desktop session.
inline const SettingKey AutorunUsed = appKey(u"autorun", u"used", u"False");
// Help menu: the vendor's support mail address, remote-connection page and the
// remote-assistance program of the ProgramFolder.
inline const SettingKey SupportMail = appKey(u"support", u"mail", u"support@quorvane.com");
inline const SettingKey SupportRemotePage = appKey(u"support", u"remote", u"https://www.quorvane.com/remote");
inline const SettingKey SupportAssistProgram = appKey(u"support", u"assist", u"remote-assist");
// ---- ExtraSettings -----------------------------------------------------------------------------
// Air temperature for the quick report: station ("0" = none) and its sensor 1-8.
inline const SettingKey AirStation = extraKey(u"GAS", u"A", kNoDefault);
inline const SettingKey AirSensor = extraKey(u"GAS", u"B", kNoDefault);
// Soft restart: minutes of running (0 = 720, below 5 = 5); "1" = enabled (scheduler / its dialog).
inline const SettingKey SoftResetTimes = extraKey(u"SoftResetMins", u"times", u"720");
inline const SettingKey SoftResetRestart = extraKey(u"SoftResetMins", u"restart", u"0");
inline const SettingKey SoftResetRestartDialog = extraKey(u"SoftResetMins", u"restart", u"1");
// Project information printed on the quick report.
inline const SettingKey ProjectName = extraKey(u"工程信息", u"工程名称", kNoDefault);
inline const SettingKey TestingOrganisation = extraKey(u"工程信息", u"检测单位", kNoDefault);
inline const SettingKey MeasuringStaff = extraKey(u"工程信息", u"测量人员", kNoDefault);
// clang-format on

// Password of right n (0 = administrator, 1-4 = the rights); n outside 0-4 gives right0.
const SettingKey& right(int n);

// AppSettings, section WebAdmPw: the site administrator password last set for an account.
SettingKey webAdminPassword(const QString& installationId);

// ExtraSettings, per collector (keyed by the hardware ID text, e.g. "0123"):
// eight comma-separated corrections in °C added to the readings;
SettingKey adjust(const QString& collectorId);
// eight comma-separated offsets of the sensor substitution;
SettingKey yingSheVal(const QString& collectorId);
// eight comma-separated flags "0"/"1": substitution active for sensor 1#..8#;
SettingKey yingSheIsUsed(const QString& collectorId);
// eight comma-separated source sensors "1#".."8#".
SettingKey yingSheTo(const QString& collectorId);

// ExtraSettings, section named by the station number: the station and the sensor
// whose value is this station's concrete surface temperature.
SettingKey surfaceStation(int station);
SettingKey surfaceSensor(int station);

} // namespace keys
