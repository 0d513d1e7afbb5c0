/*
 * Returns the fixed user-facing texts of the set-up windows, each built from a literal; a few take
 * arguments and fill them in with arg() or concatenation. Several are used by the set-up logic:
 * the mode hints by LayoutEditorModel::chooseMode, stationHint by hoverLabel, the tool messages by
 * openDesktopTool, the picture messages by loadPictureFile, and correctionsName and offsetsName by
 * the number checks in station_extras.
 */
#pragma once

#include <QString>

// Fixed texts of the site set-up windows: the layout editor, the station
// parameter dialog, the system parameter dialog, the alarm dialog and the
// background picture dialog.
namespace setup_texts {

inline QString promptTitle()
{
    return QStringLiteral("提示：");
}

// ---- layout editor frm_xt_setup ----------------------------------------------------------------
inline QString editorCaption()
{
    return QStringLiteral("设置");
}
inline QString commandState()
{
    return QStringLiteral("命令状态：");
}
inline QString modeButton(int mode)
{
    // The numbers follow LayoutEditorModel::Mode (0 add, 1 move, 2 parameters, 3 delete). Any
    // value other than 0, 1 or 2, including a negative one, gets the delete text.
    switch (mode) {
    case 0:
        return QStringLiteral("增设监控点");
    case 1:
        return QStringLiteral("调整各站位置");
    case 2:
        return QStringLiteral("设置各站参数");
    default:
        return QStringLiteral("删除某站");
    }
}
inline QString saveAndEnter()
{
    return QStringLiteral("保存并进入主界面");
}
inline QString editorExit()
{
    return QStringLiteral("退 出");
}
inline QString dragHint()
{
    // Shown on every label in MoveStations, the only mode in which chooseMode also makes labels
    // draggable.
    return QStringLiteral("按下鼠标左键拖动，可以改变该站位置");
}
inline QString parametersHint()
{
    return QStringLiteral("点击鼠标,可以查看、修改该站参数。");
}
inline QString deleteHint()
{
    return QStringLiteral("点击鼠标,可以删除该站。");
}
inline QString stationHint(const QString& number, const QString& hardwareId)
{
    // Plain concatenation, so the fields appear exactly as the record holds them: "5" and "0123"
    // give "5#站点 硬件ID=0123".
    return number + QStringLiteral("#站点 硬件ID=") + hardwareId;
}
inline QString deleteQuestion()
{
    return QStringLiteral("是否删除该站点？");
}
inline QString deleteTitle()
{
    return QStringLiteral("删除站点确认：");
}
inline QString noStations()
{
    return QStringLiteral("尚无设置");
}
inline QString saveFailed()
{
    return QStringLiteral("站点设置没有保存成功：");
}

// ---- station parameter dialog FrmSetP ----------------------------------------------------------
inline QString stationCaption()
{
    return QStringLiteral("站点参数设置：");
}
inline QString newStationCaption()
{
    return QStringLiteral("新站点的参数配置：");
}
inline QString numberLabel()
{
    // The 1 to 255 range is stated again in numberHelp and numberOutOfRange, so a change of range
    // has to reach all three.
    return QStringLiteral("站点编号(1-255)：");
}
inline QString numberHint()
{
    return QStringLiteral("数字，并且所有站点编号要连续");
}
inline QString idLabel()
{
    return QStringLiteral("现场数据采集器硬件ID：");
}
inline QString idHint()
{
    return QStringLiteral("请输入数字");
}
inline QString pourLabel()
{
    return QStringLiteral("砼浇注时间(可不填写)：");
}
inline QString sensorsLabel()
{
    return QStringLiteral("传感器启用情况：");
}
// "１＃传感器" .. "８＃传感器" (full-width digit and sign).
inline QString sensorBox(int k)
{
    // k is zero-based. QChar(0xFF11 + k) is the full-width digit for k + 1, so k = 0 gives "１＃传感器"
    // and k = 7 gives "８＃传感器". Only k from 0 to 8 lands on a digit.
    return QString(QChar(0xFF11 + k)) + QStringLiteral("＃传感器");
}
inline QString inherit()
{
    return QStringLiteral("继承");
}
inline QString selectAll()
{
    return QStringLiteral("全选");
}
inline QString clearAll()
{
    return QStringLiteral("全清");
}
inline QString invert()
{
    return QStringLiteral("反选");
}
inline QString enableStation()
{
    return QStringLiteral("启用本站：");
}
inline QString ok()
{
    return QStringLiteral("确 定");
}
inline QString cancelExit()
{
    return QStringLiteral("取消退出");
}
inline QString moreFolded()
{
    return QStringLiteral("▼更多设置");
}
inline QString moreClosed()
{
    return QStringLiteral("▼展开更多设置");
}
inline QString moreOpen()
{
    return QStringLiteral("▲折叠更多设置");
}
inline QString numberHelp()
{
    return QStringLiteral("给该站点一个从1到255间的数字编号，并且不要与其他站点的编号重复。");
}
inline QString idHelp()
{
    return QStringLiteral("填写该项时，请查看相对应的【现场数据采集器】上的“硬件ID号”标签。");
}
inline QString pourHelp()
{
    return QStringLiteral("指该【现场数据采集器】位置的砼的浇注日期时间，也可以不填。");
}
inline QString pourHelpTitle()
{
    return QStringLiteral("砼浇注时间：");
}
inline QString missingNumberOrId()
{
    return QStringLiteral("【站点编号】或【现场采集卡硬件id】没有填写");
}
inline QString numberOutOfRange()
{
    return QStringLiteral("【站点编号】应是1到255之间的数字");
}
inline QString numberInUse(int number)
{
    // numberInUse(7) gives "【站点编号】7 已被其他站点使用，请换一个编号".
    return QStringLiteral("【站点编号】%1 已被其他站点使用，请换一个编号").arg(number);
}
inline QString badHardwareId()
{
    // The 1 to 4 digit rule is part of the message only; this function does not check anything.
    return QStringLiteral("【现场采集卡硬件id】应是1到4位数字");
}
inline QString notANumber(const QString& what, int sensor, const QString& text)
{
    // The placeholders are filled in order: notANumber("调整数据", 3, "x") gives "调整数据
    // 3#：“x”不是数字，请改正后再保存". decimalProblem passes a 1-based sensor number.
    return QStringLiteral("%1 %2#：“%3”不是数字，请改正后再保存").arg(what).arg(sensor).arg(text);
}
inline QString correctionsName()
{
    // writeCorrections passes this as notANumber's `what`. It has the same text as tabCorrections,
    // but the two are separate functions, so a change to one leaves the other as it was.
    return QStringLiteral("调整数据");
}
inline QString offsetsName()
{
    // writeSubstitution passes this as notANumber's `what`.
    return QStringLiteral("映射加减值");
}
// Tabs of the folding part.
inline QString tabAirSurface()
{
    return QStringLiteral("大气|砼表");
}
inline QString tabCorrections()
{
    return QStringLiteral("调整数据");
}
inline QString tabSubstitution()
{
    return QStringLiteral("传感器映射");
}
inline QString airSurfaceFrame()
{
    return QStringLiteral("本功能是为温度速报而设，一般客户不用理会：");
}
inline QString sentenceUse()
{
    return QStringLiteral("使用");
}
inline QString sentenceStationOf()
{
    return QStringLiteral("站的");
}
inline QString sentenceAir()
{
    return QStringLiteral("＃传感器来测大气温度。");
}
inline QString sentenceSurface()
{
    return QStringLiteral("＃传感器来测砼表温度。");
}
inline QString apply()
{
    return QStringLiteral("应用");
}
inline QString correctionsFrame()
{
    return QStringLiteral("调整测温数据：");
}
inline QString correctionsNote()
{
    return QStringLiteral("数值调增是正值,调小用负值,可用小数。");
}
inline QString sensorField(int k)
{
    // k is zero-based: sensorField(0) gives "1#：".
    return QStringLiteral("%1#：").arg(k + 1);
}
inline QString readCorrections()
{
    return QStringLiteral("查看原值");
}
inline QString saveCorrections()
{
    return QStringLiteral("保存设置");
}
inline QString substitutionFrame()
{
    return QStringLiteral("本站内传感器映射：");
}
inline QString substitutionNote()
{
    return QStringLiteral("本站的a#温度值用本站的b#加减一个数值来替代。");
}
inline QString substitutionBox(int k)
{
    // Zero-based like sensorField: substitutionBox(7) gives "8#用________________来替代".
    return QStringLiteral("%1#用________________来替代").arg(k + 1);
}
inline QString readSubstitution()
{
    return QStringLiteral("得到原配置");
}
inline QString saveSubstitution()
{
    return QStringLiteral("保存映射");
}
inline QString noChoice()
{
    return QStringLiteral("0=无");
}
inline QString ownStation()
{
    return QStringLiteral("-本站");
}
inline QString initialOffset()
{
    // The text starts with an explicit sign and has two decimals; isDecimalText accepts it.
    return QStringLiteral("+0.00");
}

// ---- system parameter dialog frm_Setup ---------------------------------------------------------
inline QString systemCaption()
{
    return QStringLiteral("系统参数");
}
inline QString dateTimeButton()
{
    return QStringLiteral("调整日期时间");
}
inline QString usbText()
{
    return QStringLiteral("USB");
}
inline QString portLabel()
{
    // In a Qt label or button text the '&' is not shown; it marks C as the keyboard mnemonic.
    return QStringLiteral("通讯端口(&C):");
}
inline QString deviceManager()
{
    return QStringLiteral("设备管理器");
}
inline QString intervalFrame()
{
    return QStringLiteral("设定自动循检时间间隔：");
}
inline QString otherFrame()
{
    return QStringLiteral("其他：");
}
inline QString powerSaveBox()
{
    return QStringLiteral("启用系统省电模式。");
}
inline QString powerSaveNote()
{
    return QStringLiteral("空闲时关闭采集器电源。");
}
inline QString muteBox()
{
    return QStringLiteral("适配器蜂鸣器静音模式。");
}
inline QString pauseBefore()
{
    return QStringLiteral("连续查询时站点间的间歇");
}
inline QString pauseAfter()
{
    return QStringLiteral("秒。");
}
inline QString systemApply()
{
    return QStringLiteral("应 用");
}
inline QString restoreDefaults()
{
    return QStringLiteral("恢复到默认值");
}
inline QString systemExit()
{
    return QStringLiteral("退  出");
}
inline QString configuringPower()
{
    return QStringLiteral("正在配置适配器电源管理...");
}
inline QString settingsDone()
{
    return QStringLiteral("设置完毕。");
}
inline QString deviceBusy()
{
    // The quoted button name must match systemApply(), including its space, for the message to
    // name the real button.
    return QStringLiteral("正在与设备通讯，请稍后再按“应 用”。");
}
inline QString dateTimeToolMissing()
{
    // openDesktopTool returns this when no known date-and-time program is found on the search
    // path.
    return QStringLiteral("本系统上没有可用的日期时间设置工具，请用系统自带的方法调整日期时间。");
}
inline QString deviceToolMissing()
{
    return QStringLiteral("本系统上没有可用的设备管理器。");
}
inline QString toolStartFailed(const QString& program)
{
    // Receives the full path of the program that could not be started.
    return QStringLiteral("无法启动 %1").arg(program);
}

// ---- alarm dialog frmSetWDbaoJingDist ----------------------------------------------------------
inline QString alarmCaption()
{
    return QStringLiteral("温差报警设置：");
}
inline QString alarmFrame()
{
    return QStringLiteral("竖向传感器中最高与最低温度温差报警值设定:");
}
inline QString alarmRangeLabel()
{
    return QStringLiteral("报警温差值设定:(0～99)摄氏度");
}
inline QString alarmEnableBox()
{
    return QStringLiteral("是否启用温差报警：");
}
inline QString alarmOk()
{
    return QStringLiteral("确定");
}
inline QString alarmOutOfRange()
{
    return QStringLiteral("您的设定值超出有效范围");
}
inline QString alarmSavedNextReading()
{
    return QStringLiteral("您的设定值将在下次采集数据时起用");
}

// ---- background picture dialog frm_picture_set -------------------------------------------------
inline QString pictureCaption()
{
    return QStringLiteral("指定底图背景图片：");
}
inline QString choosePicture()
{
    return QStringLiteral("指定底图背景图片 >>");
}
inline QString previewFrame()
{
    return QStringLiteral("图片预览：");
}
inline QString usePicture()
{
    return QStringLiteral("启用背景图片");
}
inline QString pictureNote()
{
    return QStringLiteral(
        "    说明：背景图片建议采用施工现场测温平面布点图，如果没有，可以直接点击“继续”按钮。");
}
inline QString pictureCancel()
{
    return QStringLiteral("取 消");
}
inline QString pictureContinue()
{
    return QStringLiteral("继续 ->");
}
inline QString fileDialogTitle()
{
    return QStringLiteral("图片文件名:");
}
inline QString noPictureChosen()
{
    return QStringLiteral("没有指定图片文件名，或操作被取消！");
}
inline QString pictureUnreadable(const QString& file)
{
    // loadPictureFile passes only the file name here and to pictureTooLarge, while pictureMissing
    // gets the whole path.
    return QStringLiteral("无法把文件“%1”读作图片，底图保持不变。").arg(file);
}
inline QString pictureTooLarge(const QString& file, int width, int height)
{
    // pictureTooLarge("a.png", 8000, 6000) gives "图片“a.png”太大（8000×6000）…"; that is 48 million
    // pixels, over the default limit of 40 million.
    return QStringLiteral("图片“%1”太大（%2×%3），请换一张较小的图片，底图保持不变。")
        .arg(file)
        .arg(width)
        .arg(height);
}
inline QString pictureMissing(const QString& file)
{
    return QStringLiteral("找不到底图图片文件“%1”。").arg(file);
}

} // namespace setup_texts
