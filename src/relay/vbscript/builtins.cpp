#include "relay/vbscript/builtins.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/script_error.h"

#include <QHash>

namespace vbs {

namespace {

// The built-in functions, made once and freed at exit like any static object
// (a leak checker sees nothing left behind). The lookup points into `list`,
// which never changes after it is filled.
struct BuiltinTable {
    std::vector<Builtin> list;
    QHash<QString, const Builtin*> byName;

    BuiltinTable()
    {
        addStringBuiltins(list);
        addConversionBuiltins(list);
        addMathBuiltins(list);
        addDateBuiltins(list);
        addMiscBuiltins(list);
        for (const Builtin& b : list)
            byName.insert(QString::fromLatin1(b.name), &b);
    }
};

} // namespace

const Builtin* findBuiltin(const QString& lower)
{
    static const BuiltinTable table;
    return table.byName.value(lower, nullptr);
}

std::int32_t longArg(Args a, std::size_t i, std::int32_t fallback)
{
    if (!hasArg(a, i))
        return fallback;
    if (a[i].isNull())
        raise(err::InvalidNull);
    return toLong(a[i]);
}

QString textArg(Args a, std::size_t i)
{
    if (!hasArg(a, i))
        return {};
    return toStr(a[i]);
}

} // namespace vbs
