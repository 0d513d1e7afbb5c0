/*
 * Fixed user-facing texts for the temperature report window, its workbook and text exports, the
 * daily change-rate table and the quick report, each returned by an inline function as a new
 * QString built from a literal. Functions that take arguments fill the literal's %1 or %2
 * placeholders with QString::arg. The report window uses these texts for its captions, buttons,
 * progress overlay, save dialogs and message boxes.
 */
#pragma once

#include <QString>

// Fixed texts of the report windows and of the workbooks they write.
namespace report_texts {

inline QString promptTitle()
{
    return QStringLiteral("提示：");
}
inline QString noSpreadsheetProgram()
{
    return QStringLiteral("您的系统中没有安装Ms Excel软件，输出被中断！");
}

// ---- why a file could not be written (named for the user)
inline QString cannotWriteFile(const QString& path, const QString& reason)
{
    // %1 is the full path and %2 the reason. exportText fills the reason from writeProblem, or
    // from QSaveFile's errorString when writeProblem gives an empty text.
    return QStringLiteral("无法写入文件“%1”：%2").arg(path, reason);
}
// Short reason texts with no placeholders, so they can stand in the %2 of cannotWriteFile.
inline QString folderMissing()
{
    return QStringLiteral("文件夹不存在");
}
inline QString folderNotWritable()
{
    return QStringLiteral("没有写入该文件夹的权限");
}
inline QString diskFull()
{
    return QStringLiteral("磁盘空间不足");
}
inline QString fileNotReplaceable()
{
    return QStringLiteral("同名文件无法替换（可能正被其他程序打开）");
}
// The reader's reason goes into %1; ReportListing's resultText can carry this kind of text when
// the store cannot be read.
inline QString storeUnreadable(const QString& reason)
{
    return QStringLiteral("无法读取测量数据库：%1").arg(reason);
}
// Put into the result box when the workbook export ends with the Cancelled outcome.
inline QString exportCancelled()
{
    return QStringLiteral("输出已取消，未生成文件。");
}

// ---- temperature report window
inline QString reportCaption()
{
    return QStringLiteral("温度报表");
}
inline QString reportHeader()
{
    // The two adjacent literals join into one string at compile time. The dashes and spaces are
    // part of the header text, so editing them changes its width.
    return QStringLiteral("——测量日期和时间——   站点编号-传感器1--传感器2--传感器3--传感器4-"
                          "-传感器5--传感器6--传感器7--传感器8-");
}
inline QString allStations()
{
    // The leading 999 matches the station number that report_list.h uses for every station. The
    // constructor shows this text in the station box when the window opens for all stations.
    return QStringLiteral("999所有站点");
}
inline QString settingsGroup()
{
    return QStringLiteral("图形开始日期和图形持续天数设置：");
}
inline QString stationLabel()
{
    return QStringLiteral("站点编号：");
}
inline QString refreshButton()
{
    return QStringLiteral("刷 新");
}
inline QString startDateLabel()
{
    return QStringLiteral("数据开始日期：");
}
inline QString endDateLabel()
{
    return QStringLiteral("数据结束日期：");
}
inline QString startDateTip()
{
    return QStringLiteral("点击可以设定【数据开始日期】");
}
inline QString endDateTip()
{
    return QStringLiteral("点击可以设定【数据结束日期】");
}
inline QString resultLabel()
{
    return QStringLiteral("操作信息：");
}
inline QString resultInitial()
{
    // Ends with CR LF, so text that follows starts on a new line.
    return QStringLiteral("操作结果：\r\n");
}
inline QString outputGroup()
{
    return QStringLiteral("输出：");
}
inline QString outputGroupDisabled()
{
    return QStringLiteral("输出：[未启用，程序还没改]");
}
inline QString toTextButton()
{
    return QStringLiteral("输出当前报表到文本文件");
}
inline QString toSheetButton()
{
    return QStringLiteral("输出当前报表到Excel表格");
}
inline QString exitButton()
{
    return QStringLiteral("退 出");
}
inline QString cancelExportButton()
{
    return QStringLiteral("取消输出");
}
inline QString pleaseWait()
{
    // Set on the overlay label when the window is built, after each refresh and on every setBusy
    // call, so the overlay never keeps a stale progress text.
    return QStringLiteral("请稍等...");
}
inline QString noData()
{
    // Shown in a message box when a workbook export finds no rows.
    return QStringLiteral("该站点在设定的时间段内尚无数据！");
}
inline QString hasData()
{
    // Put into the result box by showProgress when it receives row 1.
    return QStringLiteral("该站点在设定的时间段内有数据存在！");
}
inline QString progress(int perMille)
{
    // The number is filled in as is, with no range check: 37 gives "进度：37‰".
    return QStringLiteral("进度：%1‰").arg(perMille);
}

// ---- spreadsheet export
inline QString sheetSaveTitle()
{
    return QStringLiteral("输出数据到Excel文件：");
}
inline QString sheetFilter()
{
    // A save-dialog filter. When the chosen name has no suffix, withSuffix adds ".xlsx".
    return QStringLiteral("Excel 工作簿 (*.xlsx)");
}
inline QString reportFolder()
{
    // A folder relative to ctx_.filePath. Data2ExcelTab creates it with mkpath before it proposes
    // a file inside it.
    return QStringLiteral("报表");
}
inline QString sheetProposedName()
{
    return QStringLiteral("测温数据报表.xlsx");
}
inline QString sheetDateRange()
{
    return QStringLiteral("日期范围：");
}
inline QString sheetTitleSuffix()
{
    return QStringLiteral("号站点混凝土测温数据报表");
}
inline QString sheetTimeHeading()
{
    return QStringLiteral("数据接收时间");
}
inline QString sheetStationHeading()
{
    return QStringLiteral("站点号");
}
inline QString sheetSensorHeading(int k)
{
    // k is filled in unchanged: 3 gives "3#传感器".
    return QStringLiteral("%1#传感器").arg(k);
}

// ---- text export
inline QString textSaveTitle()
{
    return QStringLiteral("输出数据到文本文件：");
}
inline QString textFilter()
{
    // A bare pattern with no description text. When the chosen name has no suffix, ".txt" is
    // added.
    return QStringLiteral("*.txt");
}
inline QString textProposedName()
{
    // Resolved through ctx_.filePath, not through reportFolder.
    return QStringLiteral("outdat.txt");
}
inline QString textTitleSuffix()
{
    return QStringLiteral("#站点 大体积砼电脑测温数据");
}

// ---- date dialog: its texts are those of the curve window's (curve_texts.h)

// ---- daily change rate
inline QString rateCaption()
{
    return QStringLiteral("每日【降温/升温】速率表：");
}
inline QString rateHeader()
{
    // Starts with a space and has its own spacing, so it is not the same text as reportHeader.
    return QStringLiteral(" ——日期——   站点编号-  -传感器1--传感器2--传感器3--传感器4-"
                          "-传感器5--传感器6--传感器7--传感器8-");
}
inline QString noValue()
{
    // Five dashes.
    return QStringLiteral("-----");
}

// ---- quick report
inline QString quickCaption()
{
    return QStringLiteral("大体积混凝土温度监测速报");
}
inline QString quickInfoGroup()
{
    return QStringLiteral("基本信息：");
}
inline QString quickProjectLabel()
{
    return QStringLiteral("工程名称：");
}
inline QString quickOrganisationLabel()
{
    return QStringLiteral("检测单位：");
}
inline QString quickStaffLabel()
{
    return QStringLiteral("检测人员：");
}
inline QString quickSaveTip()
{
    return QStringLiteral("保存基本信息");
}
inline QString quickPreview()
{
    return QStringLiteral("预览");
}
inline QString quickPrint()
{
    return QStringLiteral("打 印");
}
inline QString quickCopy()
{
    return QStringLiteral("复制报表到剪贴板");
}
inline QString quickExit()
{
    return QStringLiteral("退 出");
}
inline QString quickNeedInfo()
{
    return QStringLiteral("需要填写基本信息。");
}
inline QString quickCopied()
{
    return QStringLiteral("复制完成！");
}
inline QString quickFileName()
{
    return QStringLiteral("大体积混凝土温度监测速报.xlsx");
}
inline QString quickProjectHeading()
{
    return QStringLiteral("工程名称");
}
inline QString quickTimeHeading()
{
    return QStringLiteral("测量时间");
}
inline QString quickAirHeading()
{
    return QStringLiteral("大气温度（℃）");
}
inline QString quickSectionHeading()
{
    return QStringLiteral("监测断面");
}
inline QString quickPointHeading()
{
    return QStringLiteral("测点编号");
}
inline QString quickTemperatureHeading()
{
    return QStringLiteral("温度（℃）");
}
inline QString quickMaxDiffHeading()
{
    return QStringLiteral("最大温差（℃）");
}
inline QString quickRemarkHeading()
{
    // The inner spaces are part of the heading text.
    return QStringLiteral("备            注");
}
inline QString quickExchangeColumn()
{
    return QStringLiteral("▼本列用于数据交换");
}
inline QString quickSurface()
{
    return QStringLiteral("砼表面温度");
}
inline QString quickNoSurface()
{
    return QStringLiteral("/");
}
inline QString quickRemarks()
{
    // The \n breaks and the leading spaces on the second and third lines keep the items on
    // separate, indented lines.
    return QStringLiteral("备注：1、测点编号是检测时为了方便记忆，自编的号码。\n"
                          "      2、测点编号由小到大表示埋设位置由浅到深。\n"
                          "      3、各测点剖面位置传感器按监测方案要求进行布设。");
}
inline QString quickStaffHeading()
{
    return QStringLiteral("测量人员:");
}

} // namespace report_texts
