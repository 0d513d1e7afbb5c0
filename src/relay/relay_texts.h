/*
 * Inline functions that return each caption as a QStringLiteral, so no global QString object is
 * built at startup and every call yields its own value. The groups follow the places they appear:
 * relay window, menus, script files, command feedback and the main screen, with scriptErrorText
 * composing a full script error message from the pieces.
 */
#pragma once

#include <QString>

// Captions and messages of relay control: the relay window, its script files and
// feedback, and the relay indicators of the main screen.
namespace relay_texts {

// Window and controls.
inline QString windowTitle()
{
    return QStringLiteral("继电器控制");
}
inline QString useScriptSwitch()
{
    return QStringLiteral("启用［继电器控制］功能");
}
inline QString runScript()
{
    return QStringLiteral("１、运行脚本");
}
inline QString sendAll()
{
    return QStringLiteral("２、执行命令队列中所有命令");
}
inline QString confirm()
{
    return QStringLiteral("３、确  定");
}
inline QString autoRun()
{
    // The caption names the three numbered steps runScript, sendAll and confirm, done in that
    // order.
    return QStringLiteral("１-２-３");
}
inline QString sendOne()
{
    return QStringLiteral("单次执行测试");
}
inline QString refresh()
{
    return QStringLiteral("Refresh");
}
inline QString previous()
{
    return QStringLiteral("<<");
}
inline QString next()
{
    return QStringLiteral(">>");
}
// Tooltips for the two relay states, closed and open.
inline QString relayClosedTip()
{
    return QStringLiteral("吸合");
}
inline QString relayOpenTip()
{
    return QStringLiteral("分离");
}

// Menus.
inline QString fileMenu()
{
    return QStringLiteral("文件");
}
inline QString menuOpen()
{
    return QStringLiteral("打开已有的脚本文件(Open)");
}
inline QString menuSaveAs()
{
    return QStringLiteral("保存脚本到文件(Save As)");
}
inline QString menuSetFile()
{
    return QStringLiteral("指定默认脚本文件");
}
inline QString helpMenu()
{
    return QStringLiteral("帮助");
}
inline QString helpLanguage()
{
    return QStringLiteral("VBScript 语言参考");
}
inline QString helpOwnStatements()
{
    return QStringLiteral("本系统特有语句");
}

// Script files.
inline QString scriptFolder()
{
    // A relative folder with a trailing slash, so a file name can be appended directly.
    return QStringLiteral("script/");
}
inline QString scriptFilter()
{
    // Name filter for the script file dialogs.
    return QStringLiteral("*.scr");
}
inline QString fileDialogTitle()
{
    return QStringLiteral("脚本到文件名:");
}
// Shown when a file dialog returns no name, whether cancelled or left empty.
inline QString noFileName()
{
    return QStringLiteral("没有指定文件名，或操作被取消！");
}
inline QString emptyScript()
{
    return QStringLiteral("脚本内容为空！");
}
inline QString overwrite()
{
    return QStringLiteral("已有重名文件，覆盖否？");
}
inline QString saved()
{
    return QStringLiteral("保存完成！");
}
inline QString cannotRead()
{
    return QStringLiteral("脚本文件无法读取：");
}
inline QString cannotWrite()
{
    return QStringLiteral("脚本文件无法写入：");
}
// New scripts start with an empty Sub main, lines separated by CR LF.
inline QString initialScript()
{
    return QStringLiteral("Sub main()\r\nEnd Sub");
}

// Feedback of a relay command.
inline QString idError()
{
    // Feedback shown when the controller ID is not valid.
    return QStringLiteral("Id Err.");
}
inline QString answered()
{
    return QStringLiteral("应答正常");
}
inline QString notAnswered()
{
    return QStringLiteral("没有应答");
}
// Shorter forms of answered and notAnswered.
inline QString feedbackAnswered()
{
    return QStringLiteral("正常");
}
inline QString feedbackNotAnswered()
{
    return QStringLiteral("无应");
}
// These messages end with a colon; the rejected text is meant to follow them.
inline QString badControllerId()
{
    return QStringLiteral("控制器编号应为4位数字：");
}
inline QString badControlWord()
{
    return QStringLiteral("控制字应为8位0或1：");
}
inline QString deviceBusy()
{
    // Shown when canSend refuses, so the command is dropped rather than queued.
    return QStringLiteral("设备正忙，命令未发送");
}
inline QString readingStation()
{
    return QStringLiteral("正在查看0＃站数据...");
}
inline QString scriptError()
{
    return QStringLiteral("脚本错误");
}
inline QString scriptLine()
{
    return QStringLiteral("行");
}
inline QString relayCommandLog()
{
    return QStringLiteral("继电器命令");
}

// Main screen.
inline QString promptTitle()
{
    return QStringLiteral("提示：");
}
inline QString labelOn()
{
    // The three states of the main screen relay label: on, not on and stopped.
    return QStringLiteral("继电器控制(启用中)");
}
inline QString labelOff()
{
    return QStringLiteral("继电器控制(未启用)");
}
inline QString labelStopped()
{
    return QStringLiteral("继电器控制(已停用)");
}
inline QString labelConfirmedOn()
{
    return QStringLiteral("继电控制-启用");
}
inline QString stationOneSensors()
{
    return QStringLiteral("请将1#站点的所有传感器，都设置为“启用”");
}

} // namespace relay_texts

namespace relay_texts {

// "脚本错误 13：Type mismatch（行 3）"
inline QString scriptErrorText(int number, const QString& description, int line)
{
    return scriptError() + u' ' + QString::number(number) + QStringLiteral("：") + description +
           QStringLiteral("（") + scriptLine() + u' ' + QString::number(line) +
           QStringLiteral("）");
}

} // namespace relay_texts
