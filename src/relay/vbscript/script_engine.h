#pragma once

#include "relay/vbscript/interpreter.h"
#include "relay/vbscript/script_error.h"

#include <memory>

class Clock;

namespace vbs {

// What a host sees of the script engine: set the language, reset, add named
// objects, allow user interface, add code, run a procedure. Every failure comes back
// as a ScriptError (number, description, line; column for syntax errors) and is kept
// as the last error until cleared; nothing is shown by the engine itself.
class ScriptEngine {
public:
    explicit ScriptEngine(Clock& clock);

    // Only "VBScript" (any letter case) is accepted.
    bool setLanguage(const QString& language);
    QString language() const { return language_; }
    // Drops all code, variables and named objects.
    void reset();
    // A named object, reachable by its name only (its members are not global names).
    void addObject(const QString& name, std::shared_ptr<Object> object);
    // Message and input boxes go to `ui`; without it (or when not allowed) they are
    // run-time errors.
    void setUiHost(ScriptUi* ui);
    void setAllowUi(bool allow);
    // Parses the code and runs its top-level statements. A syntax error adds nothing.
    ScriptError addCode(const QString& code);
    // Runs a procedure without arguments.
    ScriptError run(const QString& procedure);

    const ScriptError& lastError() const { return lastError_; }
    void clearError() { lastError_ = {}; }

    void setStepBudget(std::int64_t steps) { interp_.setStepBudget(steps); }
    void setMaxDepth(int depth) { interp_.setMaxDepth(depth); }
    Interpreter& interpreter() { return interp_; }

private:
    template <typename F> ScriptError guarded(F&& body);
    void applyUi();

    Interpreter interp_;
    QString language_;
    ScriptUi* uiHost_ = nullptr;
    bool allowUi_ = false;
    ScriptError lastError_;
};

} // namespace vbs
