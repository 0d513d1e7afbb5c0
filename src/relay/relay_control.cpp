/*
 * Drives relay control for the main screen: it shows the saved switch on the label, menu and stop
 * button, builds hidden RelayConsole objects to run scripts and send commands, and releases the
 * relays when control stops. A release waits while RelaySender is busy, retrying every 500 ms on
 * the Clock, and the switch stays on until the release itself runs.
 */
#include "relay/relay_control.h"

#include "relay/relay_memory.h"
#include "relay/relay_sender.h"
#include "relay/relay_texts.h"

#include "common/clock.h"
#include "config/setting_keys.h"

namespace {

constexpr int kReleaseRetryMs = 500;

// Marks the relay run of the patrol tick for the sender.
class TickRun {
public:
    // The previous flag is saved and put back on destruction, so nested runs and thrown errors
    // leave the sender's flag as it was.
    explicit TickRun(RelaySender& sender) : sender_(sender), was_(sender.insideTickRun)
    {
        sender_.insideTickRun = true;
    }
    ~TickRun() { sender_.insideTickRun = was_; }
    TickRun(const TickRun&) = delete;
    TickRun& operator=(const TickRun&) = delete;

private:
    RelaySender& sender_;
    bool was_;
};

} // namespace

RelayControl::RelayControl(Clock& clock, const AppContext& app, RelaySender& sender, Screen screen)
    : clock_(clock), app_(app), sender_(sender), screen_(std::move(screen))
{
}

RelayControl::~RelayControl()
{
    // A pending retry captures this object, so it is cancelled when the object goes.
    if (releaseTimer_)
        clock_.cancel(releaseTimer_);
}

QString RelayControl::releaseAllScript()
{
    return QStringLiteral("Sub main()\r\n"
                          "Customs.Add \"0222\", \"00000000\"\r\n"
                          "Customs.Add \"0223\", \"00000000\"\r\n"
                          "TheForm.m_CurrentCustom = Customs.Count\r\n"
                          "TheForm.RefreshCustom\r\n"
                          "end sub");
}

void RelayControl::load()
{
    on_ = readSetting(app_, keys::RelayControlUsed) != QLatin1String("0");
    screen_.setLabel(on_ ? relay_texts::labelOn() : relay_texts::labelOff());
    screen_.setOn(on_);
}

std::unique_ptr<RelayConsole> RelayControl::openConsole()
{
    auto console = std::make_unique<RelayConsole>(clock_, app_, sender_);
    console->setScriptUi(screen_.scriptUi);
    console->confirmed = [this](bool on, const QString& label) { confirmed(on, label); };
    console->load(screen_.stations ? screen_.stations() : std::vector<ShownStation>{});
    return console;
}

void RelayControl::confirmed(bool on, const QString& label)
{
    on_ = on;
    screen_.setLabel(label);
    screen_.setOn(on);
}

void RelayControl::StopRelayControl()
{
    screen_.setOn(false);
    screen_.setLabel(relay_texts::labelStopped());
    ReleaseAllRelays();
}

void RelayControl::ReleaseAllRelays()
{
    // Nothing is done when control is already off, unless a release is still waiting.
    if (readSetting(app_, keys::RelayControlUsed) == QLatin1String("0") && !releasePending_)
        return;
    if (!sender_.canSend()) {
        // A patrol or query is waiting for its reply: release right after it. Until
        // then relay control stays on, so that the program cannot be left with the
        // relays still closed.
        if (!releasePending_) {
            // Only the first call starts a timer; further calls while waiting add none.
            releasePending_ = true;
            releaseTimer_ = clock_.singleShot(kReleaseRetryMs, [this] { release(); });
        }
        return;
    }
    release();
}

void RelayControl::release()
{
    if (!sender_.canSend()) {
        // Still busy: try again in 500 ms, with releasePending_ kept true so AutoRunRelays stays
        // idle meanwhile.
        releaseTimer_ = clock_.singleShot(kReleaseRetryMs, [this] { release(); });
        return;
    }
    releasePending_ = false;
    releaseTimer_ = 0;
    // The switch is written off before the console opens, so the console loads it as off and
    // ConfirmRelayWindow keeps it off and reports that.
    writeSetting(app_, keys::RelayControlUsed, QStringLiteral("0"));
    std::unique_ptr<RelayConsole> console = openConsole();
    // The fixed script replaces any default script the console loaded.
    console->txtScript = releaseAllScript();
    console->RunScript();
    // Every other controller that was sent a command is opened as well.
    QStringList queued;
    for (const auto& command : console->queue())
        queued << command->HardID();
    for (const QString& id : rememberedRelayControllers(app_)) {
        if (!queued.contains(id))
            console->queue().Add(id, QStringLiteral("00000000"));
    }
    // Controllers that answered are forgotten; the rest stay remembered and are sent the release
    // again next time.
    forgetRelayControllers(app_, console->SendAllRelayCommands());
    console->ConfirmRelayWindow();
    reportProblems(*console);
}

void RelayControl::AutoRunRelays()
{
    if (readSetting(app_, keys::RelayControlUsed) == QLatin1String("0") || releasePending_)
        return;
    // The run happens only when the status box contains the communication text checked here.
    if (!screen_.statusText().contains(QStringLiteral("通讯正常")))
        return;
    // insideTickRun is set while this run's commands go out and returns to its earlier value when
    // inside leaves scope.
    TickRun inside(sender_);
    std::unique_ptr<RelayConsole> console = openConsole();
    console->CmdAutoRunScr_Click();
    reportProblems(*console);
}

void RelayControl::reportProblems(const RelayConsole& console)
{
    if (console.statusText.isEmpty())
        return;
    // A problem goes on a new CR LF line below any existing status text.
    const QString status = screen_.statusText();
    screen_.setStatusText(status.isEmpty() ? console.statusText
                                           : status + QStringLiteral("\r\n") + console.statusText);
}
