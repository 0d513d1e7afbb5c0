/*
 * Runs patrols: each configured station is read in slot order with a few attempts, the failed ones
 * get a second round, and the outcome goes to the status box and the traffic log. Station records
 * are seven ';'-separated fields, parsed anew by entry() each time they are needed, because
 * settings can change during the pauses. A TickPause on the scheduler brackets each device
 * exchange, so an automatic tick cannot start a second exchange in the middle of one. Power saving
 * switches the collectors on before the reads and off after the relay-off frame.
 */
#include "acquisition/patrol.h"

#include "acquisition/adapter_commands.h"
#include "acquisition/utf8_text.h"
#include "common/text_number.h"
#include "config/setting_keys.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRecordFields = 7;
constexpr int kFirstPassAttempts = 3;
constexpr int kRetryAttempts = 2;
constexpr int kPowerOnSeconds = 3;
constexpr int kLongestPause = 327;
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

std::optional<PatrolRunner::StationEntry> PatrolRunner::entry(int slot, QString* firstField) const
{
    // No record text means a deleted slot.
    const std::optional<QString> text = stations_.recordText(slot);
    if (!text)
        return std::nullopt;
    const QStringList fields = text->split(QLatin1Char(';'));
    // The first field is handed out before the field count is checked, so a malformed record can
    // still be named in the patrol summary.
    if (firstField)
        *firstField = fields.value(0);
    if (fields.size() != kRecordFields)
        return std::nullopt;
    StationEntry station;
    station.firstField = fields[0];
    station.number = fields[0].trimmed();
    station.sensorFlags = fields[5].trimmed();
    // Enabled when the last field's leading number is not zero.
    station.enabled = leadingNumber(fields[6]) != 0.0;
    // An ID that is no ID would address some other device: a station that is
    // to be read with one is badly configured. A disabled station is never
    // addressed, so its ID does not matter.
    const std::optional<HardwareId> id = hardwareIdFromText(fields[1]);
    if (!id && station.enabled)
        return std::nullopt;
    station.id = id.value_or(HardwareId{});
    station.idUsable = id.has_value();
    return station;
}

int PatrolRunner::pauseSeconds() const
{
    // Rounded, then clamped to 0..327 seconds: "5.6" gives 6 and "400" gives 327.
    const double seconds = std::nearbyint(leadingNumber(readSetting(ctx_.app, keys::StationPause)));
    return static_cast<int>(std::clamp(seconds, 0.0, double(kLongestPause)));
}

bool PatrolRunner::powerSaving() const
{
    return leadingNumber(readSetting(ctx_.app, keys::PowerSave)) == 1.0;
}

void PatrolRunner::showReading(const StationEntry& station)
{
    ctx_.status(u8("正在查看") + station.number + u8("＃站数据..."));
    ctx_.model.setLabel1Text(station.number + QLatin1Char('#'));
    ctx_.model.setLabel1Visible(true);
}

bool PatrolRunner::readWithAttempts(const StationEntry& station, int slot, int storeFlag,
                                    int attempts)
{
    StationRequest request;
    request.slot = slot;
    request.stationNumber = station.number;
    request.id = station.id;
    request.sensorFlags = station.sensorFlags;
    request.storeFlag = storeFlag;
    // Stops at the first successful read, so a station answering on the first try costs one
    // exchange.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (reader_.ReadStation(request))
            return true;
    }
    return false;
}

void PatrolRunner::pause(int seconds)
{
    ctx_.status(u8("延时中..."));
    // Keep-awake frames are sent before and after the wait, so the link is refreshed on both sides
    // of a pause of up to 327 seconds.
    SendKeepAwake(ctx_.link);
    ctx_.link.WaitSeconds(seconds);
    SendKeepAwake(ctx_.link);
    ctx_.link.processEvents();
}

void PatrolRunner::Patrol(int storeFlag)
{
    // The adapter clock is set before any read, so the readings of this patrol carry the PC's
    // time.
    SetAdapterClock(ctx_.link);
    const bool saving = powerSaving();
    if (saving) {
        ctx_.status(u8("正在接通电源..."));
        SetCollectorPower(ctx_.link, 1);
        ctx_.link.WaitSeconds(kPowerOnSeconds);
    }

    const int pauseLength = pauseSeconds();
    int problems = 0;
    int retryFailures = 0;
    int configProblems = 0;
    std::vector<int> retry;
    const QDateTime started = ctx_.clock.now();
    QString summary =
        started.toString(u8("yyyy年MM月dd日")) + started.toString(QStringLiteral("HH:mm")) + kCrLf;

    // A station's ID is checked only when it is enabled, so a disabled station with an unreadable
    // ID is skipped quietly rather than counted as misconfigured.
    for (int slot = 1; slot <= stations_.slotCount(); ++slot) {
        if (!stations_.recordText(slot))
            continue; // a deleted station
        QString firstField;
        const std::optional<StationEntry> station = entry(slot, &firstField);
        if (!station) {
            // Never read, so never silent: named in the summary and the log.
            summary += firstField + u8("#站配置有误；") + kCrLf;
            ++problems;
            ++configProblems;
            ctx_.log({ctx_.logTime(), firstField + u8("#站点"),
                      u8("站点配置有误，未查询：") + stations_.recordText(slot).value_or(QString())});
        } else if (station->enabled) {
            showReading(*station);
            ctx_.model.setLabelTextColour(slot, MainScreenModel::red());
            // Three first-pass attempts; a failing station is queued for a second round instead of
            // being reported at once.
            if (!readWithAttempts(*station, slot, storeFlag, kFirstPassAttempts)) {
                retry.push_back(slot);
                ++problems;
                ctx_.log({ctx_.logTime(), station->number + u8("#站点"), u8("HID方式查询失败。")});
            }
            // Pauses only after an enabled station, so disabled or misconfigured slots add no
            // delay.
            pause(pauseLength);
        }
        // Runs for every slot that has a record, so a station left red by an earlier interrupted
        // read turns black again.
        ctx_.model.setLabelTextColour(slot, MainScreenModel::black());
        ctx_.model.setLabel1Text(QString());
    }

    if (problems > 0) {
        for (int slot : retry) {
            const std::optional<StationEntry> station = entry(slot, nullptr);
            // The record is parsed again because it may have been edited during the pauses. A
            // station now unparsable, disabled-with-bad-ID or otherwise unreadable is skipped and
            // not counted as a retry failure.
            if (!station || !station->idUsable)
                continue; // edited meanwhile into something that cannot be read
            showReading(*station);
            if (!readWithAttempts(*station, slot, storeFlag, kRetryAttempts)) {
                summary += station->firstField + u8("#站通讯故障；") + kCrLf;
                ctx_.model.setPopupColour(slot, MainScreenModel::red());
                ++retryFailures;
                ctx_.log(
                    {ctx_.logTime(), station->number + u8("#站点"), u8("HID方式重新查询失败。")});
            }
            // The pop-up is shown for every retried station, whether the retry worked or not; only
            // failures turn it red.
            ctx_.model.setPopupVisible(slot, true);
            ctx_.link.processEvents();
            pause(pauseLength);
        }
    }

    // problems also counts first-pass failures that later recovered, so it is not used here: two
    // stations failing once and then answering still end as "通讯正常，空闲状态".
    ctx_.status(retryFailures + configProblems == 0 ? u8("通讯正常，空闲状态") : summary);
    ctx_.model.setLabel1Text(QString());
    ctx_.model.setLabel1Visible(false);
    ctx_.log({ctx_.logTime(), u8("查询过程完成。")});
    // The relay-off frame is sent before power saving switches the collectors off.
    SendAdapterRelayOff(ctx_.link);
    if (saving)
        SetCollectorPower(ctx_.link, 0);
}

void PatrolRunner::reportUsbLineMissing()
{
    ctx_.log({ctx_.logTime(), u8("USB-HID器件脱线，查询无法进行。")});
    ctx_.status(u8("USB器件脱线，请检查..."));
    ctx_.host.showMessage(u8("USB器件脱线，请检查！"), u8("提示："));
}

// The tick is held only for the USB check, so it runs again during the message box that may
// follow.
bool PatrolRunner::usbLineOnline()
{
    TickPause paused(tick_);
    return adapter_.UsbIsOnLineYN();
}

// The tick is stopped while the commands talk to the devices, and runs while
// their dialogs and message boxes wait for the operator: an automatic patrol due
// meanwhile is not held up (it runs inside the dialog, between two exchanges of
// the command, never inside one).
void PatrolRunner::QueryAllStations()
{
    // Right 2 is asked before the USB line is checked; QueryOneStation checks the USB line first.
    if (!ctx_.host.CheckRight(2))
        return;
    if (!usbLineOnline()) {
        reportUsbLineMissing();
        return;
    }
    // Held for the whole patrol and released when the function returns.
    TickPause paused(tick_);
    ctx_.status(u8("USB器件在线。"));
    ctx_.model.setPort(linkStateText(LinkState::Connected), linkStateColour(LinkState::Connected));
    Patrol(0);
}

void PatrolRunner::QueryOneStation(int selectedSlot)
{
    if (!usbLineOnline()) {
        reportUsbLineMissing();
        return;
    }
    ctx_.status(u8("USB器件在线。"));
    ctx_.model.setPort(linkStateText(LinkState::Connected), linkStateColour(LinkState::Connected));
    // A slot below 1 means no station is selected on the map.
    if (selectedSlot < 1) {
        ctx_.host.showMessage(u8("请先在图形中选定站点"), QString());
        return;
    }
    if (!ctx_.host.CheckRight(2))
        return;

    const QDateTime started = ctx_.clock.now();
    const QString header =
        started.toString(u8("yyyy年MM月dd日")) + kCrLf + started.toString(u8("HH时mm分")) + kCrLf;
    const std::optional<StationEntry> station = entry(selectedSlot, nullptr);
    if (!station) {
        ctx_.host.showMessage(u8("本站配置有误！"), u8("提示："));
        return;
    }
    if (!station->enabled) {
        ctx_.host.showMessage(u8("本站已经停用！"), u8("提示："));
        return;
    }

    // The busy flag makes the lamp flash until the end of this function; every message-box exit
    // above comes before it, so they never leave it set.
    ctx_.model.setBusy(true);
    TickPause paused(tick_);
    const bool saving = powerSaving();
    if (saving) {
        ctx_.status(u8("正在接通电源..."));
        SetCollectorPower(ctx_.link, 1);
        ctx_.link.WaitSeconds(kPowerOnSeconds);
    }

    showReading(*station);
    // Single queries store with flag 0 and get two attempts, with no second round.
    if (readWithAttempts(*station, selectedSlot, 0, kRetryAttempts))
        ctx_.status(u8("通讯正常，空闲状态"));
    else
        ctx_.status(header + station->number + u8("#站点通讯故障；") + kCrLf);

    ctx_.model.setLabel1Text(QString());
    ctx_.model.setLabel1Visible(false);
    SendAdapterRelayOff(ctx_.link);
    // The adapter clock is set after this read, while Patrol sets it before its reads.
    SetAdapterClock(ctx_.link);
    if (saving)
        SetCollectorPower(ctx_.link, 0);
    ctx_.model.setBusy(false);
}
