#include "relay/vbscript/convert.h"

#include "relay/vbscript/date_time.h"
#include "relay/vbscript/script_error.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vbs {

namespace {

// Digits accumulate in 64 bits, and parsing fails on a digit that is too large for the radix or on
// a value above 32 bits. Letters a to f count as 10 to 15, and any other character counts as 99,
// which always fails the radix check.
bool parseRadix(QStringView t, int radix, double& out)
{
    if (t.isEmpty())
        return false;
    std::uint64_t v = 0;
    for (QChar c : t) {
        const int digit = c.isDigit() ? c.digitValue()
                          : (c.toLower() >= u'a' && c.toLower() <= u'f')
                              ? c.toLower().unicode() - u'a' + 10
                              : 99;
        if (digit >= radix)
            return false;
        v = v * radix + digit;
        if (v > 0xFFFFFFFFull)
            return false;
    }
    // &HFFFF and shorter read as 16-bit, longer as 32-bit two's complement.
    if (t.size() <= (radix == 16 ? 4 : 6) && v <= 0xFFFF)
        out = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    else
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return true;
}

} // namespace

bool parseNumericText(QStringView text, double& out)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    // A bare "&H" is too short for this branch and then fails the decimal parse, because it has no
    // digits.
    if (t.size() > 2 && t[0] == u'&') {
        const QChar k = t[1].toUpper();
        if (k == u'H')
            return parseRadix(t.mid(2), 16, out);
        if (k == u'O')
            return parseRadix(t.mid(2), 8, out);
        return false;
    }
    std::string buf;
    qsizetype i = 0;
    if (t[i] == u'+' || t[i] == u'-')
        buf += static_cast<char>(t[i++].unicode());
    int digits = 0;
    // Commas are accepted only after the first digit and are dropped, so "1,234.5" reads as
    // 1234.5, while ",5" fails.
    while (i < t.size() && (t[i].isDigit() || (t[i] == u',' && digits > 0))) {
        if (t[i] != u',') {
            buf += static_cast<char>(t[i].unicode());
            ++digits;
        }
        ++i;
    }
    if (i < t.size() && t[i] == u'.') {
        buf += '.';
        ++i;
        while (i < t.size() && t[i].isDigit()) {
            buf += static_cast<char>(t[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    // E or D starts an exponent, which is passed to strtod as 'e' and must have at least one
    // digit.
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        buf += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            buf += static_cast<char>(t[i++].unicode());
        int expDigits = 0;
        while (i < t.size() && t[i].isDigit()) {
            buf += static_cast<char>(t[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Any leftover character fails the parse, and so does a value that strtod overflows to
    // infinity.
    if (i != t.size())
        return false;
    const double v = std::strtod(buf.c_str(), nullptr);
    if (!std::isfinite(v))
        return false;
    out = v;
    return true;
}

QString formatDouble(double d, int significant)
{
    // Both zeros print as "0", whereas "%G" would print negative zero as "-0".
    if (d == 0)
        return QStringLiteral("0");
    char buf[64];
    // %G chooses between fixed and exponent notation and drops trailing zeros; for example, 0.1 +
    // 0.2 prints as "0.3" at 15 digits.
    std::snprintf(buf, sizeof buf, "%.*G", significant, d);
    return QString::fromLatin1(buf);
}

QString formatCurrency(std::int64_t scaled)
{
    const bool negative = scaled < 0;
    // Negating through unsigned arithmetic keeps the magnitude of the most negative value.
    const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(scaled) : scaled;
    QString s = QString::number(a / 10000);
    std::uint64_t frac = a % 10000;
    // Up to four fraction digits are shown with trailing zeros removed, so a scaled value of 12500
    // prints as "1.25".
    if (frac) {
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return negative ? u'-' + s : s;
}

QString toStr(const Value& v)
{
    switch (v.type()) {
    case VType::Empty:
        return {};
    case VType::Null:
        raise(err::InvalidNull);
    case VType::Integer:
    case VType::Long:
    case VType::Byte:
        return QString::number(v.rawInt());
    case VType::Boolean:
        return v.rawBool() ? QStringLiteral("True") : QStringLiteral("False");
    case VType::Double:
        return formatDouble(v.rawReal(), 15);
    case VType::Single:
        return formatDouble(v.rawReal(), 7);
    case VType::Currency:
        return formatCurrency(v.rawCurrency());
    case VType::Date:
        return formatDateValue(v.rawReal());
    case VType::String:
        return v.str();
    default:
        raise(err::TypeMismatch);
    }
}

QString concatText(const Value& v)
{
    // Null and Empty both give empty text here, whereas toStr raises on Null.
    if (v.isNull() || v.isEmpty())
        return {};
    return toStr(v);
}

double toDouble(const Value& v)
{
    switch (v.type()) {
    case VType::Empty:
        return 0;
    case VType::Null:
        raise(err::InvalidNull);
    case VType::Integer:
    case VType::Long:
    case VType::Byte:
    case VType::Boolean:
        return v.rawInt();
    case VType::Double:
    case VType::Single:
    case VType::Date:
        return v.rawReal();
    case VType::Currency:
        return static_cast<double>(v.rawCurrency()) / 10000.0;
    case VType::String: {
        double d = 0;
        if (parseNumericText(v.str(), d))
            return d;
        raise(err::TypeMismatch);
    }
    default:
        raise(err::TypeMismatch);
    }
}

std::int32_t roundToLong(double d)
{
    const double r = std::nearbyint(d); // the default rounding mode rounds half to even
    // NaN fails both comparisons and raises Overflow too. With ties to even, 2.5 becomes 2 and 3.5
    // becomes 4.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        raise(err::Overflow);
    return static_cast<std::int32_t>(r);
}

std::int32_t toLong(const Value& v)
{
    // Integral types return their raw value without going through a double.
    if (v.isIntegral())
        return v.rawInt();
    return roundToLong(toDouble(v));
}

std::int16_t toInteger(const Value& v)
{
    const std::int32_t l = toLong(v);
    if (l < -32768 || l > 32767)
        raise(err::Overflow);
    return static_cast<std::int16_t>(l);
}

bool toBool(const Value& v)
{
    // "True" and "False" in any case, with surrounding spaces, are read directly. Any other string
    // must be numeric, and a non-zero value means True.
    if (v.isString()) {
        const QString t = v.str().trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble(v) != 0;
}

double toDate(const Value& v)
{
    if (v.type() == VType::Date)
        return v.rawReal();
    if (v.isString()) {
        double serial = 0;
        if (parseDateText(v.str(), serial))
            return serial;
        raise(err::TypeMismatch);
    }
    const double d = toDouble(v);
    // Numbers outside a fixed serial range raise Overflow; Date values and parsed text skip this
    // check.
    if (d < -657434.0 || d >= 2958466.0)
        raise(err::Overflow);
    return d;
}

double roundHalfEven(double x, int digits)
{
    if (digits == 0)
        return std::nearbyint(x);
    const double scale = std::pow(10.0, digits);
    const double scaled = x * scale;
    // Keep representation noise (2.675 * 100 = 267.49999...) from deciding the half.
    const double nearest = std::nearbyint(scaled);
    if (std::fabs(scaled - nearest) < 1e-9 * std::max(1.0, std::fabs(scaled)))
        return nearest / scale;
    const double fl = std::floor(scaled);
    const double diff = scaled - fl;
    double r;
    // Exact halves, within 1e-9, go to the even neighbour. For example, 0.125 with 2 digits scales
    // to 12.5 and rounds to 12, giving 0.12.
    if (std::fabs(diff - 0.5) < 1e-9)
        r = std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
    else
        r = diff < 0.5 ? fl : fl + 1;
    return r / scale;
}

Value numericOperand(const Value& v)
{
    // Empty becomes Integer 0 and numeric strings become Double. Object, Array and Error raise
    // TypeMismatch, and every other kind passes through unchanged.
    switch (v.type()) {
    case VType::Empty:
        return Value::integer(0);
    case VType::String:
        return Value::dbl(toDouble(v));
    case VType::Object:
    case VType::Array:
    case VType::Error:
        raise(err::TypeMismatch);
    default:
        return v;
    }
}

int varType(const Value& v)
{
    // The VType enumerator value is returned as the type code.
    return static_cast<int>(v.type());
}

} // namespace vbs

namespace vbs {

// An object reports its own typeName, a null object reports "Nothing", and any array reports
// "Variant()".
QString typeName(const Value& v)
{
    switch (v.type()) {
    case VType::Empty:
        return QStringLiteral("Empty");
    case VType::Null:
        return QStringLiteral("Null");
    case VType::Integer:
        return QStringLiteral("Integer");
    case VType::Long:
        return QStringLiteral("Long");
    case VType::Single:
        return QStringLiteral("Single");
    case VType::Double:
        return QStringLiteral("Double");
    case VType::Currency:
        return QStringLiteral("Currency");
    case VType::Date:
        return QStringLiteral("Date");
    case VType::String:
        return QStringLiteral("String");
    case VType::Object:
        return v.obj() ? v.obj()->typeName() : QStringLiteral("Nothing");
    case VType::Error:
        return QStringLiteral("Error");
    case VType::Boolean:
        return QStringLiteral("Boolean");
    case VType::Byte:
        return QStringLiteral("Byte");
    case VType::Array:
        return QStringLiteral("Variant()");
    }
    return QStringLiteral("Unknown");
}

} // namespace vbs
