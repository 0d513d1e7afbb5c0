#pragma once

#include "relay/vbscript/value.h"

#include <QStringView>

namespace vbs {

// Reads a numeric text the way scripts coerce strings to numbers: blanks around,
// an optional sign, digits with thousands commas, a fraction, an exponent, or &H / &O
// forms. False when the text is not a number (an empty text is not).
bool parseNumericText(QStringView text, double& out);

// A double as CStr shows it: up to `significant` digits, scientific form for very
// large or small magnitudes ("1E+20", "1.5E-07").
QString formatDouble(double d, int significant = 15);
QString formatCurrency(std::int64_t scaled);

// The conversions behind CStr, CDbl, CLng, CInt, CBool and the operators.
// Null gives error 94, a non-numeric text 13, an object or array 13, a number out of
// range 6. Integer conversions round half to even.
QString toStr(const Value& v);
double toDouble(const Value& v);
std::int32_t toLong(const Value& v);
std::int16_t toInteger(const Value& v);
bool toBool(const Value& v);
// The serial date of a value (CDate); error 13 when it is no date.
double toDate(const Value& v);
// A double rounded half to even and checked against the Long range (error 6).
std::int32_t roundToLong(double d);
// Round(x, digits) with half-to-even on the last kept digit.
double roundHalfEven(double x, int digits);

// Number of a value for arithmetic: strings become Double, Empty Integer 0,
// Boolean stays; Null stays Null. Other types unchanged; objects and arrays: error 13.
Value numericOperand(const Value& v);

// What TypeName and VarType report.
QString typeName(const Value& v);
int varType(const Value& v);

// Text of a value for '&' (Null and Empty give "").
QString concatText(const Value& v);

} // namespace vbs
