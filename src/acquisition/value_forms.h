#pragma once

#include <QString>

// The text forms of reading values. Readings stay texts from the reply to the
// database and the web, so these forms are exact:
//   generalNumberText(-5.5)    "-5.5"    (shortest decimal form, no trailing zeros)
//   fixedText(25.25, 3)        "025.25"  (at least three integer digits, two decimals)
//   fixedText(-3.2, 2)         "-03.20"
//   fixedText(123.4, 2)        "123.40"
// Two decimals are rounded half away from zero on the decimal value (binary
// noise such as 25.989999999999995 is taken as 25.99).
namespace value_forms {

QString generalNumberText(double value);
QString fixedText(double value, int integerDigits);
// A whole number with at least `digits` digits after the sign ("-01", "007").
QString paddedInt(int value, int digits);

// Marks a reading can hold besides numbers.
inline const QString faultMark()
{
    return QStringLiteral("E1");
}
inline const QString sensorOffMark()
{
    return QStringLiteral("------");
}

} // namespace value_forms
