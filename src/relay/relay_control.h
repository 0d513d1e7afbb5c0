#pragma once

#include "relay/relay_console.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Relay control as the main screen sees it: its label, menu check mark and stop
// button, the relay window's confirm outcome, stopping relay control (which opens
// the relays) and the relay run after every automatic patrol.
class RelayControl {
public:
    struct Screen {
        // The stations shown on the map (for WenduAll).
        std::function<std::vector<ShownStation>()> stations;
        // The communication status box Text1, read and extended.
        std::function<QString()> statusText;
        std::function<void(const QString&)> setStatusText;
        // LblCtl_Jdq, and the check mark of MenuCtl_Jdq with the enabled state of
        // CmdStopJdq.
        std::function<void(const QString&)> setLabel;
        std::function<void(bool on)> setOn;
        // Message and input boxes of scripts run without the window (none: a MsgBox
        // there is an error of the script).
        vbs::ScriptUi* scriptUi = nullptr;
    };

    RelayControl(Clock& clock, const AppContext& app, RelaySender& sender, Screen screen);
    ~RelayControl();
    RelayControl(const RelayControl&) = delete;
    RelayControl& operator=(const RelayControl&) = delete;

    // Main-screen load: label, check mark and button from the switch.
    void load();
    bool on() const { return on_; }

    // A relay window's logic, loaded from the map, its confirm step wired to the
    // main screen.
    std::unique_ptr<RelayConsole> openConsole();

    // CmdStopJdq: "继电器控制(已停用)", then ReleaseAllRelays.
    void StopRelayControl();
    // CloseJdq: when relay control is on, switch it off and send "00000000" to the
    // controllers 0222 and 0223 and to every controller that was sent a command
    // and has not yet answered a release. When another device exchange is waiting
    // below, the release (and the switch going off) comes as soon as it has ended.
    void ReleaseAllRelays();
    // After an automatic patrol: when relay control is on and the status box holds
    // "通讯正常", the default script runs on a hidden window and its commands are sent.
    void AutoRunRelays();

    // The fixed release-all script of the hidden text box CloseAll_Jdq.
    static QString releaseAllScript();

private:
    void confirmed(bool on, const QString& label);
    void reportProblems(const RelayConsole& console);
    void release();

    Clock& clock_;
    const AppContext& app_;
    RelaySender& sender_;
    Screen screen_;
    bool on_ = false;
    bool releasePending_ = false;
    std::uint64_t releaseTimer_ = 0;
};
