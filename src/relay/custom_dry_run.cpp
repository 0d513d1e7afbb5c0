/*
 * Implements the command-line script checker and dry runner. It parses the arguments and reads the
 * script file. Then it either only parses the script, or runs one procedure in the VBScript engine
 * against a DryRunForm and a Customs queue whose commands go nowhere but the output. DryRunUi
 * answers message and input boxes automatically and logs each one to diag. After a run, the queued
 * commands are printed to out one per line, followed by any run-time error. With --time, a fixed
 * VirtualClock replaces the given clock, so the script's time is repeatable.
 */
#include "relay/custom_dry_run.h"

#include "relay/custom_script_objects.h"
#include "relay/vbscript/convert.h"
#include "relay/vbscript/parser.h"
#include "relay/vbscript/script_engine.h"

#include "common/clock.h"
#include "common/text_codec.h"
#include "common/virtual_clock.h"

#include <QFile>

using vbs::Value;

namespace {

// Message boxes of a dry run are reported, answered with OK (input boxes with
// their default text).
class DryRunUi : public vbs::ScriptUi {
public:
    explicit DryRunUi(QTextStream& diag) : diag_(diag) {}
    int messageBox(const QString& prompt, int, const QString&) override
    {
        diag_ << "MsgBox: " << prompt << Qt::endl;
        // The box always answers 1 whatever buttons were requested, so a script always takes the
        // path for that answer.
        return 1;
    }
    std::optional<QString> inputBox(const QString& prompt, const QString&,
                                    const QString& defaultText) override
    {
        diag_ << "InputBox: " << prompt << " -> " << defaultText << Qt::endl;
        return defaultText;
    }

private:
    QTextStream& diag_;
};

void usage(QTextStream& out)
{
    out << "usage: corvexa-script check FILE\n"
           "       corvexa-script run FILE [--wendu TEXT] [--cjqnum N] "
           "[--time yyyymmddhhnnss] [--proc Main]"
        << Qt::endl;
}

void printSyntaxError(QTextStream& out, const QString& file, const vbs::ScriptError& e)
{
    out << file << ':' << e.line << ':' << e.column << ": syntax error " << e.number << ": "
        << e.description << Qt::endl;
}

} // namespace

int runScriptTool(const QStringList& arguments, QTextStream& out, QTextStream& diag, Clock& clock)
{
    // Returns exit code 2 when the file argument is missing or the first word is neither check nor
    // run.
    if (arguments.size() < 2 || (arguments[0] != u"check" && arguments[0] != u"run")) {
        usage(out);
        return 2;
    }
    const bool check = arguments[0] == u"check";
    const QString file = arguments[1];
    QString wendu;
    QString proc = QStringLiteral("Main");
    std::optional<int> cjqNum;
    std::optional<QDateTime> time;
    // Options come in name/value pairs. check accepts none, so any extra argument after a check
    // file is a usage error, and so is a name with no value after it.
    for (int i = 2; i < arguments.size(); ++i) {
        const QString& opt = arguments[i];
        if (i + 1 >= arguments.size() || check) {
            usage(out);
            return 2;
        }
        const QString value = arguments[++i];
        if (opt == u"--wendu") {
            wendu = value;
        } else if (opt == u"--proc") {
            proc = value;
        } else if (opt == u"--cjqnum") {
            bool ok = false;
            cjqNum = value.toInt(&ok);
            // The accepted range is that of the int16 CjqNum the value is stored into, so 40000 or
            // -1 is refused with exit code 2.
            if (!ok || *cjqNum < 0 || *cjqNum > 32767) {
                out << "invalid --cjqnum: " << value << Qt::endl;
                return 2;
            }
        } else if (opt == u"--time") {
            // The format requires all fourteen digits. A shorter text or an impossible field such
            // as month 13 gives an invalid QDateTime and exit code 2.
            const QDateTime t = QDateTime::fromString(value, QStringLiteral("yyyyMMddHHmmss"));
            if (!t.isValid()) {
                out << "invalid --time (yyyymmddhhnnss): " << value << Qt::endl;
                return 2;
            }
            time = t;
        } else {
            usage(out);
            return 2;
        }
    }

    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        out << file << ": cannot read the file" << Qt::endl;
        return 2;
    }
    const QString code = decodeAuto(f.readAll());

    // The VirtualClock is always constructed, from an invalid QDateTime when --time is absent, but
    // it is selected only when time holds a value.
    VirtualClock fixedClock(time.value_or(QDateTime()));
    Clock& scriptClock = time ? static_cast<Clock&>(fixedClock) : clock;
    vbs::ScriptEngine engine(scriptClock);
    engine.setLanguage(QStringLiteral("VBScript"));
    if (check) {
        // Parse only: the top-level statements are not run.
        try {
            vbs::parseCode(code);
        } catch (const vbs::ScriptException& ex) {
            printSyntaxError(out, file, ex.error);
            return 1;
        }
        out << file << ": no syntax errors" << Qt::endl;
        return 0;
    }
    auto queue = std::make_shared<Customs>();
    auto form =
        std::make_shared<DryRunForm>(queue, [&](const QString& line) { diag << line << Qt::endl; });
    form->WenduAll = wendu;
    // Without --cjqnum, the count is the number of semicolons divided by 8, rounded up. For
    // example, 9 semicolons give (9+7)/8 = 2, and an empty text gives 0.
    form->CjqNum = static_cast<std::int16_t>(cjqNum.value_or((wendu.count(u';') + 7) / 8));
    // JdqTime is read from the same clock the engine uses, so with --time the form's time and the
    // script's time agree.
    form->JdqTime = scriptClock.now().toString(QStringLiteral("yyyyMMddHHmmss"));
    DryRunUi ui(diag);
    engine.reset();
    engine.addObject(QStringLiteral("TheForm"), form);
    engine.addObject(QStringLiteral("Customs"), std::make_shared<CustomsScriptObject>(queue));
    engine.setUiHost(&ui);
    engine.setAllowUi(true);
    vbs::ScriptError e = engine.addCode(code);
    // A syntax error stops here and prints no queue. A run-time error raised by top-level code
    // skips the procedure but still falls through to print the queue and the error.
    if (e.isError() && e.syntax) {
        printSyntaxError(out, file, e);
        return 1;
    }
    if (!e.isError())
        e = engine.run(proc);
    // The queue is printed even when an error follows, so the output shows what was queued before
    // the failure.
    for (const auto& c : *queue)
        out << c->HardID() << ' ' << c->CtrlWord() << Qt::endl;
    if (e.isError()) {
        out << file << ':' << e.line << ": run-time error " << e.number << ": " << e.description
            << Qt::endl;
        return 1;
    }
    return 0;
}
