/*
 * Converts between worksheet cell numbers and A1 text, parses A1 addresses and ranges, and
 * rewrites R1C1 formulas into A1 form for a given cell. The R1C1 rewriter scans the formula one
 * character at a time. It copies everything through unchanged except R…C… references that start a
 * name, which it resolves against the target cell using readOffset and columnLetters. isNameChar
 * decides whether a letter starts a new name.
 */
#include "reports/sheet_address.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Excel's limits; an address beyond them is no address.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

// Characters that can continue a name or a reference. An R preceded by one of them, as in "ROUND"
// or "A1R2", is not treated as the start of a reference.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') ||
           c == QLatin1Char('$');
}

// One part of an R1C1 reference after its letter: "[n]" (relative), "n"
// (absolute) or nothing (this row/column). Moves `pos` past it.
struct Offset {
    bool absolute = false;
    int value = 0;
};

// "[-4]" gives relative -4, "3" gives absolute 3, and anything else consumes nothing and gives
// relative 0. A bracket with no closing ] or a non-integer inside gives nothing.
std::optional<Offset> readOffset(const QString& text, qsizetype& pos)
{
    Offset offset;
    if (pos < text.size() && text[pos] == QLatin1Char('[')) {
        const qsizetype close = text.indexOf(QLatin1Char(']'), pos);
        if (close < 0)
            return std::nullopt;
        bool ok = false;
        offset.value = text.mid(pos + 1, close - pos - 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
        pos = close + 1;
        return offset;
    }
    qsizetype end = pos;
    while (end < text.size() && text[end].isDigit())
        ++end;
    if (end > pos) {
        offset.absolute = true;
        offset.value = text.mid(pos, end - pos).toInt();
        pos = end;
    }
    return offset;
}

} // namespace

// Bijective base 26, built from the last letter backwards. For 28: (27 % 26) gives 'B', then n =
// 27 / 26 = 1, which gives 'A', so the result is "AB". A column of 0 or less gives an empty
// string.
QString columnLetters(int column)
{
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString a1Address(const CellRef& cell)
{
    return columnLetters(cell.column) + QString::number(cell.row);
}

QString a1Range(const CellRange& range)
{
    if (range.isSingleCell())
        return a1Address(range.first);
    return a1Address(range.first) + QLatin1Char(':') + a1Address(range.last);
}

std::optional<CellRange> parseA1Range(const QString& text)
{
    // Allows 1–3 letters and 1–7 digits, each optionally preceded by $. The numbers are then
    // checked against the sheet limits, so "XFE1" (column 16385) and "A0" give nothing.
    static const QRegularExpression cell(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    auto parseCell = [&](const QString& part) -> std::optional<CellRef> {
        const auto match = cell.match(part.trimmed());
        if (!match.hasMatch())
            return std::nullopt;
        int column = 0;
        for (QChar c : match.captured(1).toUpper())
            column = column * 26 + (c.unicode() - u'A' + 1);
        const int row = match.captured(2).toInt();
        if (row < 1 || row > kMaxRow || column > kMaxColumn)
            return std::nullopt;
        return CellRef{row, column};
    };
    // Without a colon, the one part serves as both corners, giving a single-cell range. The
    // corners are then ordered, so "E3:A1" becomes A1:E3.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return std::nullopt;
    const auto a = parseCell(parts.first());
    const auto b = parseCell(parts.last());
    if (!a || !b)
        return std::nullopt;
    return CellRange{{std::min(a->row, b->row), std::min(a->column, b->column)},
                     {std::max(a->row, b->row), std::max(a->column, b->column)}};
}

// Any out-of-range reference makes the whole result empty, not just that one reference.
std::optional<QString> r1c1ToA1(const QString& formula, const CellRef& at)
{
    QString out;
    out.reserve(formula.size());
    qsizetype pos = 0;
    bool inString = false;
    while (pos < formula.size()) {
        const QChar c = formula[pos];
        // Each double quote toggles string mode, so letters inside a quoted text are copied and
        // never read as references.
        if (c == QLatin1Char('"'))
            inString = !inString;
        const bool startsName = !inString && (pos == 0 || !isNameChar(formula[pos - 1]));
        if (startsName && (c == QLatin1Char('R') || c == QLatin1Char('r'))) {
            qsizetype p = pos + 1;
            const auto row = readOffset(formula, p);
            if (row && p < formula.size() &&
                (formula[p] == QLatin1Char('C') || formula[p] == QLatin1Char('c'))) {
                ++p;
                const auto column = readOffset(formula, p);
                // A reference must not be followed by a name character or "(", so a longer name or
                // a function call that starts like a reference is left alone.
                const bool ends = p >= formula.size() ||
                                  (!isNameChar(formula[p]) && formula[p] != QLatin1Char('('));
                if (column && ends) {
                    // For G6 (row 6, column 7), R[1]C[-4] gives r = 7 and k = 3, so the result is
                    // "C7". An absolute part gets a $ in front of it.
                    const int r = row->absolute ? row->value : at.row + row->value;
                    const int k = column->absolute ? column->value : at.column + column->value;
                    if (r < 1 || k < 1 || r > kMaxRow || k > kMaxColumn)
                        return std::nullopt;
                    out += (column->absolute ? QStringLiteral("$") : QString()) + columnLetters(k) +
                           (row->absolute ? QStringLiteral("$") : QString()) + QString::number(r);
                    pos = p;
                    continue;
                }
            }
        }
        out += c;
        ++pos;
    }
    return out;
}
