#pragma once

#include <QString>

// Texts of the shell services: auto-start, soft restart, tray, support
// entries, version and about windows.
namespace services_texts {

inline QString autostartComment()
{
    return QStringLiteral("大体积混凝土测温系统，随桌面自动运行");
}
// The autostart entry or the start-up script could not be written or removed.
inline QString autostartFailed(const QString& path)
{
    return QStringLiteral("无法设置自动运行：不能写入“%1”。").arg(path);
}

// Frm_SoftResetSetting.
inline QString softResetCaption()
{
    return QStringLiteral("软件连续运行安全处理：");
}
inline QString softResetSentenceBefore()
{
    return QStringLiteral("软件连续运行");
}
inline QString softResetSentenceAfter()
{
    return QStringLiteral("分钟后，自动重启软件。");
}
inline QString softResetEnable()
{
    return QStringLiteral("启用本功能。");
}
inline QString ok()
{
    return QStringLiteral("确定");
}
inline QString restarting()
{
    return QStringLiteral("系统正在安全重启......");
}
// TrafficLog items of a soft restart that could not start the new instance.
inline QString restartFailed()
{
    return QStringLiteral("软件自动重启失败，继续运行");
}

// Tray.
inline QString trayToolTip()
{
    return QStringLiteral("“Quorvane”Pellumo系统");
}

// About window.
inline QString aboutCaption()
{
    return QStringLiteral("关于");
}
inline QString aboutVersionPrefix()
{
    return QStringLiteral("版本：");
}
inline QString platformPrefix()
{
    return QStringLiteral("平台：");
}
inline QString systemInfoButton()
{
    return QStringLiteral("系统信息(&S)...");
}
inline QString systemInfoMissing()
{
    return QStringLiteral("此时系统信息不可用");
}
inline QString makerLine1()
{
    return QStringLiteral("Quorvane 测控技术有限公司  研制");
}
inline QString makerLine2()
{
    return QStringLiteral("版权所有 (C) Quorvane，保留所有权利。");
}

} // namespace services_texts
