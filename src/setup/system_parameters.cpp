/*
 * Reads and writes the system-parameter and alarm settings through readSetting/writeSetting,
 * builds the interval list and the change-log lines, and sends the adapter frames. Booleans are
 * stored as "1"/"0" by flag(). The system flags read back as on only when their leading number
 * equals 1, while the alarm flag is on for any nonzero value. saveOnExit writes the interval and
 * then hands the remaining keys to saveOtherSettings, which is also called on its own.
 */
#include "setup/system_parameters.h"

#include "common/text_number.h"
#include "config/setting_keys.h"
#include "device/command_set.h"
#include "device/usb_link.h"
#include "setup/setup_texts.h"
#include "setup/station_extras.h"

#include <cmath>

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString SystemParameters::pauseNumber() const
{
    // Formats with up to 15 significant digits and no trailing zeros: a value of 2.5 is stored as
    // "2.5" and 3 as "3".
    const double value = leadingNumber(pause);
    return QString::number(value, 'g', 15);
}

QStringList intervalEntries()
{
    QStringList entries{QStringLiteral("手动")};
    for (int minutes : {1, 2, 3, 4, 5, 10, 15, 20, 30, 60, 90, 120, 150, 180, 240})
        entries << QStringLiteral("%1 分钟").arg(minutes);
    return entries;
}

SystemParameters readSystemParameters(const AppContext& ctx)
{
    SystemParameters p;
    p.interval = readSetting(ctx, keys::TimeDistDialog);
    // Only a leading number of exactly 1 counts as on; "0", empty or "2" all read as off.
    p.powerSave = leadingNumber(readSetting(ctx, keys::PowerSave)) == 1;
    p.buzzerMute = leadingNumber(readSetting(ctx, keys::SpqMuteDialog)) == 1;
    p.pause = readSetting(ctx, keys::StationPause);
    return p;
}

void saveOtherSettings(const AppContext& ctx, const SystemParameters& p)
{
    writeSetting(ctx, keys::PowerSave, flag(p.powerSave));
    writeSetting(ctx, keys::SpqMuteDialog, flag(p.buzzerMute));
    writeSetting(ctx, keys::StationPause, p.pauseNumber());
}

QString saveOnExit(const AppContext& ctx, const SystemParameters& p)
{
    const QString interval = p.interval.trimmed();
    writeSetting(ctx, keys::TimeDistDialog, interval);
    saveOtherSettings(ctx, p);
    return interval;
}

std::vector<QStringList> systemChangeLog(const QString& time, const SystemParameters& p)
{
    return {
        {QStringLiteral("▼") + time},
        {QStringLiteral("自动查询时间间隔设置"), p.interval.trimmed()},
        {QStringLiteral("        省电模式设置"), flag(p.powerSave)},
        {QStringLiteral("      适配器静音设置"), flag(p.buzzerMute)},
        {QStringLiteral("    站点间查询间设置"), p.pauseNumber()},
    };
}

void sendAdapterSettings(UsbLink& link, const SystemParameters& p,
                         const std::function<void(const QString&)>& status)
{
    // The clock frame goes out before any status text; the status box is updated only before the
    // power frame.
    SetAdapterClock(link);
    status(setup_texts::configuringPower());
    SetCollectorPower(link, p.powerSave ? 0 : 1);
    link.WaitSeconds(3);
    SetBuzzer(link, p.buzzerMute ? 0 : 1);
}

AlarmSettings readAlarmSettings(const AppContext& ctx)
{
    AlarmSettings s;
    s.threshold = readSetting(ctx, keys::AlarmThreshold);
    // Unlike the system flags, any nonzero leading number turns the alarm on.
    s.enabled = leadingNumber(readSetting(ctx, keys::AlarmEnabled)) != 0;
    return s;
}

AlarmOutcome saveAlarmSettings(const AppContext& ctx, const AlarmSettings& loaded,
                               const QString& listText, bool enabled)
{
    // A text that is not a number would read as 0 and switch the alarm on for
    // every reading: it is refused like a number out of range.
    const QString text = listText.trimmed();
    const bool isNumber = isDecimalText(text);
    // Non-numeric text becomes -1, so it can never match the loaded value and falls through to the
    // range check. Numbers are rounded to nearest, ties to even under the default rounding mode:
    // "24.6" -> 25, "24.5" -> 24.
    const double value = isNumber ? std::nearbyint(leadingNumber(text)) : -1;
    const double loadedValue = std::nearbyint(leadingNumber(loaded.threshold));
    // The comparison uses rounded values, so "25.2" against a stored "25" with the same flag
    // counts as unchanged and writes nothing. A stored out-of-range value retyped unchanged also
    // returns Unchanged, because this test runs before the range check.
    if (isNumber && value == loadedValue && enabled == loaded.enabled)
        return AlarmOutcome::Unchanged;
    if (!isNumber || value < 0 || value > 99)
        return AlarmOutcome::OutOfRange;
    // Only the whole number is stored, so "7.4" is written as "7".
    writeSetting(ctx, keys::AlarmThreshold, QString::number(static_cast<int>(value)));
    writeSetting(ctx, keys::AlarmEnabled, flag(enabled));
    return AlarmOutcome::Saved;
}
