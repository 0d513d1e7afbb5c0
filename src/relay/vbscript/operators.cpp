/*
 * Evaluates the unary and binary operators on Values. binaryOp sends each BinOp to the arithmetic,
 * integer-division, comparison, concatenation or logical helpers, while negate and logicalNot
 * handle the unary forms. Operands are first converted by numericOperand; rank and resultType then
 * choose a result type in a widening order. fitInteger and fitReal place the computed value in
 * that type or a wider one, and raise Overflow where no wider type applies. Null carries through
 * most operators, and compareValues is shared by the comparisons and valuesEqual, with literal
 * flags changing how text meets numbers.
 */
#include "relay/vbscript/operators.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/script_error.h"

#include <cmath>
#include <limits>

namespace vbs {

namespace {

// Rank of a numeric operand type in the arithmetic widening order.
int rank(VType t)
{
    // Boolean and Empty rank with Integer, and String ranks with Double; any type not listed also
    // gets rank 5.
    switch (t) {
    case VType::Byte:
        return 1;
    case VType::Integer:
    case VType::Boolean:
    case VType::Empty:
        return 2;
    case VType::Long:
        return 3;
    case VType::Single:
        return 4;
    case VType::Double:
    case VType::String:
        return 5;
    case VType::Currency:
        return 6;
    case VType::Date:
        return 7;
    default:
        return 5;
    }
}

VType resultType(VType a, VType b)
{
    // Date wins over everything. Currency with a rank 4 or 5 operand gives Double and otherwise
    // stays Currency, and Single with Long gives Double. Otherwise the higher rank decides:
    // Integer + Long gives Long.
    const int ra = rank(a), rb = rank(b);
    if (ra == 7 || rb == 7)
        return VType::Date;
    if (ra == 6 || rb == 6) {
        const int other = ra == 6 ? rb : ra;
        return other >= 4 && other <= 5 ? VType::Double : VType::Currency;
    }
    if ((ra == 4 && rb == 3) || (ra == 3 && rb == 4))
        return VType::Double;
    switch (std::max(ra, rb)) {
    case 1:
        return VType::Byte;
    case 2:
        return VType::Integer;
    case 3:
        return VType::Long;
    case 4:
        return VType::Single;
    default:
        return VType::Double;
    }
}

// An exact integer result placed in the narrowest type from `t` upwards.
Value fitInteger(std::int64_t r, VType t)
{
    // The type passed in is the floor, and the result widens from there. A Byte result stays Byte
    // only within 0..255, and Integer 32767 + 1 becomes Long 32768. Past the Long range the result
    // becomes Double.
    if (t == VType::Byte && r >= 0 && r <= 255)
        return Value::byte(static_cast<std::uint8_t>(r));
    if ((t == VType::Byte || t == VType::Integer) && r >= -32768 && r <= 32767)
        return Value::integer(static_cast<std::int16_t>(r));
    if (r >= std::numeric_limits<std::int32_t>::min() &&
        r <= std::numeric_limits<std::int32_t>::max())
        return Value::lng(static_cast<std::int32_t>(r));
    return Value::dbl(static_cast<double>(r));
}

Value fitReal(double r, VType t)
{
    // Infinite or NaN results raise Overflow before any type is chosen.
    if (!std::isfinite(r))
        raise(err::Overflow);
    switch (t) {
    case VType::Single:
        // A Single too large for float widens to Double instead of overflowing.
        if (std::fabs(r) <= std::numeric_limits<float>::max())
            return Value::single(r);
        return Value::dbl(r);
    case VType::Currency: {
        // Currency is held as a whole count of ten-thousandths: 1.5 becomes 15000, rounded by
        // nearbyint.
        const double scaled = std::nearbyint(r * 10000.0);
        // This bound keeps the scaled value inside the std::int64_t range.
        if (std::fabs(scaled) >= 9.2233720368547e18)
            raise(err::Overflow);
        return Value::currency(static_cast<std::int64_t>(scaled));
    }
    case VType::Date:
        // A Date outside this fixed serial range raises Overflow instead of widening.
        if (r < -657434.0 || r >= 2958466.0)
            raise(err::Overflow);
        return Value::date(r);
    default:
        return Value::dbl(r);
    }
}

Value arithmetic(BinOp op, const Value& a0, const Value& b0)
{
    if (a0.isNull() || b0.isNull())
        return Value::null();
    const Value a = numericOperand(a0);
    const Value b = numericOperand(b0);
    VType t = resultType(a.type(), b.type());
    // Date minus Date and any product involving a Date give a Double, while Date plus a number
    // stays a Date.
    if (op == BinOp::Sub && a.type() == VType::Date && b.type() == VType::Date)
        t = VType::Double;
    if (op == BinOp::Mul && t == VType::Date)
        t = VType::Double;
    // Integral operands are combined exactly in 64 bits and then fitted, so Long overflow widens
    // instead of wrapping: 2147483647 + 1 gives Double 2147483648.
    if (a.isIntegral() && b.isIntegral()) {
        const std::int64_t x = a.rawInt(), y = b.rawInt();
        const std::int64_t r = op == BinOp::Add ? x + y : op == BinOp::Sub ? x - y : x * y;
        return fitInteger(r, t);
    }
    const double x = toDouble(a), y = toDouble(b);
    const double r = op == BinOp::Add ? x + y : op == BinOp::Sub ? x - y : x * y;
    return fitReal(r, t);
}

bool integerOperands(const Value& a, const Value& b, VType& t)
{
    const int ra = rank(a.type()), rb = rank(b.type());
    // Byte only when both operands are Byte, Integer when both rank 2 or lower, and Long for
    // everything else, including real and Currency operands.
    t = (ra == 1 && rb == 1) ? VType::Byte : (ra <= 2 && rb <= 2) ? VType::Integer : VType::Long;
    return true;
}

Value integerDivision(BinOp op, const Value& a0, const Value& b0)
{
    if (a0.isNull() || b0.isNull())
        return Value::null();
    const Value a = numericOperand(a0), b = numericOperand(b0);
    VType t;
    integerOperands(a, b, t);
    const std::int64_t x = toLong(a), y = toLong(b);
    // Both operands are first made integers with toLong, then a zero divisor raises
    // DivisionByZero.
    if (y == 0)
        raise(err::DivisionByZero);
    const std::int64_t r = op == BinOp::IntDiv ? x / y : x % y;
    if (r > std::numeric_limits<std::int32_t>::max())
        raise(err::Overflow);
    return fitInteger(r, t);
}

// The truth tables with Null: a known operand decides the result where it can.
Value nullLogic(BinOp op, const Value& a, const Value& b)
{
    // A non-Null operand counts as true when its integer value is nonzero.
    auto known = [](const Value& v, bool& truth) {
        if (v.isNull())
            return false;
        truth = toLong(numericOperand(v)) != 0;
        return true;
    };
    bool ta = false, tb = false;
    const bool ka = known(a, ta), kb = known(b, tb);
    switch (op) {
    case BinOp::And:
        // Only one side is Null here, so the known side decides. Null And False gives False, Null
        // And 0 gives Integer 0, and Null And True stays Null.
        if ((ka && !ta) || (kb && !tb))
            return (ka ? a : b).isBoolean() ? Value::boolean(false) : Value::integer(0);
        break;
    case BinOp::Or:
        // Null Or True gives True; Null Or False stays Null.
        if ((ka && ta) || (kb && tb))
            return Value::boolean(true);
        break;
    case BinOp::Imp:
        // False Imp Null and Null Imp True both give True. Xor and Eqv with a Null always give
        // Null.
        if ((ka && !ta) || (kb && tb))
            return Value::boolean(true);
        break;
    default:
        break;
    }
    return Value::null();
}

Value logical(BinOp op, const Value& a, const Value& b)
{
    // The operators work bitwise on 64-bit values; the high bits set by Eqv and Imp are cut off by
    // the narrowing below.
    auto apply = [op](std::int64_t x, std::int64_t y) -> std::int64_t {
        switch (op) {
        case BinOp::And:
            return x & y;
        case BinOp::Or:
            return x | y;
        case BinOp::Xor:
            return x ^ y;
        case BinOp::Eqv:
            return ~(x ^ y);
        default:
            return ~x | y; // Imp
        }
    };
    if (a.isNull() || b.isNull())
        return nullLogic(op, a, b);
    if (a.isBoolean() && b.isBoolean())
        return Value::boolean(apply(a.rawInt(), b.rawInt()) != 0);
    const Value x = numericOperand(a), y = numericOperand(b);
    VType t;
    integerOperands(x, y, t);
    if (x.isBoolean() || y.isBoolean())
        t = rank(x.type()) <= 2 && rank(y.type()) <= 2 ? VType::Integer : VType::Long;
    std::int64_t r = apply(toLong(x), toLong(y));
    // The result is cut to the width of t and sign-extended: for Integer operands, 5 Eqv 3 is ~(5
    // ^ 3) = -7.
    if (t == VType::Byte)
        r &= 0xFF;
    else if (t == VType::Integer)
        r = static_cast<std::int16_t>(r);
    else
        r = static_cast<std::int32_t>(r);
    return fitInteger(r, t);
}

int sign(double d)
{
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

} // namespace

int compareValues(const Value& a0, const Value& b0, bool leftLiteral, bool rightLiteral,
                  bool& isNull)
{
    isNull = false;
    // Any Null sets isNull and returns 0, a value callers must ignore.
    if (a0.isNull() || b0.isNull()) {
        isNull = true;
        return 0;
    }
    if (a0.isObject() || b0.isObject() || a0.isArray() || b0.isArray())
        raise(err::TypeMismatch);
    // Empty takes the form of the other side.
    const Value emptyText = Value::string(QString());
    const Value zero = Value::integer(0);
    // Empty becomes "" against a string and 0 otherwise, so Empty = "" and Empty = 0 are both
    // true.
    const Value& a = a0.isEmpty() ? (b0.isString() ? emptyText : zero) : a0;
    const Value& b = b0.isEmpty() ? (a0.isString() ? emptyText : zero) : b0;
    if (a.isString() && b.isString()) {
        // QString::compare is case-sensitive and compares characters, so "a" sorts after "B".
        const int c = a.str().compare(b.str(), Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (!a.isString() && !b.isString()) {
        // Integral pairs compare exactly; other numbers compare by the sign of their difference as
        // doubles.
        if (a.isIntegral() && b.isIntegral())
            return a.rawInt() < b.rawInt() ? -1 : a.rawInt() > b.rawInt() ? 1 : 0;
        return sign(toDouble(a) - toDouble(b));
    }
    // A number against a text.
    const bool textLeft = a.isString();
    const Value& text = textLeft ? a : b;
    const Value& number = textLeft ? b : a;
    const bool numberLiteral = textLeft ? rightLiteral : leftLiteral;
    const bool textLiteral = textLeft ? leftLiteral : rightLiteral;
    int c;
    double parsed = 0;
    // With a literal number and text that parses as a number, the two compare numerically: s < 10
    // with s = "9" gives -1. With literal text and a non-literal number, the number is compared as
    // text, so "10" < n holds for n = 9. Otherwise the text is greater.
    if (numberLiteral && parseNumericText(text.str(), parsed)) {
        c = sign(parsed - toDouble(number));
    } else if (textLiteral && !numberLiteral) {
        const int k = text.str().compare(toStr(number), Qt::CaseSensitive);
        c = k < 0 ? -1 : k > 0 ? 1 : 0;
    } else {
        c = 1; // the text is greater
    }
    // c measures text against number, so the sign is flipped when the text is on the right: n <
    // "abc" is True.
    return textLeft ? c : -c;
}

bool valuesEqual(const Value& a, const Value& b)
{
    // Both sides count as non-literal here, so a text never equals a number, and Null never equals
    // anything.
    bool isNull = false;
    return compareValues(a, b, false, false, isNull) == 0 && !isNull;
}

Value binaryOp(BinOp op, const Value& a, const Value& b, bool leftLiteral, bool rightLiteral)
{
    switch (op) {
    case BinOp::Add:
        // Two strings, or a string plus Empty, are joined after the length check; Empty plus a
        // string returns that string. Anything else, "1" + 2 included, goes to arithmetic.
        if (a.isString() && (b.isString() || b.isEmpty())) {
            checkTextLength(static_cast<std::int64_t>(a.str().size()) +
                            (b.isEmpty() ? 0 : b.str().size()));
            return Value::string(a.str() + (b.isEmpty() ? QString() : b.str()));
        }
        if (b.isString() && a.isEmpty())
            return b;
        return arithmetic(op, a, b);
    case BinOp::Sub:
    case BinOp::Mul:
        return arithmetic(op, a, b);
    case BinOp::Div: {
        if (a.isNull() || b.isNull())
            return Value::null();
        const double x = toDouble(numericOperand(a)), y = toDouble(numericOperand(b));
        if (y == 0)
            raise(x == 0 ? err::Overflow : err::DivisionByZero);
        return fitReal(x / y, VType::Double);
    }
    case BinOp::IntDiv:
    case BinOp::Mod:
        return integerDivision(op, a, b);
    case BinOp::Pow: {
        if (a.isNull() || b.isNull())
            return Value::null();
        const double x = toDouble(numericOperand(a)), y = toDouble(numericOperand(b));
        const double r = std::pow(x, y);
        // A NaN, as for a negative base with a fractional power, or 0 raised to a negative power
        // raises InvalidCall.
        if (std::isnan(r) || (x == 0 && y < 0))
            raise(err::InvalidCall);
        return fitReal(r, VType::Double);
    }
    case BinOp::Concat: {
        // Null results only when both sides are Null; a single Null side is handed to concatText.
        if (a.isNull() && b.isNull())
            return Value::null();
        const QString left = concatText(a), right = concatText(b);
        checkTextLength(static_cast<std::int64_t>(left.size()) + right.size());
        return Value::string(left + right);
    }
    case BinOp::Eq:
    case BinOp::Ne:
    case BinOp::Lt:
    case BinOp::Gt:
    case BinOp::Le:
    case BinOp::Ge: {
        bool isNull = false;
        const int c = compareValues(a, b, leftLiteral, rightLiteral, isNull);
        if (isNull)
            return Value::null();
        bool r = false;
        switch (op) {
        case BinOp::Eq:
            r = c == 0;
            break;
        case BinOp::Ne:
            r = c != 0;
            break;
        case BinOp::Lt:
            r = c < 0;
            break;
        case BinOp::Gt:
            r = c > 0;
            break;
        case BinOp::Le:
            r = c <= 0;
            break;
        default:
            r = c >= 0;
            break;
        }
        return Value::boolean(r);
    }
    case BinOp::Is:
        // Both sides must be objects, and the test compares the object pointers.
        if (!a.isObject() || !b.isObject())
            raise(err::ObjectRequired);
        return Value::boolean(a.obj() == b.obj());
    case BinOp::And:
    case BinOp::Or:
    case BinOp::Xor:
    case BinOp::Eqv:
    case BinOp::Imp:
        return logical(op, a, b);
    }
    raise(err::Syntax);
}

Value negate(const Value& v0)
{
    if (v0.isNull())
        return Value::null();
    const Value v = numericOperand(v0);
    switch (v.type()) {
    case VType::Byte:
    case VType::Boolean:
    case VType::Integer:
        // Negating -32768 overflows Integer and becomes Long 32768; in the same way, negating the
        // lowest Long becomes a Double.
        return fitInteger(-static_cast<std::int64_t>(v.rawInt()), VType::Integer);
    case VType::Long:
        return fitInteger(-static_cast<std::int64_t>(v.rawInt()), VType::Long);
    case VType::Single:
        return Value::single(-v.rawReal());
    case VType::Currency:
        // Single and Currency negate in their own type, and a Date goes back through fitReal for
        // its range check.
        return Value::currency(-v.rawCurrency());
    case VType::Date:
        return fitReal(-v.rawReal(), VType::Date);
    default:
        return Value::dbl(-toDouble(v));
    }
}

Value logicalNot(const Value& v)
{
    if (v.isNull())
        return Value::null();
    // Not keeps a Boolean, Byte or Integer in its type and turns anything else into a Long: Not 0
    // gives -1.
    if (v.isBoolean())
        return Value::boolean(!v.rawBool());
    const Value n = numericOperand(v);
    if (n.type() == VType::Byte)
        return Value::byte(static_cast<std::uint8_t>(~n.rawInt() & 0xFF));
    if (n.type() == VType::Integer)
        return Value::integer(static_cast<std::int16_t>(~n.rawInt()));
    return Value::lng(~toLong(n));
}

} // namespace vbs
