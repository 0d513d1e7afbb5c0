#pragma once

#include <QString>

#include <optional>

// Cell addresses of a worksheet. Rows and columns count from 1.
struct CellRef {
    int row = 1;
    int column = 1;
    bool operator==(const CellRef&) const = default;
};

// A rectangle of cells, first the top-left, last the bottom-right corner.
struct CellRange {
    CellRef first;
    CellRef last;
    bool operator==(const CellRange&) const = default;

    int rows() const { return last.row - first.row + 1; }
    int columns() const { return last.column - first.column + 1; }
    bool contains(const CellRef& cell) const
    {
        return cell.row >= first.row && cell.row <= last.row && cell.column >= first.column &&
               cell.column <= last.column;
    }
    bool isSingleCell() const { return first == last; }
};

// Column letters: 1 -> "A", 26 -> "Z", 27 -> "AA".
QString columnLetters(int column);
// "B7".
QString a1Address(const CellRef& cell);
// "A1:E1" ("A1" for a single cell).
QString a1Range(const CellRange& range);

// "A1", "a1", "A1:E1" or "E1:A1" (the corners are put in order); nothing for a
// text that is not a cell or range address.
std::optional<CellRange> parseA1Range(const QString& text);

// The formula `formula`, written in the relative R1C1 notation for the cell
// `at`, in A1 notation: "=R[1]C[-4]-RC[-4]" in G6 gives "=C7-C6". R and C with a
// plain number are absolute ("R2C3" gives "$C$2"). Texts in double quotes and
// names such as ROUND are left alone. Nothing when a reference falls outside
// the sheet (a row or column below 1).
std::optional<QString> r1c1ToA1(const QString& formula, const CellRef& at);
