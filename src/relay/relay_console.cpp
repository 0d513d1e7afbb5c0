/*
 * Holds the relay window's state as plain fields and carries out its actions: scripts fill a
 * shared command queue through the form object, commands go out through RelaySender, and each
 * result lands in fields that the view redraws through the changed callback. The form's refreshed
 * hook copies the current queue entry into the display fields, so browsing, a script's
 * RefreshCustom and sending all pass through showCommand. The usual order is load, RunScript,
 * SendAllRelayCommands, then ConfirmRelayWindow, which empties the queue.
 */
#include "relay/relay_console.h"

#include "relay/custom_script_objects.h"
#include "relay/relay_command_rules.h"
#include "relay/relay_memory.h"
#include "relay/relay_texts.h"

#include "common/clock.h"
#include "common/traffic_log.h"
#include "config/setting_keys.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

QString logTime(const Clock& clock)
{
    return clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// The form shares the queue with the Customs object each run creates; tick sets JdqTime at once,
// so a script run before the first timer tick still sees a time.
RelayConsole::RelayConsole(Clock& clock, const AppContext& app, RelaySender& sender)
    : txtScript(relay_texts::initialScript()), clock_(clock), app_(app), sender_(sender),
      queue_(std::make_shared<Customs>()), form_(std::make_shared<RelayFormObject>(queue_, nullptr))
{
    form_->refreshed = [this] { showCommand(); };
    tick();
}

void RelayConsole::load(const std::vector<ShownStation>& stations)
{
    // Any stored value other than "0" switches relay control on.
    UseScript_Check = readSetting(app_, keys::RelayControlUsed) != QLatin1String("0");
    const WenduAllText wendu = buildWenduAll(stations);
    form_->WenduAll = wendu.WenduAll;
    // CjqNum is a 16-bit script integer, so a larger station count is clamped to 32767.
    form_->CjqNum = static_cast<std::int16_t>(std::min(wendu.CjqNum, 32767));
    LabDefaultScrFile = readSetting(app_, keys::DefaultScript);
    // The check mark follows whether a path is saved, even when that file no longer exists and is
    // not loaded.
    defaultScriptChecked = !LabDefaultScrFile.isEmpty();
    if (!LabDefaultScrFile.isEmpty() && QFileInfo(LabDefaultScrFile).isFile())
        loadScriptFile(LabDefaultScrFile);
    notify();
}

void RelayConsole::tick()
{
    form_->JdqTime = clock_.now().toString(QStringLiteral("yyyyMMddHHmmss"));
    notify();
}

bool RelayConsole::loadScriptFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TextEncoding encoding = TextEncoding::Utf8;
    // decodeAuto reports the encoding it found; it is kept so saveScriptFile writes the file back
    // in it.
    QString text = decodeAuto(file.readAll(), &encoding);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One trailing line break is dropped so it adds no empty line; a file holding only a line
    // break still yields one empty line, while a zero-length file leaves the box empty.
    if (text.endsWith(u'\n'))
        text.chop(1);
    txtScript.clear();
    if (!text.isEmpty() || file.size() > 0) {
        for (const QString& line : text.split(u'\n'))
            txtScript += line + QStringLiteral("\r\n");
    }
    scriptEncoding_ = encoding;
    notify();
    return true;
}

bool RelayConsole::saveScriptFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QString text = txtScript;
    // The box may hold bare line feeds; the file has CR LF throughout.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray bytes = encodeText(text + QStringLiteral("\r\n"), scriptEncoding_);
    // A short write or a failed flush counts as failure.
    return file.write(bytes) == bytes.size() && file.flush();
}

void RelayConsole::setDefaultScript(const QString& path)
{
    LabDefaultScrFile = path;
    defaultScriptChecked = !path.isEmpty();
    writeSetting(app_, keys::DefaultScript, path);
    notify();
}

void RelayConsole::RefreshCustom()
{
    // The form's RefreshCustom raises a script error on an empty queue, so the empty case is
    // filtered out here.
    if (queue_->Count() > 0)
        form_->RefreshCustom();
}

void RelayConsole::stepCustom(int step)
{
    if (queue_->Count() == 0)
        return;
    // No range check: the form's RefreshCustom turns any position outside 1..Count into 1, so
    // stepping past either end lands on the first entry.
    form_->m_CurrentCustom += step;
    form_->RefreshCustom();
}

void RelayConsole::showCommand()
{
    // The shown ID fills the test field too, so a following SendRelayCommand sends the entry now
    // shown.
    txtHardID = form_->shownHardID;
    JdqCtr_Id = form_->shownHardID;
    txtCtrlWord = form_->shownCtrlWord;
    Check2 = relayStates(form_->shownCtrlWord);
    lblCount = form_->shownCount;
    notify();
}

void RelayConsole::notify()
{
    if (changed)
        changed();
}

vbs::ScriptError RelayConsole::RunScript()
{
    // The engine is made on the first run and reused; reset and freshly added objects give every
    // run a clean start.
    if (!engine_) {
        engine_ = std::make_unique<vbs::ScriptEngine>(clock_);
        engine_->setLanguage(QStringLiteral("VBScript"));
    }
    engine_->reset();
    // TheForm is the console's own form object, so fields a script sets outlive the run; Customs
    // is a new wrapper around the shared queue.
    engine_->addObject(QStringLiteral("TheForm"), form_);
    engine_->addObject(QStringLiteral("Customs"), std::make_shared<CustomsScriptObject>(queue_));
    engine_->setUiHost(scriptUi_);
    engine_->setAllowUi(true);
    engine_->clearError();
    // Main runs only when the code was accepted; an error from addCode is returned as it is.
    vbs::ScriptError e = engine_->addCode(txtScript);
    if (!e.isError())
        e = engine_->run(QStringLiteral("Main"));
    // The engine's objects hold the queue and the form: let them go with the run.
    // An object a script left in a free member belongs to that run's code, which
    // goes now: the member is emptied.
    engine_->reset();
    // Only object values are dropped; strings and numbers left in JdqId and JdqCtrl stay for the
    // next run.
    for (vbs::Value* member : {&form_->JdqId, &form_->JdqCtrl}) {
        if (member->isObject())
            *member = vbs::Value();
    }
    scriptError_ = e;
    if (e.isError()) {
        statusText = relay_texts::scriptErrorText(e.number, e.description, e.line);
        WriteTrafficLog(app_,
                        {logTime(clock_), relay_texts::scriptError(), QString::number(e.number),
                         e.description, relay_texts::scriptLine() + QString::number(e.line)});
    } else {
        statusText.clear();
    }
    notify();
    return e;
}

bool RelayConsole::SendRelayCommand()
{
    const QString sentAt = logTime(clock_);
    const QString id = JdqCtr_Id.trimmed();
    // The word is built from the check boxes, not from txtCtrlWord, so it is always eight 0/1
    // characters and only the ID can fail the check.
    const QString word = [this] {
        QString w;
        for (bool closed : Check2)
            w += closed ? u'1' : u'0';
        return w;
    }();
    // An empty ID is refused without a status text or a log entry, unlike the refusals below.
    if (id.isEmpty()) {
        Label_FK = relay_texts::idError();
        notify();
        return false;
    }
    const QString problem = relayCommandProblem(id, word);
    if (!problem.isEmpty()) {
        Label_FK = relay_texts::idError();
        statusText = problem;
        logCommand(sentAt, id, word, problem);
        notify();
        return false;
    }
    // While the sender cannot send, the command is logged as busy and not sent.
    if (!sender_.canSend()) {
        Label_FK = relay_texts::notAnswered();
        feedbackWord = relay_texts::feedbackNotAnswered();
        statusText = relay_texts::deviceBusy();
        logCommand(sentAt, id, word, relay_texts::deviceBusy());
        notify();
        return false;
    }
    // The controller is remembered before sending, so the release step opens it later even if this
    // command gets no answer.
    rememberRelayController(app_, id);
    const bool answered =
        sender_.sendRelays(*relayControllerAddress(id), relayMask(relayStates(word)));
    Label_FK = answered ? relay_texts::answered() : relay_texts::notAnswered();
    feedbackWord = answered ? relay_texts::feedbackAnswered() : relay_texts::feedbackNotAnswered();
    logCommand(sentAt, id, word, Label_FK);
    notify();
    return answered;
}

QStringList RelayConsole::SendAllRelayCommands()
{
    QStringList answered;
    const int count = queue_->Count();
    // count is read once and Count() rechecked each pass, so entries added during the loop are not
    // walked and a shrinking queue ends it early.
    for (int position = 1; position <= count && position <= queue_->Count(); ++position) {
        // Selecting and refreshing fills JdqCtr_Id and Check2 through showCommand, which
        // SendRelayCommand then reads.
        form_->m_CurrentCustom = position;
        form_->RefreshCustom();
        // A word the operator's script got wrong is refused before anything is
        // sent; the check boxes would silently turn it into another word.
        const QString word = form_->shownCtrlWord;
        const QString problem = relayCommandProblem(form_->shownHardID, word);
        if (!problem.isEmpty()) {
            Label_FK = relay_texts::idError();
            statusText = problem;
            logCommand(logTime(clock_), form_->shownHardID, word, problem);
            notify();
            continue;
        }
        // Refused and unanswered commands are left out of the list, so the caller keeps those
        // controllers remembered.
        if (SendRelayCommand())
            answered << JdqCtr_Id.trimmed();
    }
    return answered;
}

bool RelayConsole::ConfirmRelayWindow()
{
    // The switch is whatever the check box field holds; when on, the label carries the feedback
    // word of the last send.
    const bool on = UseScript_Check;
    writeSetting(app_, keys::RelayControlUsed, on ? QStringLiteral("1") : QStringLiteral("0"));
    const QString label =
        on ? relay_texts::labelConfirmedOn() + feedbackWord : relay_texts::labelOff();
    if (confirmed)
        confirmed(on, label);
    while (queue_->Count() > 0) {
        // Setting the position to 1 and removing entry 1 each time empties the queue front to
        // back.
        form_->m_CurrentCustom = 1;
        queue_->Remove(1);
    }
    notify();
    if (closeRequested)
        closeRequested();
    return on;
}

void RelayConsole::CmdAutoRunScr_Click()
{
    RunScript();
    SendAllRelayCommands();
    ConfirmRelayWindow();
}

void RelayConsole::logCommand(const QString& time, const QString& id, const QString& word,
                              const QString& outcome)
{
    WriteTrafficLog(app_, {time, relay_texts::relayCommandLog(), id, word, outcome});
}
