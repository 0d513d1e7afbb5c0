/*
 * Supplies the fixed Chinese texts of the data maintenance window as inline functions returning a
 * QString: captions, frame titles and button labels, file dialog filters and titles, questions,
 * outcome messages and progress texts. Functions that take arguments splice them into the text by
 * plain concatenation, with no escaping or trimming. Numbers are written by QString::number in
 * decimal without grouping. The functions hold no state, so they may be called in any order and
 * from any place that builds the window or reports an outcome.
 */
#pragma once

#include <QString>

// Fixed texts of the data maintenance window.
namespace maintenance_texts {

inline QString caption()
{
    return QStringLiteral("数据维护");
}

// Frames and controls.
inline QString backupFrame()
{
    return QStringLiteral("数据备份：");
}
inline QString backupReadings()
{
    return QStringLiteral("【温度记录】数据备份");
}
inline QString backupSettings()
{
    return QStringLiteral("【设置参数】数据备份");
}
inline QString restoreFrame()
{
    return QStringLiteral("从【数据备份文件中】进行数据恢复：");
}
inline QString mergeReadings()
{
    return QStringLiteral("【温度记录】数据追加恢复");
}
inline QString restoreSettings()
{
    return QStringLiteral("【设置参数】数据恢复");
}
inline QString deleteFrame()
{
    return QStringLiteral("从数据库文件【温度记录】中删除指定的数据：");
}
inline QString deleteStationLabel()
{
    return QStringLiteral("删除指定站点的数据:");
}
inline QString chooseStationLabel()
{
    return QStringLiteral("请选择站点编号:");
}
inline QString chooseStationItem()
{
    return QStringLiteral("请选择");
}
inline QString deleteStation()
{
    return QStringLiteral("执行删除");
}
inline QString deleteAll()
{
    return QStringLiteral("删除所有的测温数据并初始化");
}
inline QString tidyFrame()
{
    return QStringLiteral("数据库碎片整理修复与压缩：");
}
inline QString tidy()
{
    return QStringLiteral("执行整理");
}
inline QString compact()
{
    return QStringLiteral("执行压缩");
}
inline QString quit()
{
    return QStringLiteral("退出");
}

// Dialogs and questions.
inline QString saveFilter()
{
    return QStringLiteral("*.mdb|*.mdb,*.ini|*.ini");
}
inline QString openFilter()
{
    return QStringLiteral("*.mdb|*.mdb");
}
// bareName goes between the square brackets exactly as given, so a name with a folder part shows
// that part too.
inline QString saveTitle(const QString& bareName)
{
    return QStringLiteral("正在备份 [") + bareName + QStringLiteral("],请指定目标文件夹:");
}
inline QString openTitle()
{
    return QStringLiteral("备份文件名:");
}
inline QString overwriteQuestion()
{
    return QStringLiteral("目标文件已经存在,文件被覆盖？");
}
inline QString passwordPrompt()
{
    return QStringLiteral("请键入系统管理员密码：");
}
inline QString irreversibleQuestion()
{
    return QStringLiteral("本操作用于系统的初始化，数据删除后不可逆转，继续进行吗？");
}
inline QString administratorPassword()
{
    return QStringLiteral("pirlax");
}

// Outcomes.
inline QString done()
{
    return QStringLiteral("完成！");
}
inline QString noFileName()
{
    return QStringLiteral("没有指定文件名，或操作被取消！");
}
inline QString failed()
{
    return QStringLiteral("操作失败！");
}
inline QString wrongBackupFormat()
{
    return QStringLiteral("备份文件格式不对！操作失败！");
}
inline QString chooseStationFirst()
{
    return QStringLiteral("请选择站点！");
}
inline QString wrongPassword()
{
    return QStringLiteral("密码错误，对不起——您无权进行该项操作！");
}
// The counts are written unchanged and labelled KB, so the caller must pass kilobytes, not bytes;
// for example 2048 and 512 give "数据库压缩前共2048KB个字节，数据库压缩后共512KB个字节，完成！".
inline QString compactResult(qint64 kbBefore, qint64 kbAfter)
{
    return QStringLiteral("数据库压缩前共") + QString::number(kbBefore) +
           QStringLiteral("KB个字节，数据库压缩后共") + QString::number(kbAfter) +
           QStringLiteral("KB个字节，完成！");
}
inline QString promptTitle()
{
    return QStringLiteral("提示：");
}

// Outcomes of the safeguards around the operations.
inline QString accessBackup()
{
    return QStringLiteral("备份文件是旧版程序的Access数据库，本程序不能读取！操作失败！");
}
inline QString settingsFileAsReadings()
{
    return QStringLiteral("备份文件是【设置参数】数据库，不是【温度记录】数据库！操作失败！");
}
inline QString readingsFileAsSettings()
{
    return QStringLiteral("备份文件是【温度记录】数据库，不是【设置参数】数据库！操作失败！");
}
inline QString damagedBackup()
{
    return QStringLiteral("备份文件已经损坏！操作失败！");
}
inline QString backupIsStore()
{
    return QStringLiteral("备份文件就是当前使用的数据库文件！操作失败！");
}
inline QString safetyCopyFailed()
{
    return QStringLiteral("无法在dataBAK文件夹中保存操作前的数据副本，数据未作任何改动！操作失败！");
}
// The path follows the full-width colon as given, so it shows in whatever separator form the
// caller built it.
inline QString safetyCopyNote(const QString& path)
{
    return QStringLiteral("操作前的数据已保存到：") + path;
}
// For example added 10 and skipped 3 give "共追加10条记录，已有的3条记录未重复追加。"; zero counts are written as 0,
// not left out.
inline QString mergeCounts(qint64 added, qint64 skipped)
{
    return QStringLiteral("共追加") + QString::number(added) + QStringLiteral("条记录，") +
           QStringLiteral("已有的") + QString::number(skipped) + QStringLiteral("条记录未重复追加。");
}
// The engine's message is appended unchanged, so an empty message leaves only the label.
inline QString reason(const QString& engineText)
{
    return QStringLiteral("原因：") + engineText;
}
// The problems text follows the colon directly, so a multi-line report from the integrity check
// keeps its own line breaks.
inline QString tidyProblems(const QString& problems)
{
    return QStringLiteral("数据库检查发现问题，已尽量修复：") + problems;
}
inline QString progressCopy()
{
    return QStringLiteral("正在复制数据……");
}
inline QString progressMerge()
{
    return QStringLiteral("正在追加数据……");
}
inline QString progressCompact()
{
    return QStringLiteral("正在压缩数据库……");
}
inline QString progressTidy()
{
    return QStringLiteral("正在整理数据库……");
}

// The interval of the automatic backup (main screen menu "启用数据自动备份").
inline QString autoBackupQuestion(const QString& programFolder, int hours)
{
    // programFolder is joined directly before "dataBAK/", so it must end with a path separator:
    // "/opt/app/" gives "/opt/app/dataBAK/", while "/opt/app" would give "/opt/appdataBAK/". Lines
    // are split with \r\n, and the times in the first line use full-width digits.
    return QStringLiteral("数据备份功能总是开启的，默认每日１２：０２及０：０２，\r\n"
                          "数据将自动备份到以下文件夹中：\r\n“") +
           programFolder + QStringLiteral("dataBAK/”。\r\n\r\n你的上次设置值是") +
           QString::number(hours) + QStringLiteral("小时，需要修改吗？");
}
inline QString autoBackupPrompt()
{
    return QStringLiteral("请输入自动备份的间隔时间（小时）");
}
inline QString settingsTitle()
{
    return QStringLiteral("设置");
}

} // namespace maintenance_texts
