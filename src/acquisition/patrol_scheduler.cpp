/*
 * Drives the main window from three repeating clock timers: the one-second tick, the half-second
 * flash timer and a one-second live timer. The tick shows date, time and countdown and runs the
 * automatic patrol, the backup and the soft-restart check. The live timer shows the time while the
 * tick is held up. Device commands pause the tick through the counted stopTick/startTick pair. The
 * patrol's monotonic start time is shared with showLiveTime so the countdown keeps moving during a
 * patrol.
 */
#include "acquisition/patrol_scheduler.h"

#include "acquisition/adapter_commands.h"
#include "acquisition/auto_backup_interval.h"
#include "acquisition/patrol_interval.h"
#include "acquisition/utf8_text.h"
#include "common/text_number.h"
#include "config/setting_keys.h"
#include "storage/store_copy.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdlib>

namespace {

// A backup is due in minute 2 of each hour divisible by the backup setting; with 6 hours that is
// 00:02, 06:02, 12:02 and 18:02.
constexpr int kBackupMinute = 2;
// A soft-restart setting reading 0 means 720 minutes, and any setting below 5 minutes is raised to
// 5.
constexpr int kDefaultRestartMinutes = 720;
constexpr int kShortestRestartMinutes = 5;
constexpr int kIndicatorEveryFlashTicks = 5;

} // namespace

bool copyMeasurementStoreToBackup(const AppContext& app, const QDateTime& now)
{
    const QString folder = app.filePath(QStringLiteral("dataBAK"));
    QDir().mkpath(folder);
    const QString target =
        folder + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMddHHmm")) + u8(".mdb");
    // The file name only resolves to the minute, so a second call within the same minute returns
    // false rather than overwriting the earlier copy.
    if (QFile::exists(target))
        return false;
    // Through the engine: a consistent snapshot even while a reading is written.
    return copyStoreFile(app.measurementStoreFile(), target).ok();
}

PatrolScheduler::PatrolScheduler(const AcquisitionContext& context, PatrolRunner& patrol,
                                 AdapterCommands& adapter)
    : ctx_(context), patrol_(patrol), adapter_(adapter)
{
}

PatrolScheduler::~PatrolScheduler()
{
    stop();
}

void PatrolScheduler::start()
{
    // Stopping first means a repeated start never leaves a second set of timers running.
    stop();
    started_ = true;
    startTime_ = ctx_.clock.now();
    tickCounter_ = 0;
    tickStops_ = 0;
    startTick();
    flashTimer_ = ctx_.clock.repeating(kFlashMs, [this] { FlashTimer(); });
    liveTimer_ = ctx_.clock.repeating(kTickMs, [this] { showLiveTime(); });
}

void PatrolScheduler::stop()
{
    started_ = false;
    if (tickTimer_)
        ctx_.clock.cancel(tickTimer_);
    if (flashTimer_)
        ctx_.clock.cancel(flashTimer_);
    if (liveTimer_)
        ctx_.clock.cancel(liveTimer_);
    tickTimer_ = flashTimer_ = liveTimer_ = 0;
}

void PatrolScheduler::stopTick()
{
    ++tickStops_;
    if (tickTimer_)
        ctx_.clock.cancel(tickTimer_);
    tickTimer_ = 0;
}

void PatrolScheduler::startTick()
{
    // Each start undoes one stop. After two nested stops the count is 2; the first start leaves 1
    // and creates no timer, and the second reaches 0 and creates it. A start without a matching
    // stop leaves the count at 0.
    if (tickStops_ > 0)
        --tickStops_;
    // There is no tick timer before start() or after stop(), and there is never a second one.
    if (!started_ || tickStops_ > 0 || tickTimer_)
        return;
    tickTimer_ = ctx_.clock.repeating(kTickMs, [this] { TimerForTimeShow(); });
}

void PatrolScheduler::TimerForTimeShow()
{
    if (inTick_)
        return; // a tick restarted inside a running tick waits for it to end
    inTick_ = true;
    ctx_.host.keepMapCoveringFrame();
    const QDateTime now = ctx_.clock.now();
    ctx_.model.setPanelText(4, now.toString(QStringLiteral("yyyy-MM-dd")));
    ctx_.model.setPanelText(6, now.toString(QStringLiteral("HH:mm:ss")));
    ++tickCounter_;

    const PatrolInterval shown = interval();
    // Panel 7 is written again at every tick because the flash timer may have replaced it with the
    // internet indicator.
    ctx_.model.setPanelText(7, intervalPanelText_);
    ctx_.model.setLabel6Text(shown.countdownText(tickCounter_));
    // The patrol is due once the counted ticks reach the interval: with a 30-minute caption, on
    // the 1800th tick after the counter was cleared.
    const bool patrolDue = !shown.manual() && static_cast<double>(tickCounter_) >= shown.seconds;
    if (patrolDue)
        automaticPatrol();

    // Only a patrol lets time pass within the tick.
    const QDateTime after = patrolDue ? ctx_.clock.now() : now;
    automaticBackup(after);
    softRestartCheck(after);
    inTick_ = false;
    if (afterTick)
        afterTick();
}

void PatrolScheduler::automaticPatrol()
{
    ctx_.log({u8("▼") + ctx_.logTime()});
    ctx_.log({u8("      自动定时查询开始")});
    if (!ctx_.link.isLinkStarted())
        ctx_.link.StartLink();
    ctx_.link.WaitSeconds(1);

    if (!adapter_.UsbIsOnLineYN()) {
        ctx_.log({ctx_.logTime(), u8("USB-HID器件脱线，查询无法进行。")});
        ctx_.status(u8("USB器件脱线，请检查..."));
        ctx_.model.setPort(linkStateText(LinkState::Disconnected),
                           linkStateColour(LinkState::Disconnected));
        return; // the counter stays due: the next tick tries again
    }
    ctx_.status(u8("USB器件在线。"));
    ctx_.model.setPort(linkStateText(LinkState::Connected), linkStateColour(LinkState::Connected));
    ctx_.model.setLabel5Text(u8("上次自动巡检于：") + ctx_.clock.now().toString(u8("HH时mm分")));
    tickCounter_ = 0;
    // The time the patrol takes counts towards the next interval. It is measured
    // on the monotonic clock, so a patrol across midnight (or a clock set while
    // it runs) does not make the next one due at once.
    const std::int64_t startedMs = ctx_.clock.monotonicMs();
    patrolStartedMs_ = startedMs;
    // Clears the shared start time on every return path, which stops showLiveTime from drawing a
    // patrol countdown.
    struct PatrolEnd {
        std::int64_t& started;
        ~PatrolEnd() { started = -1; }
    } patrolEnd{patrolStartedMs_};

    // The second query is sent only when the first one fails.
    if (!adapter_.SeeDateJet() && !adapter_.SeeDateJet())
        return; // adapter silent: next attempt one full interval later

    ctx_.link.WaitSeconds(3);
    patrol_.Patrol(-1);
    if (leadingNumber(readSetting(ctx_.app, keys::RelayControlUsed)) != 0.0 &&
        ctx_.model.statusText().contains(u8("通讯正常")))
        ctx_.host.AutoRunRelays();

    // The counter resumes at the patrol's length. A 95.4-second patrol sets it to 95, so with 1800
    // seconds the next patrol is due 1705 ticks later.
    tickCounter_ = std::llround(std::abs(ctx_.clock.monotonicMs() - startedMs) / 1000.0);
}

void PatrolScheduler::showLiveTime()
{
    // The live timer writes only while the tick is stopped or while a tick is still running, as
    // during a patrol.
    if (!inTick_ && tickTimer_)
        return; // the tick itself keeps them
    const QDateTime now = ctx_.clock.now();
    ctx_.model.setPanelText(4, now.toString(QStringLiteral("yyyy-MM-dd")));
    ctx_.model.setPanelText(6, now.toString(QStringLiteral("HH:mm:ss")));
    if (patrolStartedMs_ < 0)
        return;
    // The time the patrol has taken so far counts towards the next interval.
    const std::int64_t elapsed = (ctx_.clock.monotonicMs() - patrolStartedMs_) / 1000;
    ctx_.model.setLabel6Text(interval().countdownText(elapsed));
}

const PatrolInterval& PatrolScheduler::interval()
{
    const QString& caption = ctx_.model.intervalCaption();
    // The panel text is non-null once anything has been parsed, so a null value marks the first
    // call.
    if (intervalPanelText_.isNull() || caption != intervalCaption_) {
        intervalCaption_ = caption;
        interval_ = PatrolInterval::fromCaption(caption);
        intervalPanelText_ = interval_.panelText();
    }
    return interval_;
}

void PatrolScheduler::automaticBackup(const QDateTime& now)
{
    // The setting is read only in the minute a copy may be due, not at every tick.
    if (now.time().minute() != kBackupMinute || now.time().hour() % autoBackupHours(ctx_.app) != 0) {
        // Leaving the due minute re-arms the copy, so the 60 ticks inside that minute make only
        // one copy.
        backupDone_ = false;
        return;
    }
    if (backupDone_)
        return;
    backupDone_ = true;
    // The label is updated before the copy, whatever the copy's result.
    ctx_.model.setBackupLabel(u8("数据备份于") + now.toString(QStringLiteral("MM.dd HH:mm")), true);
    copyMeasurementStoreToBackup(ctx_.app, now);
}

void PatrolScheduler::softRestartCheck(const QDateTime& now)
{
    auto toMinute = [](const QDateTime& t) {
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
    };
    // The running time is counted in whole minutes, so the settings are read
    // once a minute, not at every tick.
    const QDateTime minute = toMinute(now);
    // restartCheckedMinute_ starts as a null time, so the first tick always reads the settings.
    if (minute == restartCheckedMinute_)
        return;
    restartCheckedMinute_ = minute;
    int minutes = leadingInt(readSetting(ctx_.app, keys::SoftResetTimes));
    if (minutes == 0)
        minutes = kDefaultRestartMinutes;
    minutes = std::max(minutes, kShortestRestartMinutes);
    if (leadingNumber(readSetting(ctx_.app, keys::SoftResetRestart)) != 1.0)
        return;
    // Counts whole minutes since the minute of start(), and a restart fires once this exceeds the
    // limit. Started at 08:00:40 with 720 minutes, 20:00 gives 720 (no restart) and 20:01 gives
    // 721, which restarts.
    const qint64 elapsed = toMinute(startTime_).secsTo(minute) / 60;
    if (elapsed > minutes)
        ctx_.host.ResetSoft();
}

void PatrolScheduler::FlashTimer()
{
    statusRed_ = !statusRed_;
    ctx_.model.setStatusColour(statusRed_ ? MainScreenModel::red() : MainScreenModel::blue());

    // The lamp blinks only while the model reports busy; otherwise it is held blue.
    lampRed_ = ctx_.model.busy() ? !lampRed_ : false;
    const QColor lamp = lampRed_ ? MainScreenModel::red() : MainScreenModel::blue();
    ctx_.model.setLampColour(lamp);
    ctx_.model.setLabel1Colour(lamp);

    flashPhase_ = 1 - flashPhase_;
    // Stations with a popup or thermal tag alternate between picture 0 and 1 every half second;
    // the others show their stored alarm picture.
    for (int slot = 1; slot <= ctx_.model.slotCount(); ++slot) {
        if (!ctx_.model.station(slot).popupTag.isEmpty() ||
            !ctx_.model.station(slot).thermalTag.isEmpty())
            ctx_.model.setAlarmMark(slot, true, flashPhase_, u8("有报警内容"));
        else
            ctx_.model.setAlarmMark(slot, false, ctx_.model.station(slot).alarmMarkPicture,
                                    QString());
    }

    if (++flashTicks_ % kIndicatorEveryFlashTicks == 0 && ctx_.model.webMenuChecked()) {
        const bool offline = ctx_.host.ChkConnect().contains(QStringLiteral("127.0.0.1"));
        ctx_.model.setPanelText(7, offline ? u8("互联网 ×") : u8("互联网 √"));
        ctx_.model.setPanel7Picture(offline ? 0 : 1);
    }
}
