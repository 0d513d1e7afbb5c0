/*
 * Registers the conversion, rounding and type test built-ins. Each conversion first replaces an
 * object argument with its default value, then converts with the shared helpers and checks the
 * target range, raising Overflow or InvalidNull. The table at the end gives each function its
 * lower-case script name and its argument counts.
 */
#include "relay/vbscript/builtins.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/date_time.h"
#include "relay/vbscript/interpreter.h"
#include "relay/vbscript/script_error.h"

#include <cmath>
#include <limits>

namespace vbs {

namespace {

// Conversions take the default value of an object argument.
Value arg0(Interpreter& in, Args a)
{
    return in.defaultValue(a[0]);
}

Value fnCBool(Interpreter& in, Args a)
{
    const Value v = arg0(in, a);
    if (v.isNull())
        raise(err::InvalidNull);
    return Value::boolean(toBool(v));
}

Value fnCByte(Interpreter& in, Args a)
{
    const std::int32_t n = toLong(arg0(in, a));
    // Byte holds 0..255 only; CByte(256) or CByte(-1) raises Overflow.
    if (n < 0 || n > 255)
        raise(err::Overflow);
    return Value::byte(static_cast<std::uint8_t>(n));
}

Value fnCInt(Interpreter& in, Args a)
{
    return Value::integer(toInteger(arg0(in, a)));
}

Value fnCLng(Interpreter& in, Args a)
{
    return Value::lng(toLong(arg0(in, a)));
}

Value fnCSng(Interpreter& in, Args a)
{
    const double d = toDouble(arg0(in, a));
    // Checked before narrowing, since a larger double has no float form.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        raise(err::Overflow);
    return Value::single(d);
}

Value fnCDbl(Interpreter& in, Args a)
{
    return Value::dbl(toDouble(arg0(in, a)));
}

Value fnCCur(Interpreter& in, Args a)
{
    // Currency is kept as an integer count of ten-thousandths: 1.23456 gives 12345.6, which
    // nearbyint rounds in the current rounding mode to 12346.
    const double d = std::nearbyint(toDouble(arg0(in, a)) * 10000.0);
    // Stops values whose scaled form would not fit in a signed 64-bit integer.
    if (std::fabs(d) >= 9.2233720368547e18)
        raise(err::Overflow);
    return Value::currency(static_cast<std::int64_t>(d));
}

Value fnCStr(Interpreter& in, Args a)
{
    return Value::string(toStr(arg0(in, a)));
}

Value fnCDate(Interpreter& in, Args a)
{
    const Value v = arg0(in, a);
    if (v.isNull())
        raise(err::InvalidNull);
    return Value::date(toDate(v));
}

// Int and Fix keep integral types and give Double for texts.
Value roundTowards(const Value& v0, bool floorIt)
{
    if (v0.isNull())
        return Value::null();
    const Value v = numericOperand(v0);
    // Integral values are already whole; only Boolean is turned into an Integer of the same raw
    // value.
    if (v.isIntegral())
        return v.isBoolean() ? Value::integer(static_cast<std::int16_t>(v.rawInt())) : v;
    const double d = toDouble(v);
    // floor and trunc differ only for negatives: Int(-2.5) gives -3, Fix(-2.5) gives -2.
    const double r = floorIt ? std::floor(d) : std::trunc(d);
    switch (v.type()) {
    case VType::Single:
        return Value::single(r);
    case VType::Currency:
        // The whole number of units is scaled back to ten-thousandths: Currency 2.75 gives 2,
        // stored as 20000.
        return Value::currency(static_cast<std::int64_t>(r) * 10000);
    case VType::Date:
        return Value::date(r);
    default:
        return Value::dbl(r);
    }
}

Value fnInt(Interpreter& in, Args a)
{
    return roundTowards(arg0(in, a), true);
}

Value fnFix(Interpreter& in, Args a)
{
    return roundTowards(arg0(in, a), false);
}

Value fnAbs(Interpreter& in, Args a)
{
    const Value v = arg0(in, a);
    if (v.isNull())
        return Value::null();
    const Value n = numericOperand(v);
    if (n.isIntegral() || n.type() == VType::Currency || n.type() == VType::Single) {
        bool dummy = false;
        // compareValues orders the value against zero; the flag it sets is not needed here.
        // Currency and Single keep their type by negating rather than going through double.
        return compareValues(n, Value::integer(0), false, false, dummy) < 0 ? negate(n) : n;
    }
    return Value::dbl(std::fabs(toDouble(n)));
}

Value fnSgn(Interpreter& in, Args a)
{
    const Value v = arg0(in, a);
    // Unlike Abs, which passes Null through, Sgn raises InvalidNull.
    if (v.isNull())
        raise(err::InvalidNull);
    const double d = toDouble(numericOperand(v));
    // Always an Integer -1, 0 or 1, whatever the argument type.
    return Value::integer(d < 0 ? -1 : d > 0 ? 1 : 0);
}

Value fnRound(Interpreter& in, Args a)
{
    const Value v = arg0(in, a);
    if (v.isNull())
        return Value::null();
    const std::int32_t digits = longArg(a, 1, 0);
    // Only zero or more decimal places are accepted.
    if (digits < 0)
        raise(err::InvalidCall);
    const Value n = numericOperand(v);
    if (n.isIntegral())
        return n.isBoolean() ? Value::integer(static_cast<std::int16_t>(n.rawInt())) : n;
    // Rounds with roundHalfEven to `digits` places; Single keeps its type and any other type
    // becomes Double.
    const double r = roundHalfEven(toDouble(n), digits);
    if (n.type() == VType::Single)
        return Value::single(r);
    return Value::dbl(r);
}

QString radixText(Args a, int radix)
{
    const Value v = numericOperand(a[0]);
    const std::int32_t n = toLong(v);
    std::uint32_t u = static_cast<std::uint32_t>(n);
    // 16-bit types show only 16 bits when negative: CInt(-1) gives u = 0xFFFFFFFF, masked to
    // 0xFFFF, so Hex prints FFFF, while CLng(-1) prints FFFFFFFF.
    if ((v.type() == VType::Integer || v.type() == VType::Byte || v.type() == VType::Boolean) &&
        n < 0)
        u &= 0xFFFF;
    // Digits above 9 appear upper-case, as in 1A.
    return QString::number(u, radix).toUpper();
}

Value fnHex(Interpreter&, Args a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::string(radixText(a, 16));
}

Value fnOct(Interpreter&, Args a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::string(radixText(a, 8));
}

Value fnIsNumeric(Interpreter&, Args a)
{
    const Value& v = a[0];
    if (v.isString()) {
        double d = 0;
        // A string is numeric only when parseNumericText accepts it; the parsed number is not
        // used.
        return Value::boolean(parseNumericText(v.str(), d));
    }
    // Empty counts as numeric; Date is a number type but is excluded.
    return Value::boolean(v.isEmpty() || (v.isNumber() && v.type() != VType::Date));
}

Value fnIsEmpty(Interpreter&, Args a)
{
    return Value::boolean(a[0].isEmpty());
}

Value fnIsNull(Interpreter&, Args a)
{
    return Value::boolean(a[0].isNull());
}

Value fnIsArray(Interpreter&, Args a)
{
    return Value::boolean(a[0].isArray());
}

Value fnIsObject(Interpreter&, Args a)
{
    return Value::boolean(a[0].isObject());
}

Value fnIsDate(Interpreter&, Args a)
{
    const Value& v = a[0];
    if (v.type() == VType::Date)
        return Value::boolean(true);
    double serial = 0;
    // Among other types only strings are tried; a plain number is never a date.
    return Value::boolean(v.isString() && parseDateText(v.str(), serial));
}

Value fnVarType(Interpreter&, Args a)
{
    return Value::integer(static_cast<std::int16_t>(varType(a[0])));
}

Value fnTypeName(Interpreter&, Args a)
{
    return Value::string(typeName(a[0]));
}

} // namespace

void addConversionBuiltins(std::vector<Builtin>& out)
{
    // Names are lower case to match the lookup; minArgs and maxArgs bound the argument count, so
    // only Round takes an optional second argument.
    out.insert(out.end(), {
                              {"cbool", fnCBool, 1, 1},
                              {"cbyte", fnCByte, 1, 1},
                              {"cint", fnCInt, 1, 1},
                              {"clng", fnCLng, 1, 1},
                              {"csng", fnCSng, 1, 1},
                              {"cdbl", fnCDbl, 1, 1},
                              {"ccur", fnCCur, 1, 1},
                              {"cstr", fnCStr, 1, 1},
                              {"cdate", fnCDate, 1, 1},
                              {"int", fnInt, 1, 1},
                              {"fix", fnFix, 1, 1},
                              {"abs", fnAbs, 1, 1},
                              {"sgn", fnSgn, 1, 1},
                              {"round", fnRound, 1, 2},
                              {"hex", fnHex, 1, 1},
                              {"oct", fnOct, 1, 1},
                              {"isnumeric", fnIsNumeric, 1, 1},
                              {"isempty", fnIsEmpty, 1, 1},
                              {"isnull", fnIsNull, 1, 1},
                              {"isarray", fnIsArray, 1, 1},
                              {"isobject", fnIsObject, 1, 1},
                              {"isdate", fnIsDate, 1, 1},
                              {"vartype", fnVarType, 1, 1},
                              {"typename", fnTypeName, 1, 1},
                          });
}

} // namespace vbs
