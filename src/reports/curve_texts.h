/*
 * Each text of the curve window comes from an inline function returning a QStringLiteral, grouped
 * by where it appears: the chart surface, the result box, the window's controls, printing and the
 * picture file, and the date dialog. Two of them, pageQuestion and pageNumber, are built around a
 * number passed in; every other one is fixed.
 */
#pragma once

#include <QString>

// Every text of the temperature chart and its window, in one place.
namespace curve_texts {

// The chart surface.
inline QString legendCaption() { return QStringLiteral("图  例"); }
// The prefix and suffix are separate texts so that a sensor's or station's number can go between
// them when they are printed.
inline QString sensorPrefix() { return QStringLiteral("传感器"); }
inline QString stationSuffix() { return QStringLiteral("#站点"); }
inline QString chartTitle() { return QStringLiteral("各传感器温度记录曲线"); }
inline QString axisCaption() { return QStringLiteral("温度值℃"); } // printed one character a line
inline QString datePatternLong() { return QStringLiteral("yyyy年mm月dd日"); }
inline QString datePatternShort() { return QStringLiteral("yy年mm月dd日"); }
inline QString datePatternDots() { return QStringLiteral("mm.dd"); }
inline QString monthPattern() { return QStringLiteral("mm月"); }
inline QString dayPattern() { return QStringLiteral("dd日"); }
// hourPattern, like dayPattern and monthPattern, holds one field followed by its unit character;
// datePatternDots holds two fields separated by a dot.
inline QString hourPattern() { return QStringLiteral("hh时"); }
// A single character, returned like any other text.
inline QString heightSample() { return QStringLiteral("字"); }

// The result box.
inline QString resultPrefix() { return QStringLiteral("操作结果：\n"); }
// noData, hasData, endBeforeStart and storeUnreadable are result-box messages; storeUnreadable
// ends in a colon, like the other texts here that end in one.
inline QString noData() { return QStringLiteral("该站点在设定的时间段内尚无数据！"); }
inline QString hasData() { return QStringLiteral("该站点在设定的时间段内有数据存在！"); }
inline QString endBeforeStart() { return QStringLiteral("结束日期早于开始日期，无法绘图！"); }
inline QString storeUnreadable() { return QStringLiteral("测量数据库无法读取："); }

// The window.
inline QString chartFrame() { return QStringLiteral("温度曲线自动绘图区域："); }
// The same text is the tooltip that the chart surface sets on itself when it is built.
inline QString dragTip() { return QStringLiteral("按住鼠标左右移动，可以拖动画面"); }
inline QString settingsGroup() { return QStringLiteral("图形开始日期和图形持续天数(<=30)设置："); }
inline QString outputGroup() { return QStringLiteral("输出："); }
// The space inside the button text is part of the text itself, as it is in confirm and
// legendCaption.
inline QString exitButton() { return QStringLiteral("退 出"); }
inline QString stationLabel() { return QStringLiteral("站点编号："); }
inline QString zoomLabel() { return QStringLiteral("图形放大率："); }
inline QString startLabel() { return QStringLiteral("开始日期："); }
inline QString endLabel() { return QStringLiteral("结束日期："); }
inline QString startTip() { return QStringLiteral("点击可以设定【图形开始日期】"); }
inline QString endTip() { return QStringLiteral("点击可以设定【图形结束日期】"); }
// moveToStart and toLeftEnd return the same two characters, so those two buttons differ only by
// their tooltips and the slots they run.
inline QString moveToStart() { return QStringLiteral("|<"); }
inline QString moveToStartTip() { return QStringLiteral("移至左端"); }
// The trailing space is part of the button text.
inline QString moveLeft() { return QStringLiteral("<< "); }
inline QString moveLeftTip() { return QStringLiteral("向前移动"); }
inline QString moveRight() { return QStringLiteral(">>"); }
inline QString moveRightTip() { return QStringLiteral("向后移动"); }
inline QString today() { return QStringLiteral("设为今日"); }
inline QString refresh() { return QStringLiteral("刷新"); }
inline QString toLeftEnd() { return QStringLiteral("|<"); }
inline QString toLeftEndTip() { return QStringLiteral("移到左边届"); }
inline QString toRightEnd() { return QStringLiteral(">|"); }
inline QString toRightEndTip() { return QStringLiteral("移到右边界"); }
inline QString timedRefresh() { return QStringLiteral("定时刷新"); }
inline QString sensorChoice() { return QStringLiteral("选择被显示传感器："); }
inline QString quantityChoice() { return QStringLiteral("曲线内容："); }
// The first entry of the curve-content list; the other curve quantities are added after it.
inline QString temperatureQuantity() { return QStringLiteral("温度"); }
inline QString printFull() { return QStringLiteral("原比例打印当前图形"); }
inline QString printHalf() { return QStringLiteral("半宽比例打印当前图形"); }
inline QString toPictureFile() { return QStringLiteral("输出到图形文件"); }
inline QString paperLandscape() { return QStringLiteral("A4横向"); }
inline QString paperPortrait() { return QStringLiteral("A4纵向"); }
// Shown as a notice while a paper-fit drawing is being loaded.
inline QString pleaseWait() { return QStringLiteral("请稍等，马上就好......"); }

// Printing and the picture file.
inline QString notice() { return QStringLiteral("提示："); }
inline QString printDialogTitle() { return QStringLiteral("图形打印："); }
// The page count is placed between the two fixed parts; for example, 3 gives the first part, then
// "3", then the question about printing.
inline QString pageQuestion(int pages)
{
    return QStringLiteral("当前图形需") + QString::number(pages) +
           QStringLiteral("页纸，纸张的大小和方向可通过打印机属性设置,打印吗？");
}
// The page number is set off by a space on each side, between the two fixed parts.
inline QString pageNumber(int page) { return QStringLiteral("第 ") + QString::number(page) + QStringLiteral(" 页"); }
// A fixed text with "xx" in the place of the number, unlike pageNumber, which takes a real page
// number.
inline QString pageNumberSample() { return QStringLiteral("第xx页"); }
inline QString printFailed() { return QStringLiteral("打印失败："); }
inline QString paperTooSmall() { return QStringLiteral("纸张宽度不足，无法打印当前图形。"); }
inline QString saveDialogTitle() { return QStringLiteral("请输入图片文件名称："); }
// bmpFilter and pngFilter are filters in the form used by file dialogs: a caption followed by a
// wildcard pattern in parentheses.
inline QString bmpFilter() { return QStringLiteral("图形文件(*.bmp)"); }
inline QString pngFilter() { return QStringLiteral("图形文件(*.png)"); }
inline QString overwriteQuestion() { return QStringLiteral("是否覆盖原有文件？"); }
inline QString pictureSaved() { return QStringLiteral("输出图片文件成功"); }
inline QString pictureFailed() { return QStringLiteral("输出图片文件失败："); }

// The date dialog (also that of the report and daily-rate windows).
inline QString startDateCaption() { return QStringLiteral("图形开始日期设定："); }
// The caption and prompt come in start and end pairs; the dialog's index (0 for start, 1 for end)
// selects one of each.
inline QString endDateCaption() { return QStringLiteral("图形结束日期设定："); }
inline QString startDatePrompt() { return QStringLiteral("图形开始日期设定于："); }
inline QString endDatePrompt() { return QStringLiteral("图形结束日期设定于："); }
// The space inside the text is part of it, as it is in exitButton.
inline QString confirm() { return QStringLiteral("确 定"); }

} // namespace curve_texts
