/*
 * Builds the operator's messages about the store files, each by filling the given file names,
 * reasons or counts into a fixed text. saveFailureReason() turns the engine's error message into a
 * short reason, which then goes into the saving-stopped texts.
 */
#pragma once

#include <QString>

// Messages of the store files' start-up checks and of recording, as the
// operator sees them (message boxes, status box, status bar, TrafficLog).
namespace storage_texts {

// `file` fills the first placeholder and `kept`, the name the damaged file was kept under, fills
// the second.
inline QString rebuiltStore(const QString& file, const QString& kept)
{
    return QStringLiteral("数据库文件“%1”已损坏，已用其中仍可读出的记录重建；"
                          "损坏的原文件保留为“%2”。")
        .arg(file, kept);
}
inline QString freshStore(const QString& file, const QString& kept)
{
    // %1 is used twice, so the damaged store and the newly created one are both shown under
    // `file`.
    return QStringLiteral("数据库文件“%1”已损坏且无法重建，原文件已原样保留为“%2”；"
                          "程序从现在起记录到新建的“%1”中。")
        .arg(file, kept);
}
inline QString damagedStoreKeptInPlace(const QString& file, const QString& why)
{
    return QStringLiteral("数据库文件“%1”已损坏，且不能另存或重建（%2）；"
                          "文件保持原样，请检查程序文件夹。")
        .arg(file, why);
}
inline QString recoveredRebuild(const QString& file)
{
    return QStringLiteral("上次中断的数据库修复已完成：“%1”已恢复。").arg(file);
}
inline QString strandedRebuildKept(const QString& file, const QString& kept)
{
    return QStringLiteral("发现上次中断的数据库修复留下的文件，已保留为“%2”；"
                          "其中的记录未并入“%1”，可在数据维护中合并。")
        .arg(file, kept);
}
inline QString backgroundCheckFailed(const QString& file, const QString& problem)
{
    return QStringLiteral("数据库文件“%1”检查发现损坏：%2。请在数据维护中执行整理。")
        .arg(file, problem);
}
inline QString readOnlyFolder()
{
    return QStringLiteral("程序文件夹只读");
}
// The same text is returned by saveFailureReason for a full disk.
inline QString diskFull()
{
    return QStringLiteral("磁盘已满");
}
// Why the measurement store refuses new readings, from the engine's message.
inline QString saveFailureReason(const QString& engineError)
{
    // Lowercased, so the match ignores case; the first matching check wins, so a message that
    // contains both "locked" and "corrupt" counts as locked.
    const QString e = engineError.toLower();
    if (e.contains(QLatin1String("readonly")) || e.contains(QLatin1String("read-only")))
        return QStringLiteral("数据库文件只读");
    if (e.contains(QLatin1String("full")))
        return diskFull();
    if (e.contains(QLatin1String("locked")) || e.contains(QLatin1String("busy")))
        return QStringLiteral("数据库文件被其他程序占用");
    if (e.contains(QLatin1String("malformed")) || e.contains(QLatin1String("not a database")) ||
        e.contains(QLatin1String("corrupt")))
        return QStringLiteral("数据库文件已损坏");
    if (e.contains(QLatin1String("unable to open")))
        return QStringLiteral("数据库文件无法打开");
    // A message that matches none of the checks is shown as it came from the engine.
    return engineError;
}
// The persistent red warning of the main screen while readings are not saved.
inline QString savingStoppedBar(const QString& reason, int kept)
{
    // `reason` fills %1 and the count of readings held in memory fills %2.
    return QStringLiteral("测量数据未能保存（%1），已暂存%2条，恢复后自动补存").arg(reason).arg(kept);
}
// The message box and TrafficLog line when saving stops.
inline QString savingStoppedMessage(const QString& reason)
{
    return QStringLiteral("测量数据未能保存：%1。\n程序继续巡检和显示，读数暂存在内存中"
                          "（最多保留最近7天），可以保存时自动按顺序补存。")
        .arg(reason);
}
inline QString savingStoppedLog(const QString& reason)
{
    return QStringLiteral("测量数据未能保存：%1，读数暂存在内存中").arg(reason);
}
inline QString savingResumed(int written)
{
    // With nothing written from memory, the shorter text without a count is used.
    if (written == 0)
        return QStringLiteral("测量数据恢复保存");
    return QStringLiteral("测量数据恢复保存，已补存%1条暂存的读数").arg(written);
}
inline QString keptReadingsDropped(int dropped)
{
    return QStringLiteral("暂存已满，最早的%1条读数未能保存").arg(dropped);
}
inline QString savingCaption()
{
    return QStringLiteral("数据未能保存");
}
inline QString storeCheckCaption()
{
    return QStringLiteral("数据库检查");
}

} // namespace storage_texts
