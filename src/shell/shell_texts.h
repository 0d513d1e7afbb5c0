/*
 * Gives each caption and message of the start-up, login, exit and message windows its own inline
 * function, so every window that shows one of them builds the same text from a single place. Each
 * function returns a QStringLiteral, whose data is built at compile time, so a call makes no new
 * copy of the characters.
 */
#pragma once

#include <QString>

// Captions and messages of the start-up, login, exit and message windows.
namespace shell_texts {

inline QString alreadyRunning()
{
    return QStringLiteral("本程序已有实例运行");
}
inline QString loadingBanner()
{
    return QStringLiteral("程序正在调入...请稍候");
}
inline QString versionPrefix()
{
    return QStringLiteral("版本：");
}
inline QString loginCaption()
{
    return QStringLiteral("登录");
}
inline QString loginUserName()
{
    // The "&" before a letter makes Qt underline that letter and bind Alt plus the letter to the
    // field this label is a buddy of.
    return QStringLiteral("用户名(&U):");
}
inline QString loginPassword()
{
    return QStringLiteral("密  码(&P):");
}
inline QString ok()
{
    return QStringLiteral("确定");
}
inline QString cancel()
{
    return QStringLiteral("取消");
}
inline QString loginNote()
{
    return QStringLiteral("注意：键入管理密码可以进入系统设置，键入值班员密码可以进入主界面。");
}
inline QString help()
{
    return QStringLiteral("帮助");
}
inline QString chooseCaption()
{
    return QStringLiteral("系统管理员登陆");
}
inline QString chooseExit()
{
    return QStringLiteral(" 退  出 ");
}
inline QString exiting()
{
    return QStringLiteral("系统正在退出......");
}
inline QString relayStillOn()
{
    return QStringLiteral("请先[停用“继电器控制器”],并将其电源切断！");
}
inline QString promptTitle()
{
    return QStringLiteral("提示：");
}
inline QString noticeInitial()
{
    return QStringLiteral("提示：");
}
inline QString msgShowCaption()
{
    return QStringLiteral("信息：");
}

} // namespace shell_texts
