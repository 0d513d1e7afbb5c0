#pragma once

#include <QString>

#include <functional>
#include <map>
#include <vector>

// Every command of the main screen's menus (the query menu is also the station
// pop-up menu).
enum class MainCommand {
    // 设置(&S)
    LayoutEditor,
    SystemParameters,
    AlarmSettings,
    AutoBackup,
    WebConsole,
    RelayControl,
    UserRights,
    AutoStart,
    SoftRestartSettings,
    ExitProgram,
    // 查询(&A)
    StationParameters,
    StationAlarmParameters,
    QueryStation,
    QueryAllStations,
    BackupRetrieval,
    StationCurve,
    StationReport,
    DailyRate,
    AllStationsReport,
    LayerSurface,
    StationSummary,
    UsbLineQuery,
    // 适配器
    AdapterClockCheck,
    AdapterClockSet,
    AdapterCheck,
    // 数据维护(&D)
    DataMaintenance,
    // 速报(&T)
    QuickReport,
    // Ｕ盘方案
    UsbDiskPlan,
    // 帮助(&H)
    HelpContents,
    Support,
    RemoteLink,
    RemoteAssist,
    About,
    // 升级信息(&U)
    VersionInfo,
    OnlineUpdate,
    // 工厂模式(&F)
    FactoryMode,
    // 设置(&S): thermal control of the pours
    ThermalRules,
    // 查询(&A): the thermal assessment of the pours
    ThermalAssessment,
};

struct MenuEntry {
    MainCommand command;
    QString text;
    bool checkable = false;
};

struct MenuDefinition {
    QString title;
    std::vector<MenuEntry> entries; // empty: the title itself is the command
    MainCommand titleCommand = MainCommand::FactoryMode;
    bool alwaysDisabled = false; // the whole menu is shown disabled
};

// The menu bar of the main screen, left to right, with the exact entry texts.
const std::vector<MenuDefinition>& mainMenus();
// The entries that are shown but never enabled.
bool alwaysDisabled(MainCommand command);
// The title of the query menu, which is also the station pop-up.
QString queryMenuTitle();

// Runs the menu commands with their guards: a station must be selected where
// the command works on one, the right of the command is asked first (a refusal
// ends the command silently), and the report commands repair the measurement
// store before or after the right as each one does. The command's own work is
// an action set by whoever provides that window or function; a command without
// an action is not available (its entry is disabled).
class MainCommands {
public:
    struct Services {
        std::function<bool(int)> checkRight;                         // CheckRight(n)
        std::function<void()> dataRepair;                            // DataRepair of the store
        std::function<int()> selectedSlot;                           // SelectedSlot
        std::function<void(const QString&, const QString&)> message; // text, title
    };

    explicit MainCommands(Services services) : services_(std::move(services)) {}

    void setAction(MainCommand command, std::function<void()> action);
    bool available(MainCommand command) const;
    // Runs the command when it is available; false when it is not or a guard
    // ended it.
    bool run(MainCommand command);

    // The right asked before a command (0 = none; the acquisition commands ask
    // their own).
    static int rightOf(MainCommand command);

private:
    Services services_;
    std::map<MainCommand, std::function<void()>> actions_;
};
