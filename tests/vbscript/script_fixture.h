#pragma once

#include "relay/vbscript/convert.h"
#include "relay/vbscript/interpreter.h"
#include "relay/vbscript/script_engine.h"

#include "common/virtual_clock.h"

#include <gtest/gtest.h>

// An engine on a virtual clock (2026-03-02 08:00:00) with helpers that evaluate one
// expression or run a function and describe the result as "TypeName:text".
class ScriptFixture : public ::testing::Test {
protected:
    ScriptFixture() { engine.setLanguage(QStringLiteral("VBScript")); }

    static QString describe(const vbs::Value& v)
    {
        if (v.isNull())
            return QStringLiteral("Null");
        if (v.isEmpty())
            return QStringLiteral("Empty");
        if (v.isArray()) {
            QStringList parts;
            for (const vbs::Value& item : v.arr()->items)
                parts << describe(item);
            return QStringLiteral("Array(%1)").arg(parts.join(u", "));
        }
        if (v.isObject())
            return vbs::typeName(v);
        return vbs::typeName(v) + u':' + vbs::toStr(v);
    }

    // "Type:text" of the expression, or "error N" when it raises.
    QString eval(const QString& expression, const QString& prelude = {})
    {
        engine.reset();
        const vbs::ScriptError e =
            engine.addCode(prelude + QStringLiteral("\nFunction Probe__()\nProbe__ = ") +
                           expression + QStringLiteral("\nEnd Function\n"));
        if (e.isError())
            return QStringLiteral("error %1").arg(e.number);
        return call(QStringLiteral("Probe__"));
    }

    // Adds the code and calls the function `name`; "error N" when anything fails.
    QString run(const QString& code, const QString& name = QStringLiteral("Main"))
    {
        engine.reset();
        const vbs::ScriptError e = engine.addCode(code);
        if (e.isError())
            return QStringLiteral("error %1").arg(e.number);
        return call(name);
    }

    QString call(const QString& name)
    {
        try {
            return describe(engine.interpreter().call(name));
        } catch (const vbs::ScriptException& ex) {
            return QStringLiteral("error %1").arg(ex.error.number);
        }
    }

    VirtualClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0))};
    vbs::ScriptEngine engine{clock};
};

// Lets gtest print QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

struct ExprCase {
    const char* expression;
    const char* expected;
};

inline std::ostream& operator<<(std::ostream& os, const ExprCase& c)
{
    return os << c.expression;
}
