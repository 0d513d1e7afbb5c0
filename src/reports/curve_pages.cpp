/*
 * Prints one slice of a chart per page, scaled horizontally to fit between 2000-twip side margins,
 * with the page number centred above it.
 */
#include "reports/curve_pages.h"

#include "reports/curve_chart.h"
#include "reports/curve_texts.h"

#include <QFontMetricsF>
#include <QPainter>

void paintCurvePage(QPainter& painter, const CurveChart& chart, int page, int pageWidth,
                    int pageHeight, int sliceWidth)
{
    const int height = CurveGeometry::kSurfaceHeight;
    const int width = pageWidth - 4000;
    const double from = double(page - 1) * sliceWidth;
    painter.save();
    painter.translate(2000, (pageHeight - height) / 2);
    painter.setClipRect(QRectF(0, 0, width, height));
    // Only x is scaled: a page width of 11906 leaves 7906 twips, so a 15812-twip slice is halved
    // in width but keeps its height.
    painter.scale(double(width) / sliceWidth, 1.0);
    painter.translate(-from, 0);
    painter.fillRect(QRectF(from, 0, sliceWidth, height), Qt::white);
    chart.paint(painter, from, from + sliceWidth);
    painter.restore();

    painter.save();
    const QFont font = CurveChart::surfaceFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Centred on the width of a sample text, so page numbers of any length start at the same x.
    const double left = (pageWidth - metrics.horizontalAdvance(curve_texts::pageNumberSample())) / 2;
    painter.drawText(QPointF(left, 4000 + metrics.ascent()), curve_texts::pageNumber(page));
    painter.restore();
}
