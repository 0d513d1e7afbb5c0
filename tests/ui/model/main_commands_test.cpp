/*
 * Tests MainCommands, which runs a menu command through its guards before the action, and
 * mainMenus, the table of menu titles and entries. The guards are rights checks, a data repair
 * step and a selected-station check. Recorder supplies the services as lambdas that append to one
 * event list, so the order of guard calls and the action is compared as a single list. A command
 * is runnable only when it has an action and is not in the always-disabled set.
 */
#include "ui/main/model/main_menus.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Services that record what the commands did, in order.
struct Recorder {
    QStringList events;
    // A right missing from this map counts as granted.
    std::map<int, bool> rights; // right -> granted
    int selected = 0;

    // The lambdas capture this, so the Recorder must outlive any MainCommands built from these
    // services.
    MainCommands::Services services()
    {
        MainCommands::Services s;
        s.checkRight = [this](int n) {
            events << QStringLiteral("right%1").arg(n);
            return rights.count(n) ? rights[n] : true;
        };
        s.dataRepair = [this] { events << QStringLiteral("repair"); };
        s.selectedSlot = [this] { return selected; };
        // Only the text is recorded, so the message title plays no part in the comparisons.
        s.message = [this](const QString& text, const QString&) { events << text; };
        return s;
    }
};

} // namespace

TEST(MainCommands, GuardsRunInTheirOrderBeforeTheAction)
{
    using C = MainCommand;
    struct Case {
        MainCommand command;
        bool granted;
        QStringList expected;
    };
    // Each case gives the expected event order. StationReport repairs before checking right 3,
    // while AllStationsReport checks right 3 first and skips the repair when refused. A refused
    // right ends the chain, so the action never appears after it.
    const Case cases[] = {
        {C::StationCurve, true, {"right3", "action"}},
        {C::StationCurve, false, {"right3"}},
        {C::StationReport, true, {"repair", "right3", "action"}},
        {C::StationReport, false, {"repair", "right3"}},
        {C::DailyRate, true, {"repair", "right3", "action"}},
        {C::AllStationsReport, true, {"right3", "repair", "action"}},
        {C::AllStationsReport, false, {"right3"}},
        {C::DataMaintenance, false, {"right4"}},
        {C::DataMaintenance, true, {"right4", "action"}},
        {C::StationParameters, true, {"right1", "action"}},
        {C::StationParameters, false, {"right1"}},
        // The acquisition commands ask their own right.
        {C::QueryAllStations, false, {"action"}},
        {C::StationSummary, false, {"action"}},
        {C::QuickReport, false, {"action"}},
    };
    for (const Case& c : cases) {
        Recorder r;
        // Slot 3 is selected so the station check passes, and all four rights share the case's
        // grant.
        r.selected = 3;
        r.rights = {{1, c.granted}, {2, c.granted}, {3, c.granted}, {4, c.granted}};
        MainCommands commands(r.services());
        commands.setAction(c.command, [&r] { r.events << QStringLiteral("action"); });
        commands.run(c.command);
        EXPECT_EQ(r.events, c.expected) << static_cast<int>(c.command) << " " << c.granted;
    }
}

TEST(MainCommands, StationParametersNeedASelectedStation)
{
    Recorder r;
    MainCommands commands(r.services());
    commands.setAction(MainCommand::StationParameters,
                       [&r] { r.events << QStringLiteral("action"); });
    // With no station selected (0), run fails after the message and before any rights check.
    EXPECT_FALSE(commands.run(MainCommand::StationParameters));
    EXPECT_EQ(r.events, QStringList{QStringLiteral("请先在图形中选定站点")});
    r.events.clear();
    r.selected = 1;
    EXPECT_TRUE(commands.run(MainCommand::StationParameters));
    EXPECT_EQ(r.events, (QStringList{"right1", "action"}));
}

TEST(MainCommands, CommandsWithoutAWindowOrAlwaysDisabledAreNotAvailable)
{
    Recorder r;
    MainCommands commands(r.services());
    // Without setAction a command is unavailable and run records nothing, not even a rights check.
    EXPECT_FALSE(commands.available(MainCommand::StationCurve));
    EXPECT_FALSE(commands.run(MainCommand::StationCurve));
    EXPECT_TRUE(r.events.isEmpty());
    for (MainCommand c : {MainCommand::StationAlarmParameters, MainCommand::LayerSurface,
                          MainCommand::UsbDiskPlan}) {
        // The three always-disabled commands stay unavailable even once an action is set, and
        // their actions never run.
        commands.setAction(c, [&r] { r.events << QStringLiteral("action"); });
        EXPECT_FALSE(commands.available(c));
        EXPECT_FALSE(commands.run(c));
    }
    EXPECT_TRUE(r.events.isEmpty());
    commands.setAction(MainCommand::StationCurve, [] {});
    EXPECT_TRUE(commands.available(MainCommand::StationCurve));
    // Setting a null action makes the command unavailable again.
    commands.setAction(MainCommand::StationCurve, nullptr);
    EXPECT_FALSE(commands.available(MainCommand::StationCurve));
}

TEST(MainMenus, EveryMenuWithItsExactEntries)
{
    QStringList shown;
    // Each menu is flattened to "title: a | b", so empty menus end in ": " and their emptiness is
    // checked as well.
    for (const MenuDefinition& menu : mainMenus()) {
        QStringList entries;
        for (const MenuEntry& e : menu.entries)
            entries << e.text;
        shown << menu.title + QStringLiteral(": ") + entries.join(QStringLiteral(" | "));
    }
    const QStringList expected = {
        "设置(&S): 站点增删及位置设置 | 通讯及时间间隔参数 | 报警温差值设定 | 启用数据自动备份 | "
        "温控分区与规则设置 | 数据上网 | 继电器控制 | 用户权限设置 | 启动Windows时自动运行本软件 | "
        "软件连续运行安全设置 | 退出本软件",
        "查询(&A): 本站站点参数配置 | 本站报警参数配置 | 本站立即查询 | 立即查询所有站点 | "
        "获取本站现场备份数据 | 本站实测温度曲线 | 温度报表 | 每日温变速率 | 所有站点报表 | "
        "同层曲面图 | 查看各站主要配置 | 温控评估 | 查询USB适配线",
        "适配器: 检查适配器内的时钟 | 校对适配器时钟 | 检查数据适配器",
        "数据维护(&D): 进行数据维护",
        "速报(&T): 大砼温测速报",
        "Ｕ盘方案: ",
        "帮助(&H): (&C)内容 | (&M)技术支持 | (&L)远程连线 | (&S)远程协助操作 | (&A)关于...",
        "升级信息(&U): 版本信息(&V) | 在线升级(&U)",
        "工厂模式(&F): ",
    };
    EXPECT_EQ(shown, expected);
}
