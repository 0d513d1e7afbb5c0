/*
 * Turns the interval label's caption into a unit and a number of seconds. It also renders that
 * interval as the status-bar text and as the countdown text the scheduler shows at each tick.
 */
#include "acquisition/patrol_interval.h"

#include "acquisition/value_forms.h"
#include "common/text_number.h"

PatrolInterval PatrolInterval::fromCaption(const QString& caption)
{
    PatrolInterval interval;
    if (caption.contains(QString::fromUtf8("手动"))) {
        interval.unit = Unit::Manual;
        return interval;
    }
    if (caption.contains(QString::fromUtf8("分钟"))) {
        interval.unit = Unit::Minutes;
        interval.seconds = leadingNumber(caption) * 60.0;
    }
    // This test runs after the minutes case, so a caption holding both units ends up with the
    // seconds value. "30分钟" alone gives 1800 seconds.
    if (caption.contains(QString::fromUtf8("秒"))) {
        interval.unit = Unit::Seconds;
        interval.seconds = leadingNumber(caption);
    }
    return interval;
}

QString PatrolInterval::panelText() const
{
    if (manual())
        return QString::fromUtf8("巡检间隔:手动模式");
    QString suffix;
    if (unit == Unit::Minutes)
        suffix = QString::fromUtf8("。");
    else if (unit == Unit::Seconds)
        suffix = QString::fromUtf8("，该值被用于试验构件控制器。");
    return QString::fromUtf8("巡检间隔:") + value_forms::generalNumberText(seconds) +
           QString::fromUtf8("秒") + suffix;
}

QString PatrolInterval::countdownText(long long tickCounter) const
{
    if (manual())
        return QString::fromUtf8("巡检:手动模式");
    // Seconds left are the interval minus the ticks counted since the last patrol: 1800 seconds at
    // counter 1750 shows 50.
    return QString::fromUtf8("离下次自动巡检还有：") +
           value_forms::generalNumberText(seconds - static_cast<double>(tickCounter)) +
           QString::fromUtf8("秒");
}
