#pragma once

#include "relay/customs.h"
#include "relay/relay_form_object.h"
#include "relay/relay_sender.h"
#include "relay/vbscript/script_engine.h"
#include "relay/wendu_all.h"

#include "common/app_context.h"
#include "common/text_codec.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Clock;

// The relay window frmJdq_Ctrl without its widgets: the command queue and the
// members scripts see, the script box, the queue browser, sending the queued
// commands with their feedback, and the confirm step that switches relay control
// on or off. The window shows these fields and forwards its buttons; the main
// screen uses the same object, without a window, to release the relays and to run
// the relay script after a patrol.
class RelayConsole {
public:
    RelayConsole(Clock& clock, const AppContext& app, RelaySender& sender);
    RelayConsole(const RelayConsole&) = delete;
    RelayConsole& operator=(const RelayConsole&) = delete;

    // Window load: the switch from the settings, WenduAll and CjqNum from the
    // stations shown on the map, the default script file when one is saved and
    // exists (otherwise the script box keeps its initial text).
    void load(const std::vector<ShownStation>& stations);
    // The one-second clock: JdqTime.
    void tick();

    // Queue browser. All three do nothing while the queue is empty.
    void RefreshCustom();
    void stepCustom(int step); // -1 "<<", +1 ">>", 0 "Refresh"

    // Runs the procedure Main of the script box on a fresh engine with the
    // objects "TheForm" and "Customs". A syntax or run-time error ends the run;
    // what was queued before it stays queued. The error goes to the status line
    // and the TrafficLog; it is also returned (number 0 = no error).
    vbs::ScriptError RunScript();
    // One command from the test field JdqCtr_Id and the relay check boxes.
    bool SendRelayCommand();
    // Every queued command once, in order. Returns the IDs that answered.
    QStringList SendAllRelayCommands();
    // Writes the switch, reports the outcome to the main screen, empties the
    // queue and asks to close the window. Returns the switch.
    bool ConfirmRelayWindow();
    // RunScript, SendAllRelayCommands, ConfirmRelayWindow.
    void CmdAutoRunScr_Click();

    // Script files: the box from a file (each line followed by CR LF), and the box
    // to a file followed by CR LF, in the encoding of the file last read (UTF-8
    // before any). False when the file cannot be read or written.
    bool loadScriptFile(const QString& path);
    bool saveScriptFile(const QString& path) const;
    // The default script: the path is saved and shown; an empty path removes it.
    void setDefaultScript(const QString& path);

    // Script box and file menu state.
    QString txtScript;
    bool UseScript_Check = false;
    QString LabDefaultScrFile; // the saved default script path
    bool defaultScriptChecked = false;

    // Command display.
    QString txtHardID;
    QString JdqCtr_Id; // the test field; the operator may type an ID here
    QString txtCtrlWord;
    std::array<bool, 8> Check2{}; // relay 1# .. 8#, checked = closed
    QString lblCount;
    QString Label_FK;     // feedback of the last command
    QString feedbackWord; // "正常", "无应" or empty before the first command
    QString statusText;   // the last script error or refusal, empty when none

    RelayFormObject& form() { return *form_; }
    Customs& queue() { return *queue_; }
    const vbs::ScriptError& lastScriptError() const { return scriptError_; }
    // Script message and input boxes (none: a script's MsgBox is an error).
    void setScriptUi(vbs::ScriptUi* ui) { scriptUi_ = ui; }

    // The view shows the fields again.
    std::function<void()> changed;
    // The confirm step's outcome for the main screen: relay control on or off and
    // the relay label's text.
    std::function<void(bool on, const QString& label)> confirmed;
    // The window is to close.
    std::function<void()> closeRequested;

private:
    void showCommand();
    void notify();
    void logCommand(const QString& time, const QString& id, const QString& word,
                    const QString& outcome);

    Clock& clock_;
    const AppContext& app_;
    RelaySender& sender_;
    std::shared_ptr<Customs> queue_;
    std::shared_ptr<RelayFormObject> form_;
    std::unique_ptr<vbs::ScriptEngine> engine_;
    vbs::ScriptUi* scriptUi_ = nullptr;
    vbs::ScriptError scriptError_;
    TextEncoding scriptEncoding_ = TextEncoding::Utf8;
};
