#pragma once

#include "relay/vbscript/value.h"

#include <vector>

namespace vbs {

using BuiltinFn = Value (*)(Interpreter&, Args);

// A built-in function. Omitted optional arguments arrive as fewer values.
struct Builtin {
    const char* name; // lower case
    BuiltinFn fn;
    int minArgs;
    int maxArgs;
};

const Builtin* findBuiltin(const QString& lower);

// The tables of the built-in families.
void addStringBuiltins(std::vector<Builtin>& out);
void addConversionBuiltins(std::vector<Builtin>& out);
void addMathBuiltins(std::vector<Builtin>& out);
void addDateBuiltins(std::vector<Builtin>& out);
void addMiscBuiltins(std::vector<Builtin>& out);

// Helpers shared by the families.
inline bool hasArg(Args a, std::size_t i)
{
    return i < a.size() && a[i].type() != VType::Error;
}
// A Long argument (the default when omitted).
std::int32_t longArg(Args a, std::size_t i, std::int32_t fallback);
// Text argument; Null gives error 94.
QString textArg(Args a, std::size_t i);

} // namespace vbs
