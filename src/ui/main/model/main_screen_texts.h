/*
 * The fixed texts of the main screen, one inline function per text. Each returns a QString built
 * from a literal, so callers always get the same wording.
 */
#pragma once

#include <QString>

// Fixed texts of the main screen.
namespace main_texts {

inline QString captionSuffix()
{
    return QStringLiteral("（HID-FS版）-主屏");
}
inline QString stationHint()
{
    return QStringLiteral("点击鼠标右键，可设置或查询");
}
inline QString popupHint()
{
    return QStringLiteral("该站各传感器的温度值");
}
inline QString selectStationFirst()
{
    // MainCommands::run shows this when 本站站点参数配置 is chosen and no slot of 1 or more is selected.
    return QStringLiteral("请先在图形中选定站点");
}
inline QString noStations()
{
    return QStringLiteral("尚无设置");
}
inline QString promptTitle()
{
    return QStringLiteral("提示：");
}

// Right panel.
inline QString commFrame()
{
    return QStringLiteral("通讯状态显示:");
}
inline QString paramFrame()
{
    return QStringLiteral("系统参数：");
}
inline QString usbPort()
{
    return QStringLiteral("USB通讯端口：");
}
inline QString intervalTitle()
{
    return QStringLiteral("自动循检间隔：");
}
inline QString stopRelays()
{
    return QStringLiteral("停用“继电器控制器”");
}
inline QString exitButton()
{
    return QStringLiteral("退 出");
}

// Status bar.
inline QString panelStation()
{
    return QStringLiteral("站点号:");
}
inline QString panelDate()
{
    return QStringLiteral("日期:");
}
inline QString panelTime()
{
    return QStringLiteral("时刻:");
}

// Labels filled from the settings when the window opens.
inline QString webOff()
{
    // readMainScreenSettings picks this when the leading number of Send2WebYN is 0.
    return QStringLiteral("未启用数据上网功能");
}
inline QString webOn()
{
    // Picked when that leading number is anything other than 0.
    return QStringLiteral("数据上网功能启用中");
}
inline QString relayOn()
{
    // Picked when RelayControlUsed is anything other than the exact text "0".
    return QStringLiteral("继电器控制(启用中)");
}
inline QString relayOff()
{
    return QStringLiteral("继电器控制(未启用)");
}
inline QString alarmOff()
{
    // alarmLabelText returns this, without a threshold, when the leading number of the alarm flag
    // is 0.
    return QStringLiteral("未启用温差报警");
}

// Version message of the upgrade menu.
inline QString versionMessageTitle()
{
    return QStringLiteral("软件版本号：");
}

} // namespace main_texts
