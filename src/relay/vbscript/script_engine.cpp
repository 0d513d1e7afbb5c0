/*
 * ScriptEngine wraps an Interpreter for a host. addCode and run do nothing until setLanguage has
 * succeeded. guarded turns script exceptions and allocation failures into a returned ScriptError
 * and stores any error as lastError_. The interpreter's UI is updated whenever the host or the
 * allow flag changes.
 */
#include "relay/vbscript/script_engine.h"

namespace vbs {

ScriptEngine::ScriptEngine(Clock& clock) : interp_(clock)
{
}

bool ScriptEngine::setLanguage(const QString& language)
{
    // The name is compared ignoring case and stored in its canonical spelling.
    if (language.compare(u"VBScript", Qt::CaseInsensitive) != 0)
        return false;
    language_ = QStringLiteral("VBScript");
    return true;
}

void ScriptEngine::reset()
{
    interp_.reset();
    // The language and the UI settings are kept. Only the interpreter's state and the last error
    // are cleared.
    lastError_ = {};
}

void ScriptEngine::addObject(const QString& name, std::shared_ptr<Object> object)
{
    interp_.addObject(name, std::move(object));
}

void ScriptEngine::setUiHost(ScriptUi* ui)
{
    uiHost_ = ui;
    applyUi();
}

void ScriptEngine::setAllowUi(bool allow)
{
    allowUi_ = allow;
    applyUi();
}

void ScriptEngine::applyUi()
{
    interp_.setUi(allowUi_ ? uiHost_ : nullptr);
}

template <typename F> ScriptError ScriptEngine::guarded(F&& body)
{
    ScriptError result;
    // Without a language the body never runs and an InvalidCall error is returned.
    if (language_.isEmpty()) {
        result.number = err::InvalidCall;
        result.description = QStringLiteral("No script language set");
        result.source = QStringLiteral("VBScript runtime error");
    } else {
        try {
            body();
        } catch (const ScriptException& e) {
            result = e.error;
            // A run-time error raised without a line gets the interpreter's current line, while a
            // syntax error keeps its own position.
            if (!result.syntax && result.line == 0)
                result.line = interp_.currentLine();
        } catch (const std::bad_alloc&) {
            // An allocation failure is reported as run-time error 7 with its standard description.
            result.number = 7;
            result.description = errorDescription(7);
            result.source = QStringLiteral("VBScript runtime error");
            result.line = interp_.currentLine();
        }
    }
    // A successful call leaves any earlier last error in place.
    if (result.isError())
        lastError_ = result;
    return result;
}

ScriptError ScriptEngine::addCode(const QString& code)
{
    return guarded([&] { interp_.addCode(code); });
}

ScriptError ScriptEngine::run(const QString& procedure)
{
    return guarded([&] { interp_.call(procedure); });
}

} // namespace vbs
