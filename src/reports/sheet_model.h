#pragma once

#include "reports/sheet_address.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// How one cell looks. The defaults are those of a new worksheet.
struct CellStyle {
    enum class HAlign { General, Left, Centre, Right };
    enum class VAlign { Bottom, Centre, Top };

    QString numberFormat; // "" = General; e.g. "0.0_ "
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrap = false;
    bool shrink = false;
    int indent = 0;
    bool bold = false;
    double fontSize = 11; // points
    // Continuous thin lines on the cell's own edges.
    bool borderLeft = false;
    bool borderTop = false;
    bool borderRight = false;
    bool borderBottom = false;
    bool shaded = false; // a light grey fill (heading rows)

    bool operator==(const CellStyle&) const = default;
};

// What one cell holds.
struct CellContent {
    enum class Kind { Empty, Text, Number, Formula };
    Kind kind = Kind::Empty;
    QString text; // Text: the text; Formula: the formula in A1 notation ("=C7-C6")
    double number = 0;
    bool operator==(const CellContent&) const = default;
};

// A worksheet held in memory: values, formulas, styles, merged ranges, column
// widths and row heights. It is written as a workbook file (sheet_xlsx_file.h)
// and drawn with QPainter (sheet_painter.h), so both show the same cells.
class Sheet {
public:
    static constexpr double kDefaultColumnWidth = 8.43; // characters of the default font
    static constexpr double kDefaultRowHeight = 14.25;  // points

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    // As a value typed into the cell: a text that is a plain decimal number
    // ("25.3", "-4", " 7 ") becomes that number, any other text stays text,
    // and an empty text empties the cell.
    void setEntry(int row, int column, const QString& text);
    // A formula in relative R1C1 notation ("=R[1]C[-4]-RC[-4]"), kept in A1
    // notation. False (and the cell unchanged) when a reference falls outside
    // the sheet.
    bool setFormulaR1C1(int row, int column, const QString& formula);
    // A formula already in A1 notation ("=C7-C6").
    void setFormulaA1(int row, int column, const QString& formula);

    CellContent content(int row, int column) const;
    CellStyle style(int row, int column) const;
    // Changes the style of every cell of the range.
    void changeStyle(const CellRange& range, const std::function<void(CellStyle&)>& change);
    // Borders of a range: every outer edge and every inner line (a full grid).
    void setGrid(const CellRange& range);

    // Merges the cells of a range (a range of one cell is not merged). A range
    // that overlaps a merged range replaces it.
    void merge(const CellRange& range);
    const std::vector<CellRange>& merges() const { return merges_; }
    // The merged range that holds the cell, if any.
    std::optional<CellRange> mergeAt(int row, int column) const;

    void setColumnWidth(int column, double width);
    double columnWidth(int column) const;
    bool hasColumnWidth(int column) const { return widths_.count(column) > 0; }
    void setRowHeight(int row, double points);
    double rowHeight(int row) const;
    bool hasRowHeight(int row) const { return heights_.count(row) > 0; }

    // The range a printout of the sheet covers, fitted on one page; none: the
    // spreadsheet program's default.
    void setPrintArea(const CellRange& range) { printArea_ = range; }
    std::optional<CellRange> printArea() const { return printArea_; }

    // The last row and column that hold content, a style, or a merge.
    int lastRow() const;
    int lastColumn() const;

    // Every cell with content or a style other than the default, row by row.
    struct Cell {
        CellRef at;
        CellContent content;
        CellStyle style;
    };
    std::vector<Cell> cells() const;

private:
    struct Key {
        int row;
        int column;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        CellContent content;
        CellStyle style;
    };
    Entry& entry(int row, int column) { return cells_[Key{row, column}]; }

    std::map<Key, Entry> cells_;
    std::vector<CellRange> merges_;
    std::map<int, double> widths_;
    std::map<int, double> heights_;
    std::optional<CellRange> printArea_;
};

// A text that is a plain decimal number, as a spreadsheet takes it when typed:
// optional blanks, sign, digits with an optional fraction; nothing otherwise.
std::optional<double> plainNumber(const QString& text);
