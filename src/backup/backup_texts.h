/*
 * Holds, as inline functions returning QString, every fixed text of the collector backup
 * retrieval: the window's captions and labels, the slot and date formats, the progress and result
 * texts of a run, the main screen's status texts during a fetch, and the log and ID marks. The
 * window finds its buttons again by their captions, so the button texts must stay distinct from
 * one another.
 */
#pragma once

#include <QString>

// Fixed texts of the collector backup retrieval.
namespace backup_texts {

// Joins the station number and the collector's hardware ID into the window's caption.
inline QString captionOf(const QString& station, const QString& collectorId)
{
    return QStringLiteral("从采集器中获取备份数据：站点编号") + station +
           QStringLiteral("，采集器硬件ID：") + collectorId;
}
inline QString selectStationFirst()
{
    return QStringLiteral("请先在图形中选定站点");
}
inline QString badStationRecord()
{
    return QStringLiteral("本站配置有误！");
}
inline QString stationDisabled()
{
    return QStringLiteral("本站已经停用！");
}
inline QString promptTitle()
{
    return QStringLiteral("提示：");
}

// Controls.
inline QString stationLabel()
{
    return QStringLiteral("站点编号：");
}
inline QString collectorLabel()
{
    return QStringLiteral("现场采集器硬件ID：");
}
inline QString dateLabel()
{
    return QStringLiteral("指定日期：");
}
inline QString slotsLabel()
{
    return QStringLiteral("日期和时间段：");
}
inline QString slotLength()
{
    return QStringLiteral("每时段30分钟");
}
// This caption, like the next five, also serves as the key button() uses to find its button.
inline QString tickAll()
{
    return QStringLiteral("时段全选");
}
inline QString tickNone()
{
    return QStringLiteral("时段全不选");
}
inline QString invertTicks()
{
    return QStringLiteral("时段反选");
}
inline QString tickMissing()
{
    return QStringLiteral("选中缺失时段");
}
inline QString run()
{
    return QStringLiteral("执行");
}
inline QString quit()
{
    return QStringLiteral("退出");
}
// Trails the text of a slot whose reading the store already holds.
inline QString storedMark()
{
    return QStringLiteral(" （已有数据）");
}

// Slot items: "08时00分～08时30分", with the address for the factory login.
inline QString slotText(const QString& start, const QString& end)
{
    return start + QStringLiteral("～") + end;
}
// For example, 25696 gives "[地址=25696]".
inline QString addressSuffix(int address)
{
    return QStringLiteral("[地址=") + QString::number(address) + QStringLiteral("]");
}
// The same format both writes and parses the date items, so any change keeps the two in step. A
// text that does not match it parses to an invalid date.
inline QString dateItemFormat()
{
    return QStringLiteral("yyyy年MM月dd日");
}
// Used for both ends of each slot's text.
inline QString slotTimeFormat()
{
    return QStringLiteral("HH时mm分");
}

// The run.
inline QString communicating()
{
    return QStringLiteral("正在通讯.....");
}
// Progress of the run: item `n` of `ticked` ticked slots.
inline QString runningItem(int ticked, int n)
{
    return QStringLiteral("共") + QString::number(ticked) + QStringLiteral("项，正在执行第 ") +
           QString::number(n) + QStringLiteral(" 项");
}
inline QString finished()
{
    return QStringLiteral("执行完毕。");
}
// Summary giving how many of the ticked slots gave valid data.
inline QString validItems(int ticked, int valid)
{
    return QString::number(ticked) + QStringLiteral("项中共有") + QString::number(valid) +
           QStringLiteral("个有效数据项。");
}
inline QString allChecked()
{
    return QStringLiteral("校验正确。");
}
// Splits the failures into slots with no backup record and communication errors.
inline QString failureDetail(int noRecord, int communication)
{
    return QStringLiteral("其中：该时段无备份数据[") + QString::number(noRecord) +
           QStringLiteral("]个，通讯错误[") + QString::number(communication) +
           QStringLiteral("]个。");
}
inline QString alreadyStoredDetail(int n)
{
    return QStringLiteral("其中：数据库中已有的数据[") + QString::number(n) +
           QStringLiteral("]个，未重复保存。");
}
inline QString alarmsDetail()
{
    return QStringLiteral("补取的数据中有超过报警温差的记录：");
}

// Status box of the main screen during FetchBackupRecord.
inline QString uploading()
{
    return QStringLiteral("正上传备份数据...");
}
inline QString noRecordStatus()
{
    return QStringLiteral("收到部分项【该时段无备份数据】信息。");
}
inline QString tooFewValuesStatus()
{
    return QStringLiteral("收到【数据个数不够，可能是通讯引起的】信息。");
}
inline QString storingStatus()
{
    return QStringLiteral("将数据整理到数据库中");
}
inline QString idleStatus()
{
    return QStringLiteral("通讯正常，空闲状态");
}
// TrafficLog item of an alarm found in back-filled readings.
inline QString alarmLogItem()
{
    return QStringLiteral("补取备份数据报警");
}
inline QString stationLogItem(const QString& station)
{
    return station + QStringLiteral("#站点");
}
// Marks the collector ID of rows read back from a collector's memory.
inline QString backupIdMark()
{
    return QStringLiteral("A");
}

} // namespace backup_texts
