/*
 * Holds the main menu bar as static data and the guarded running of its commands. mainMenus builds
 * the table on its first call and returns the same object afterwards. MainCommands maps each
 * command to an action. run checks, in a fixed order, availability, the selected station, any
 * store repair, the right, and any later repair, and only then calls the action.
 */
#include "ui/main/model/main_menus.h"

#include "ui/main/model/main_screen_texts.h"

namespace {

// Entry texts are UTF-8 literals, converted here once while the table is built.
MenuEntry entry(MainCommand command, const char* text, bool checkable = false)
{
    return MenuEntry{command, QString::fromUtf8(text), checkable};
}

} // namespace

QString queryMenuTitle()
{
    return QStringLiteral("查询(&A)");
}

const std::vector<MenuDefinition>& mainMenus()
{
    using C = MainCommand;
    // A function-local static, built once; the order of entries here is the order shown, not the
    // enum's order (ThermalRules sits among the settings). Ｕ盘方案 and 工厂模式 have no entries: their
    // titles are the commands, and only Ｕ盘方案 is marked always disabled.
    static const std::vector<MenuDefinition> menus = {
        {QStringLiteral("设置(&S)"),
         {entry(C::LayoutEditor, "站点增删及位置设置"),
          entry(C::SystemParameters, "通讯及时间间隔参数"),
          entry(C::AlarmSettings, "报警温差值设定"), entry(C::AutoBackup, "启用数据自动备份", true),
          entry(C::ThermalRules, "温控分区与规则设置"),
          entry(C::WebConsole, "数据上网", true), entry(C::RelayControl, "继电器控制", true),
          entry(C::UserRights, "用户权限设置"),
          entry(C::AutoStart, "启动Windows时自动运行本软件", true),
          entry(C::SoftRestartSettings, "软件连续运行安全设置"),
          entry(C::ExitProgram, "退出本软件")}},
        {queryMenuTitle(),
         {entry(C::StationParameters, "本站站点参数配置"),
          entry(C::StationAlarmParameters, "本站报警参数配置"),
          entry(C::QueryStation, "本站立即查询"), entry(C::QueryAllStations, "立即查询所有站点"),
          entry(C::BackupRetrieval, "获取本站现场备份数据"),
          entry(C::StationCurve, "本站实测温度曲线"), entry(C::StationReport, "温度报表"),
          entry(C::DailyRate, "每日温变速率"), entry(C::AllStationsReport, "所有站点报表"),
          entry(C::LayerSurface, "同层曲面图"), entry(C::StationSummary, "查看各站主要配置"),
          entry(C::ThermalAssessment, "温控评估"),
          entry(C::UsbLineQuery, "查询USB适配线")}},
        {QStringLiteral("适配器"),
         {entry(C::AdapterClockCheck, "检查适配器内的时钟"),
          entry(C::AdapterClockSet, "校对适配器时钟"), entry(C::AdapterCheck, "检查数据适配器")}},
        {QStringLiteral("数据维护(&D)"), {entry(C::DataMaintenance, "进行数据维护")}},
        {QStringLiteral("速报(&T)"), {entry(C::QuickReport, "大砼温测速报")}},
        {QStringLiteral("Ｕ盘方案"), {}, C::UsbDiskPlan, true},
        {QStringLiteral("帮助(&H)"),
         {entry(C::HelpContents, "(&C)内容"), entry(C::Support, "(&M)技术支持"),
          entry(C::RemoteLink, "(&L)远程连线"), entry(C::RemoteAssist, "(&S)远程协助操作"),
          entry(C::About, "(&A)关于...")}},
        {QStringLiteral("升级信息(&U)"),
         {entry(C::VersionInfo, "版本信息(&V)"), entry(C::OnlineUpdate, "在线升级(&U)")}},
        {QStringLiteral("工厂模式(&F)"), {}, C::FactoryMode, false},
    };
    return menus;
}

// These commands report unavailable even when an action is set.
bool alwaysDisabled(MainCommand command)
{
    return command == MainCommand::StationAlarmParameters || command == MainCommand::LayerSurface ||
           command == MainCommand::UsbDiskPlan;
}

// Zero means no right is asked. For example, DataMaintenance asks right 4 and the three report
// commands ask right 3.
int MainCommands::rightOf(MainCommand command)
{
    switch (command) {
    case MainCommand::StationParameters:
        return 1;
    case MainCommand::StationCurve:
    case MainCommand::StationReport:
    case MainCommand::DailyRate:
    case MainCommand::AllStationsReport:
        return 3;
    case MainCommand::DataMaintenance:
        return 4;
    default:
        return 0;
    }
}

// An empty function removes the command, which makes available() false. A second non-empty action
// replaces the first.
void MainCommands::setAction(MainCommand command, std::function<void()> action)
{
    if (action)
        actions_[command] = std::move(action);
    else
        actions_.erase(command);
}

bool MainCommands::available(MainCommand command) const
{
    return !alwaysDisabled(command) && actions_.count(command) != 0;
}

bool MainCommands::run(MainCommand command)
{
    if (!available(command))
        return false;
    // A slot below 1 means no station is selected; the message is shown with an empty title.
    if (command == MainCommand::StationParameters && services_.selectedSlot() < 1) {
        services_.message(main_texts::selectStationFirst(), QString());
        return false;
    }
    // 温度报表 and 每日温变速率 repair the store before the right is asked,
    // 所有站点报表 after it.
    const bool repairFirst =
        command == MainCommand::StationReport || command == MainCommand::DailyRate;
    if (repairFirst)
        services_.dataRepair();
    // With StationReport, the store is repaired, then checkRight(3) is asked; a refusal returns
    // false with the repair already done. With AllStationsReport, a refusal returns before any
    // repair.
    if (const int right = rightOf(command); right != 0 && !services_.checkRight(right))
        return false;
    if (command == MainCommand::AllStationsReport)
        services_.dataRepair();
    // at() finds the action, because available() already checked that it is in the map.
    actions_.at(command)();
    return true;
}
