/*
 * Stores a worksheet as a sorted map of cells keyed by row and then column, each holding content
 * and style, plus a list of merged ranges and maps of column widths and row heights. Setters go
 * through entry(), which creates a default entry on first touch. Readers use find(), so reading
 * never adds one. Because keys sort by row first, cells() yields cells row by row and lastRow()
 * can read the last key. The list of merges never holds two overlapping ranges, so mergeAt can
 * return the first match.
 */
#include "reports/sheet_model.h"

#include <QRegularExpression>

#include <algorithm>

std::optional<double> plainNumber(const QString& text)
{
    // The pattern takes only digits with an optional point and fraction, or a point followed by
    // digits. For example, " -4." matches and gives -4, while "1e3", "1,5" and "." do not match
    // and stay text.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\s*$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void Sheet::setText(int row, int column, const QString& text)
{
    CellContent& c = entry(row, column).content;
    // Resetting the whole content drops a number or formula text left from an earlier kind, and
    // the style stays. An empty text leaves the kind Empty, but the entry remains in the map.
    c = CellContent{};
    if (!text.isEmpty()) {
        c.kind = CellContent::Kind::Text;
        c.text = text;
    }
}

void Sheet::setNumber(int row, int column, double value)
{
    CellContent& c = entry(row, column).content;
    c = CellContent{};
    c.kind = CellContent::Kind::Number;
    c.number = value;
}

void Sheet::setEntry(int row, int column, const QString& text)
{
    // "25.3" is stored as the number 25.3, "25,3" or "abc" as text, and "" empties the cell
    // through setText.
    if (const auto number = plainNumber(text))
        setNumber(row, column, *number);
    else
        setText(row, column, text);
}

bool Sheet::setFormulaR1C1(int row, int column, const QString& formula)
{
    // Relative references resolve against this cell. From row 6, column 7, "=R[1]C[-4]-RC[-4]"
    // becomes "=C7-C6". On failure nothing is written.
    const auto a1 = r1c1ToA1(formula, CellRef{row, column});
    if (!a1)
        return false;
    setFormulaA1(row, column, *a1);
    return true;
}

void Sheet::setFormulaA1(int row, int column, const QString& formula)
{
    CellContent& c = entry(row, column).content;
    c = CellContent{};
    c.kind = CellContent::Kind::Formula;
    c.text = formula;
}

CellContent Sheet::content(int row, int column) const
{
    const auto it = cells_.find(Key{row, column});
    return it == cells_.end() ? CellContent{} : it->second.content;
}

CellStyle Sheet::style(int row, int column) const
{
    const auto it = cells_.find(Key{row, column});
    return it == cells_.end() ? CellStyle{} : it->second.style;
}

void Sheet::changeStyle(const CellRange& range, const std::function<void(CellStyle&)>& change)
{
    // Both ends are inclusive. Every visited cell gains an entry even if change leaves the style
    // at its default, and cells() still skips such entries.
    for (int r = range.first.row; r <= range.last.row; ++r)
        for (int c = range.first.column; c <= range.last.column; ++c)
            change(entry(r, c).style);
}

void Sheet::setGrid(const CellRange& range)
{
    changeStyle(range, [](CellStyle& s) {
        s.borderLeft = s.borderTop = s.borderRight = s.borderBottom = true;
    });
}

void Sheet::merge(const CellRange& range)
{
    // A single cell is ignored and does not remove the merges it overlaps.
    if (range.isSingleCell())
        return;
    // Two ranges overlap when they share at least one row and one column. B2:C3 and C3:D4 share
    // C3, while B2:C3 and D2:E3 only touch.
    auto overlaps = [&](const CellRange& other) {
        return other.first.row <= range.last.row && range.first.row <= other.last.row &&
               other.first.column <= range.last.column && range.first.column <= other.last.column;
    };
    merges_.erase(std::remove_if(merges_.begin(), merges_.end(), overlaps), merges_.end());
    merges_.push_back(range);
}

std::optional<CellRange> Sheet::mergeAt(int row, int column) const
{
    for (const CellRange& m : merges_)
        if (m.contains(CellRef{row, column}))
            return m;
    return std::nullopt;
}

void Sheet::setColumnWidth(int column, double width)
{
    widths_[column] = width;
}

double Sheet::columnWidth(int column) const
{
    const auto it = widths_.find(column);
    return it == widths_.end() ? kDefaultColumnWidth : it->second;
}

void Sheet::setRowHeight(int row, double points)
{
    heights_[row] = points;
}

double Sheet::rowHeight(int row) const
{
    const auto it = heights_.find(row);
    return it == heights_.end() ? kDefaultRowHeight : it->second;
}

int Sheet::lastRow() const
{
    // The map's last key has the highest row. Columns are not sorted across rows, so lastColumn
    // scans every key. With no cells and no merges, both give 0.
    int last = cells_.empty() ? 0 : cells_.rbegin()->first.row;
    for (const CellRange& m : merges_)
        last = std::max(last, m.last.row);
    return last;
}

int Sheet::lastColumn() const
{
    int last = 0;
    for (const auto& [key, e] : cells_)
        last = std::max(last, key.column);
    for (const CellRange& m : merges_)
        last = std::max(last, m.last.column);
    return last;
}

std::vector<Sheet::Cell> Sheet::cells() const
{
    std::vector<Cell> out;
    out.reserve(cells_.size());
    for (const auto& [key, e] : cells_)
        if (e.content.kind != CellContent::Kind::Empty || !(e.style == CellStyle{}))
            out.push_back(Cell{CellRef{key.row, key.column}, e.content, e.style});
    return out;
}
