#include "relay/vbscript/builtins.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/script_error.h"

#include <QHash>

namespace vbs {

const Builtin* findBuiltin(const QString& lower)
{
    static const auto table = [] {
        auto* list = new std::vector<Builtin>;
        addStringBuiltins(*list);
        addConversionBuiltins(*list);
        addMathBuiltins(*list);
        addDateBuiltins(*list);
        addMiscBuiltins(*list);
        QHash<QString, const Builtin*> map;
        for (const Builtin& b : *list)
            map.insert(QString::fromLatin1(b.name), &b);
        return map;
    }();
    return table.value(lower, nullptr);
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
