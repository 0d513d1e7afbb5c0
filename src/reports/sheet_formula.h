#pragma once

#include "reports/sheet_model.h"

#include <QString>

// The value a cell shows: what a spreadsheet program computes for it. Used to
// draw a sheet (print, copy as picture) and to store each formula's result in
// the written file, so that a viewer that does not recalculate still shows it.
//
// Formulas understand numbers, texts in double quotes, cell references and
// ranges in A1 notation, + - * / with the usual precedence, unary minus,
// parentheses and the functions MAX, MIN and SUM. Arithmetic on a text gives
// the error "#VALUE!", division by zero "#DIV/0!", a formula that refers to
// itself or cannot be read "#NAME?"/"#REF!"; an empty cell counts as 0, and
// MAX, MIN and SUM skip texts and empty cells in ranges (MAX of nothing is 0).
struct CellValue {
    enum class Kind { Empty, Number, Text, Error };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text; // Text: the text; Error: "#VALUE!" etc.

    static CellValue ofNumber(double v) { return {Kind::Number, v, {}}; }
    static CellValue ofText(const QString& t) { return {Kind::Text, 0, t}; }
    static CellValue ofError(const QString& e) { return {Kind::Error, 0, e}; }
    bool isNumber() const { return kind == Kind::Number; }
};

CellValue evaluateCell(const Sheet& sheet, int row, int column);

// The text the cell shows: a number in the cell's number format (General:
// up to ten significant digits), a text as it is, an error by its name.
QString displayText(const Sheet& sheet, int row, int column);

// A number in a number format such as "0.0_ ", "0.00" or "0" (General when
// the format is empty or not one of these).
QString formatNumber(double value, const QString& numberFormat);
