/*
 * Holds every fixed text of the browsing and administration pages as inline functions that return
 * Chinese strings, some with placeholders filled from their arguments, plus the shared CSS.
 * browse_pages passes most of them through esc() before they reach HTML. style() goes unescaped
 * into the <style> element, and csvHeader() becomes the first line of the CSV download.
 */
#pragma once

#include <QString>

// Every fixed text of corvexa-web's browsing and administration pages.
namespace browse_texts {

// clang-format off
inline QString siteListTitle() { return QStringLiteral("混凝土测温数据 - 工地列表"); }
// The account id goes into the title unescaped here; html() escapes the whole title.
inline QString stationListTitle(const QString& account) { return QStringLiteral("工地 %1 - 各测点最新温度").arg(account); }
inline QString curveTitle(const QString& account, const QString& station) { return QStringLiteral("工地 %1 - %2 温度曲线").arg(account, station); }
inline QString adminTitle() { return QStringLiteral("网站管理"); }
// Used for the station link text in the station list and in the curve page title.
inline QString stationName(int station) { return QStringLiteral("%1号测点").arg(station); }
inline QString account() { return QStringLiteral("数字ID"); }
inline QString stations() { return QStringLiteral("测点数"); }
inline QString readings() { return QStringLiteral("测温数据条数"); }
inline QString lastReceived() { return QStringLiteral("最后接收"); }
inline QString created() { return QStringLiteral("开户时间"); }
inline QString visits() { return QStringLiteral("访问次数"); }
inline QString station() { return QStringLiteral("测点"); }
inline QString received() { return QStringLiteral("测温时间"); }
inline QString state() { return QStringLiteral("状态"); }
inline QString normal() { return QStringLiteral("正常"); }
inline QString sensorFault() { return QStringLiteral("传感器故障"); }
inline QString backToSites() { return QStringLiteral("返回工地列表"); }
inline QString backToStations() { return QStringLiteral("返回测点列表"); }
inline QString browse() { return QStringLiteral("浏览测温数据"); }
inline QString downloadCsv() { return QStringLiteral("下载CSV数据"); }
inline QString from() { return QStringLiteral("从"); }
inline QString to() { return QStringLiteral("到"); }
inline QString show() { return QStringLiteral("显示"); }
inline QString noReadings() { return QStringLiteral("所选时间段内没有测温数据。"); }
inline QString noSuchSite() { return QStringLiteral("没有这个工地或测点"); }
inline QString badRange() { return QStringLiteral("日期范围不正确（最多366天）"); }
inline QString notFound() { return QStringLiteral("页面不存在"); }
inline QString adminPassword() { return QStringLiteral("管理员密码"); }
inline QString login() { return QStringLiteral("登录"); }
inline QString adminRefused() { return QStringLiteral("数字ID或管理员密码不正确。"); }
inline QString rebind() { return QStringLiteral("允许更换数据发布密码"); }
inline QString rebindHelp() { return QStringLiteral("工地电脑的IP地址改变后，数据发布密码随之改变：允许更换后，工地下一次“测试服务器工作状态”时使用新的密码。"); }
inline QString rebound() { return QStringLiteral("已允许更换数据发布密码，请在工地电脑上测试服务器工作状态。"); }
inline QString actionFailed() { return QStringLiteral("操作失败。"); }
inline QString difference() { return QStringLiteral("温差℃"); }
inline QString noDifference() { return QStringLiteral("—"); }
inline QString differenceAlarm() { return QStringLiteral("温差报警"); }
// ownValue selects the text for a threshold the account set itself versus the default. Both texts
// show the number in degrees Celsius.
inline QString thresholdInUse(int threshold, bool ownValue)
{
    return ownValue ? QStringLiteral("温差报警阈值：%1℃（网站管理页设置）").arg(threshold)
                    : QStringLiteral("温差报警阈值：%1℃（默认值，可在网站管理页修改）").arg(threshold);
}
inline QString stationsInAlarm(int n) { return QStringLiteral("温差报警测点：%1个").arg(n); }
// Shown above the curve with the limit in use and the count of flagged readings.
inline QString curveAlarms(int threshold, int n)
{
    return QStringLiteral("温差超过%1℃的测温数据%2条，曲线背景以红色标出。").arg(threshold).arg(n);
}
inline QString thresholdLabel() { return QStringLiteral("温差报警阈值（℃）"); }
inline QString thresholdHelp() { return QStringLiteral("工地电脑不上传自己的报警阈值，网页按这里的阈值判断各测点是否温差报警（0到99℃的整数，默认25℃）。"); }
inline QString saveThreshold() { return QStringLiteral("保存报警阈值"); }
inline QString thresholdSaved(int threshold) { return QStringLiteral("温差报警阈值已设为%1℃。").arg(threshold); }
inline QString badThreshold() { return QStringLiteral("温差报警阈值应为0到99之间的整数，未作修改。"); }
// minutes comes from the gate's lockedMinutes() and is shown on the 429 page.
inline QString lockedOut(qint64 minutes) { return QStringLiteral("管理员密码错误次数过多，请%1分钟后再试。").arg(minutes); }
// The column order matches the cells csvDownload writes: station, MyId, date, time, collector,
// then t1 to t8.
inline QString csvHeader() { return QStringLiteral("站点编号,MyId,接收日期,接收时间,主地址,t1,t2,t3,t4,t5,t6,t7,t8"); }
inline QString footer() { return QStringLiteral("Corvexa 混凝土测温数据发布"); }
// The classes here (.bad, .done, .foot, .state, tr.alarm) are the ones the page markup uses. The
// tables are block-level with overflow-x:auto, so wide tables scroll sideways inside the page.
inline QString style()
{
    return QStringLiteral("body{font-family:sans-serif;margin:8px;background:#fff8f0}"
                          "table{border-collapse:collapse;font-size:14px;overflow-x:auto;display:block}"
                          "th,td{border:1px solid #ccc;padding:3px 6px;text-align:right;white-space:nowrap}"
                          ".bad{color:#c00}.foot{color:#888;font-size:12px}h1{font-size:18px}"
                          "tr.alarm td{background:#ffe0e0}.alarm .state{color:#c00;font-weight:bold}"
                          ".state{text-align:left}.done{color:#060}"
                          // On a phone the curve picture is drawn at less than half its size:
                          // larger letters and lines keep it readable.
                          "@media (max-width:600px){svg text{font-size:24px}svg polyline{stroke-width:3.5}}");
}
// clang-format on

} // namespace browse_texts
