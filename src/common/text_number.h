#pragma once

#include <QString>
#include <QStringView>

// The one rule for reading a number from a text: its leading decimal number.
// Leading blanks are skipped, then an optional sign, digits, an optional
// fraction and an optional exponent are taken; a text without a leading number
// reads as 0 ("23.5" -> 23.5, "-05" -> -5, "E1" -> 0, "" -> 0, " 12abc" -> 12).
// The SQL function val() uses the same rule.
double leadingNumber(QStringView text);
double leadingNumber(const char* utf8, int length);

// The leading number rounded half to even and clamped to a 32-bit integer.
int leadingInt(QStringView text);
