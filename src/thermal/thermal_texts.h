/*
 * Gathers the user-visible texts of the thermal control as inline functions, each returning a
 * fresh QString decoded from a UTF-8 literal. The texts cover the pour settings window, messages,
 * log lines, the assessment report and the curve window. The namespace is reopened several times,
 * once per screen. The few helpers that take arguments fill %1 and %2 placeholders with
 * QString::arg, so callers receive finished sentences.
 */
#pragma once

#include <QString>

// Every text of the thermal control that the user sees: the pour settings
// window, the breach and suspect-sensor messages and the log lines.
namespace thermal_texts {

// fromUtf8 decodes the literal's bytes as UTF-8 whatever the local 8-bit codec is. Each call
// builds a new QString, so nothing is cached.
inline QString u8(const char* text) { return QString::fromUtf8(text); }

// Main screen menu entry and the settings window.
inline QString menuEntry() { return u8("温控分区与规则设置"); }
// Same text as menuEntry. They are separate functions, so either can change without touching the
// other.
inline QString windowTitle() { return u8("温控分区与规则设置"); }
inline QString pourListCaption() { return u8("浇筑分区"); }
inline QString addPour() { return u8("新增分区"); }
inline QString removePour() { return u8("删除分区"); }
inline QString save() { return u8("保存"); }
inline QString close() { return u8("关闭"); }
inline QString pourName() { return u8("分区名称"); }
inline QString placedAt() { return u8("浇筑时间"); }
inline QString stations() { return u8("所含站点（如 1,2,5）"); }
inline QString coreSensor() { return u8("核心测点传感器"); }
inline QString surfaceSensor() { return u8("表面测点传感器（0 = 按本站表面温度设置）"); }
inline QString airStation() { return u8("大气温度站点（0 = 无）"); }
inline QString airSensor() { return u8("大气温度传感器"); }
inline QString placementTemperature() { return u8("入模温度（空 = 取第一次读数）"); }
inline QString ruleSet() { return u8("温控规则"); }
inline QString datumTemperature() { return u8("基准温度 T0（℃）"); }
inline QString activationEnergy() { return u8("活化能（kJ/mol）"); }
inline QString calibration() { return u8("强度-成熟度标定（每行：成熟度℃·h,强度MPa）"); }
inline QString limitsCaption() { return u8("限值（空 = 不检查）"); }
inline QString newPourName() { return u8("新分区"); }
inline QString saved() { return u8("温控分区设置已保存。"); }
// These four texts end in a colon, so each reads as the lead-in of a longer message.
inline QString saveFailed() { return u8("温控分区设置未能保存："); }
inline QString badStations() { return u8("所含站点须为以逗号分隔的站点编号："); }
inline QString badCalibration() { return u8("标定数据格式不对，应为“成熟度,强度”："); }
inline QString badNumber() { return u8("数值格式不对："); }
inline QString promptTitle() { return u8("提示："); }

// Rule sets and rules.
inline QString ruleSetGb() { return u8("GB 50496-2018 大体积混凝土"); }
inline QString ruleSetAci() { return u8("ACI 301 / ACI 207"); }
inline QString ruleSetCustom() { return u8("自定义限值"); }
inline QString ruleRise() { return u8("温升"); }
inline QString ruleMaximum() { return u8("最高温度"); }
inline QString ruleCoreSurface() { return u8("里表温差"); }
inline QString ruleCooling() { return u8("降温速率"); }
inline QString ruleSurfaceAir() { return u8("表面与大气温差"); }

// Suspect sensors.
inline QString suspectStuck() { return u8("传感器疑似卡死"); }
inline QString suspectJump() { return u8("传感器读数跳变"); }

// Log lines and the pop-up text.
inline QString breachLog() { return u8("温控超限"); }
inline QString breachEndLog() { return u8("温控恢复"); }
inline QString suspectLog() { return u8("传感器异常"); }
inline QString suspectEndLog() { return u8("传感器恢复"); }
inline QString limitWord() { return u8("限值"); }
inline QString stationSuffix() { return u8("#站点"); }
inline QString alarmMarkTip() { return u8("有报警内容"); }

} // namespace thermal_texts

namespace thermal_texts {

// The "温控评估" report.
inline QString assessmentEntry() { return u8("温控评估"); }
inline QString assessmentTitle() { return u8("温控评估"); }
inline QString assessmentPour() { return u8("浇筑分区："); }
inline QString assessmentRules() { return u8("温控规则："); }
inline QString assessmentPlaced() { return u8("浇筑时间："); }
inline QString assessmentMade() { return u8("评估时间："); }
inline QString assessmentExport() { return u8("导出"); }
inline QString assessmentPrint() { return u8("打印"); }
inline QString assessmentNoPours() { return u8("尚未设置温控分区。"); }
inline QString assessmentExported() { return u8("温控评估已导出到："); }
inline QString assessmentExportFailed() { return u8("温控评估未能导出："); }
inline QString assessmentPrintFailed() { return u8("打印机未能启动。"); }
// A relative path that includes a folder part. It is not resolved against any folder here.
inline QString assessmentFile() { return u8("报表/温控评估.xlsx"); }
inline QString colStation() { return u8("站点"); }
inline QString colPeak() { return u8("峰值温度(℃)"); }
inline QString colPeakAt() { return u8("峰值时间"); }
inline QString colCoreSurface() { return u8("最大里表温差(℃)"); }
inline QString colCooling() { return u8("最大降温速率(℃/d)"); }
inline QString colSurfaceAir() { return u8("最大表面与大气温差(℃)"); }
inline QString colMaturity() { return u8("成熟度(℃·h)"); }
inline QString colAge() { return u8("等效龄期(h)"); }
inline QString colStrength() { return u8("估计强度(MPa，估计值)"); }
inline QString colGaps() { return u8("数据中断(>2h)"); }
inline QString breachesCaption() { return u8("超限记录"); }
inline QString colRule() { return u8("规则"); }
inline QString colFrom() { return u8("开始"); }
inline QString colTo() { return u8("结束"); }
inline QString colWorst() { return u8("最大值"); }
inline QString colLimit() { return u8("限值"); }
inline QString ongoing() { return u8("持续中"); }
inline QString noBreaches() { return u8("无超限"); }
inline QString suspectsCaption() { return u8("传感器异常记录"); }
inline QString colSensor() { return u8("传感器"); }
inline QString colSuspect() { return u8("异常类型"); }
inline QString noSuspects() { return u8("无传感器异常"); }

} // namespace thermal_texts

namespace thermal_texts {
// Limit lines of the temperature curve.
inline QString maximumLine() { return u8("最高温度限值"); }
inline QString riseLine() { return u8("温升限值"); }
} // namespace thermal_texts

namespace thermal_texts {
inline QString maturityChartTitle() { return u8("成熟度曲线（℃·h）"); }
} // namespace thermal_texts

namespace thermal_texts {
// The maturity curves of the curve window.
inline QString maturityQuantity() { return u8("成熟度(℃·h)"); }
inline QString ageQuantity() { return u8("等效龄期(h)"); }
inline QString maturityCurveTitle() { return u8("各传感器成熟度曲线"); }
inline QString ageChartTitle() { return u8("各传感器等效龄期曲线"); }
inline QString maturityAxisCaption() { return u8("成熟度℃·h"); } // printed one character a line
inline QString ageAxisCaption() { return u8("等效龄期h"); }
// The two-argument arg replaces %1 and %2 in one pass. A pour name that itself contains "%2" is
// therefore left as typed rather than replaced by the time.
inline QString maturityFromPour(const QString& pour, const QString& at)
{
    return u8("自“%1”浇筑时间 %2 起算").arg(pour, at);
}
// Single placeholder, filled with the station's placement time.
inline QString maturityFromStation(const QString& at) { return u8("自本站浇筑时间 %1 起算").arg(at); }
// Used when no placement time is set; %1 is the time the count starts from.
inline QString maturityFromChart(const QString& at) { return u8("未设浇筑时间，自 %1 起算").arg(at); }
inline QString maturityParameters(double datumC, double activation)
{
    return u8("，T0 = %1℃，E = %2 kJ/mol；读数中断超过2小时处曲线断开。")
        .arg(QString::number(datumC), QString::number(activation));
}
inline QString maturityUnreadable() { return u8("成熟度未能计算，测量数据库无法读取："); }
} // namespace thermal_texts
