/*
 * Draws a range of a Sheet onto a QPainter in two passes: first the shown text of each cell or
 * merged area, then the border lines on top. Positions come from cumulative edge tables of column
 * widths and row heights in points. These are scaled by the pixels-per-point factor k and offset
 * by topLeft. sheetRangeImage sizes a white image from sheetRangeSize plus a margin and paints
 * into it at screen resolution times zoom. Texts and the number test come from the formula
 * evaluator, so formulas show their computed values.
 */
#include "reports/sheet_painter.h"

#include "reports/sheet_formula.h"

#include <QFont>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// 96 pixels per inch over 72 points per inch gives 4/3 pixels per point.
constexpr double kScreenPixelsPerPoint = 96.0 / 72.0;
// This is the horizontal gap between a cell edge and its text, scaled by k. No vertical padding is
// applied.
constexpr double kPaddingPoints = 2.0;

QFont cellFont(const CellStyle& style, double pixelsPerPoint)
{
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    // 11 points at k = 4/3 rounds 14.67 to 15 pixels. The floor of 1 keeps a tiny zoom from asking
    // for a zero size.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.fontSize * pixelsPerPoint))));
    font.setBold(style.bold);
    return font;
}

// Left edges (points, relative to the range) of each column and one past the
// last; the same for rows.
std::vector<double> columnEdges(const Sheet& sheet, const CellRange& range)
{
    // The table has one entry more than the range has columns, so back() is the range width. Two
    // default columns give {0, 48, 96}.
    std::vector<double> edges{0};
    for (int c = range.first.column; c <= range.last.column; ++c)
        edges.push_back(edges.back() + columnWidthPoints(sheet.columnWidth(c)));
    return edges;
}

std::vector<double> rowEdges(const Sheet& sheet, const CellRange& range)
{
    // Heights are already points. Two default rows give {0, 14.25, 28.5}.
    std::vector<double> edges{0};
    for (int r = range.first.row; r <= range.last.row; ++r)
        edges.push_back(edges.back() + sheet.rowHeight(r));
    return edges;
}

bool sameMerge(const Sheet& sheet, int r1, int c1, int r2, int c2)
{
    // This is true only when both cells lie in the same merged range.
    const auto m = sheet.mergeAt(r1, c1);
    return m && m->contains(CellRef{r2, c2});
}

} // namespace

double columnWidthPoints(double characters)
{
    // For the default 8.43 characters, floor(59.01 + 5) = 64 pixels, and 64 divided by 4/3 gives
    // 48 points. A zero or negative width gives no width at all.
    const double pixels = characters <= 0 ? 0 : std::floor(characters * 7.0 + 5.0);
    return pixels / kScreenPixelsPerPoint;
}

QSizeF sheetRangeSize(const Sheet& sheet, const CellRange& range)
{
    return QSizeF(columnEdges(sheet, range).back(), rowEdges(sheet, range).back());
}

void paintSheetRange(QPainter& painter, const Sheet& sheet, const CellRange& range,
                     const QPointF& topLeft, double k)
{
    const std::vector<double> xs = columnEdges(sheet, range);
    const std::vector<double> ys = rowEdges(sheet, range);
    // Only columns from range.first.column to range.last.column + 1 index the table. The last of
    // these is the right edge of the range.
    auto x = [&](int column) {
        return topLeft.x() + xs[static_cast<std::size_t>(column - range.first.column)] * k;
    };
    auto y = [&](int row) {
        return topLeft.y() + ys[static_cast<std::size_t>(row - range.first.row)] * k;
    };

    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Texts: each merged range once, from its top-left cell.
    for (int r = range.first.row; r <= range.last.row; ++r) {
        for (int c = range.first.column; c <= range.last.column; ++c) {
            // The area starts as the single cell, and a merge widens it to the merged area clipped
            // to the drawn range.
            CellRange area{{r, c}, {r, c}};
            if (const auto m = sheet.mergeAt(r, c)) {
                // Other cells of a merge are skipped, so its text is drawn once. A merge whose
                // top-left cell lies outside the range has its text never drawn.
                if (m->first != CellRef{r, c})
                    continue;
                // Clipping keeps x() and y() inside their tables when the merge reaches past the
                // range.
                area.last = {std::min(m->last.row, range.last.row),
                             std::min(m->last.column, range.last.column)};
            }
            const QString text = displayText(sheet, r, c);
            if (text.isEmpty())
                continue;
            // The top-left cell's style governs the whole merged area.
            const CellStyle style = sheet.style(r, c);
            const QRectF cellRect(QPointF(x(area.first.column), y(area.first.row)),
                                  QPointF(x(area.last.column + 1), y(area.last.row + 1)));
            const QRectF inner = cellRect.adjusted(kPaddingPoints * k, 0, -kPaddingPoints * k, 0);
            // The cell is evaluated again only to pick the General alignment: numbers go right,
            // and texts and errors go left.
            const bool isNumber = evaluateCell(sheet, r, c).isNumber();
            int flags = 0;
            switch (style.horizontal) {
            case CellStyle::HAlign::Left:
                flags |= Qt::AlignLeft;
                break;
            case CellStyle::HAlign::Centre:
                flags |= Qt::AlignHCenter;
                break;
            case CellStyle::HAlign::Right:
                flags |= Qt::AlignRight;
                break;
            case CellStyle::HAlign::General:
                flags |= isNumber ? Qt::AlignRight : Qt::AlignLeft;
                break;
            }
            switch (style.vertical) {
            case CellStyle::VAlign::Top:
                flags |= Qt::AlignTop;
                break;
            case CellStyle::VAlign::Centre:
                flags |= Qt::AlignVCenter;
                break;
            case CellStyle::VAlign::Bottom:
                flags |= Qt::AlignBottom;
                break;
            }
            // Without wrap, TextDontClip lets a long text run past its cell instead of being cut
            // off.
            flags |= style.wrap ? Qt::TextWordWrap : Qt::TextDontClip;
            painter.setFont(cellFont(style, k));
            painter.setPen(Qt::black);
            // Unwrapped texts have their newlines turned into spaces so they stay on one line.
            painter.drawText(
                inner, flags,
                style.wrap ? text : QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        }
    }
    // Borders: each cell's own edges, except those inside a merged range.
    QPen pen(Qt::black);
    // 0.75 points is one pixel at 96 per inch, and the floor of 1.0 keeps lines visible at small
    // zoom. Square caps extend line ends by half the width, so lines meeting at a corner leave no
    // gap.
    pen.setWidthF(std::max(1.0, 0.75 * k));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    // Each edge is drawn from the cell carrying its flag, so an edge flagged by both neighbours is
    // drawn twice in the same place.
    for (int r = range.first.row; r <= range.last.row; ++r) {
        for (int c = range.first.column; c <= range.last.column; ++c) {
            const CellStyle s = sheet.style(r, c);
            // Edges between two cells of the same merge are skipped, and all other flagged edges
            // are drawn.
            if (s.borderLeft && !sameMerge(sheet, r, c, r, c - 1))
                painter.drawLine(QPointF(x(c), y(r)), QPointF(x(c), y(r + 1)));
            if (s.borderRight && !sameMerge(sheet, r, c, r, c + 1))
                painter.drawLine(QPointF(x(c + 1), y(r)), QPointF(x(c + 1), y(r + 1)));
            if (s.borderTop && !sameMerge(sheet, r, c, r - 1, c))
                painter.drawLine(QPointF(x(c), y(r)), QPointF(x(c + 1), y(r)));
            if (s.borderBottom && !sameMerge(sheet, r, c, r + 1, c))
                painter.drawLine(QPointF(x(c), y(r + 1)), QPointF(x(c + 1), y(r + 1)));
        }
    }
    painter.restore();
}

QImage sheetRangeImage(const Sheet& sheet, const CellRange& range, double zoom)
{
    // At zoom 1, k = 4/3. A 96 by 28.5 point range then needs 128 by 38 pixels, plus 2 on each
    // side: 132 by 42.
    const double k = kScreenPixelsPerPoint * zoom;
    const QSizeF size = sheetRangeSize(sheet, range);
    const int margin = 2;
    QImage image(static_cast<int>(std::ceil(size.width() * k)) + 2 * margin,
                 static_cast<int>(std::ceil(size.height() * k)) + 2 * margin, QImage::Format_RGB32);
    // RGB32 has no alpha, so this fill is the whole background.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintSheetRange(painter, sheet, range, QPointF(margin, margin), k);
    return image;
}
