/*
 * Supplies every caption, label, preset and result text of the factory bench window as inline
 * functions that each return a fresh QString. The window code and the factory mode logic share
 * these texts. Most of the functions return fixed literals. displayShouldRead builds its text from
 * an argument. The two presets also serve as the starting contents of the editable ID fields.
 */
#pragma once

#include <QString>

// Captions, labels and result texts of the factory window.
namespace factory_texts {

inline QString caption()
{
    return QStringLiteral("工厂调试模式");
}
inline QString adapterFrame()
{
    return QStringLiteral("针对【MEGA8】型号的数据适配器：");
}
inline QString adapterIdLabel()
{
    return QStringLiteral("工厂内对单个数据适配器编号（10000000～99999999）：");
}
inline QString adapterIdPreset()
{
    // This preset is the lowest number in the range that adapterIdLabel states, so the field
    // starts out holding a valid ID.
    return QStringLiteral("10000000");
}
inline QString collectorFrame()
{
    return QStringLiteral("针对【MEGA8+ADS1100】型号的数据采集器：");
}
inline QString broadcastTestLabel()
{
    return QStringLiteral("工厂内测单个采集器的４８５通讯，广播方式，与其ＩＤ号无关：");
}
inline QString collectorIdLabel()
{
    return QStringLiteral("工厂内对单个采集器编号（0001～9999）：");
}
inline QString collectorIdPreset()
{
    // This preset has four digits and lies inside the 0001～9999 range that collectorIdLabel
    // states.
    return QStringLiteral("1000");
}
inline QString rateFixedLabel()
{
    return QStringLiteral("波特率设定：PC－>MCU,4800BPS固定。");
}
inline QString rateChoiceLabel()
{
    return QStringLiteral("ＭＣＵ－>ＰＣ波特率设定：默认2400,为了调试，可以改为4800");
}
inline QString send()
{
    return QStringLiteral("发送");
}
inline QString test()
{
    return QStringLiteral("测试");
}
inline QString changeRate()
{
    return QStringLiteral("修改单片机上行波特率");
}
inline QString feedback()
{
    return QStringLiteral("反馈：");
}
inline QString exitButton()
{
    return QStringLiteral("退 出");
}
inline QString exitQuestion()
{
    return QStringLiteral("退出前，请确认修改单片机上行波特率为２４００");
}

inline QString contactingCollector()
{
    return QStringLiteral("正联络【数据采集器】...");
}
inline QString contactingAdapter()
{
    return QStringLiteral("正联络【数据适配器】...");
}
inline QString collectorSilent()
{
    return QStringLiteral("没有收到【数据采集器】的应答");
}
inline QString collectorAnswered()
{
    return QStringLiteral("【数据采集器】应答正常！");
}
inline QString collectorNoAnswer()
{
    return QStringLiteral("【数据采集器】无应答！");
}
inline QString collectorIdRange()
{
    return QStringLiteral("编号应该在“0001～9999”范围内");
}
// What the collector's display should read after a rate change ("2400").
inline QString displayShouldRead(int rateHundreds)
{
    // The caller passes the rate in hundreds and the function appends "00", so an argument of 24
    // yields a text that ends in “2400”.
    return QStringLiteral("【数据采集器】上应该显示“") + QString::number(rateHundreds) +
           QStringLiteral("00”");
}
// A rate that no collector can take (not a number, or too large for the frame).
inline QString rateRange()
{
    // The upper bound is 255 hundreds plus 99, so 25599 is the largest value the message admits.
    return QStringLiteral("波特率应该在“100～25599”范围内");
}

} // namespace factory_texts
