#pragma once

#include "common/app_context.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class UsbLink;

// The settings of the system parameter dialog.
struct SystemParameters {
    QString interval = QStringLiteral("手动"); // TimeDist, as the list shows it
    bool powerSave = false;                    // PowerSave
    bool buzzerMute = false;                   // Spq_Mute
    QString pause = QStringLiteral("3");       // 站点间查询间歇, as typed

    // The values of "恢复到默认值".
    static SystemParameters defaults() { return {}; }
    // The pause as it is stored: the number of the text (0 when it is none).
    QString pauseNumber() const;
};

// The entries of the interval list, "手动" first.
QStringList intervalEntries();

SystemParameters readSystemParameters(const AppContext& ctx);
// PowerSave, Spq_Mute and 站点间查询间歇 (used by "应 用" and "退  出").
void saveOtherSettings(const AppContext& ctx, const SystemParameters& p);
// "退  出": the trimmed interval text as TimeDist, then the other settings; the
// stored interval text is returned (the main screen shows it).
QString saveOnExit(const AppContext& ctx, const SystemParameters& p);
// The TrafficLog lines of "退  出".
std::vector<QStringList> systemChangeLog(const QString& time, const SystemParameters& p);

// "应 用" towards the adapter: its clock to the PC's time, then the
// power-management frame (0 when power saving is on, else 1), a wait of three
// seconds with events running, then the buzzer frame (0 when muted, else 1).
// `status` receives the text for the main screen's status box.
void sendAdapterSettings(UsbLink& link, const SystemParameters& p,
                         const std::function<void(const QString&)>& status);

// The temperature-difference alarm.
struct AlarmSettings {
    QString threshold = QStringLiteral("25"); // 报警温差, as stored
    bool enabled = false;                     // 使用报警
};
AlarmSettings readAlarmSettings(const AppContext& ctx);

enum class AlarmOutcome {
    Unchanged,  // neither value changed: the dialog closes, nothing is written
    OutOfRange, // the text is not a whole number of 0..99: nothing is written
    Saved,      // both keys written: "您的设定值将在下次采集数据时起用"
};
// "确定": threshold = the number of the list text rounded to a whole number.
AlarmOutcome saveAlarmSettings(const AppContext& ctx, const AlarmSettings& loaded,
                               const QString& listText, bool enabled);
