#include "status_box_window.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

#include <cmath>

StatusBox::StatusBox(QWidget* parent) : QPlainTextEdit(parent), colour_(palette().color(QPalette::Text))
{
}

void StatusBox::setTextColour(const QColor& colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    viewport()->update(textArea());
}

QRect StatusBox::textArea() const
{
    const QRectF last =
        blockBoundingGeometry(document()->lastBlock()).translated(contentOffset());
    const int bottom = static_cast<int>(std::ceil(last.bottom()));
    return QRect(0, 0, viewport()->width(), bottom + 1).intersected(viewport()->rect());
}

// Draws the visible blocks and the selection as the plain text edit does, in
// the box's own colour. The box has no cursor (it never takes the focus), no
// block backgrounds and no placeholder.
void StatusBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setPen(colour_);
    const QRect dirty = event->rect();
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && r.bottom() >= dirty.top() && r.top() <= dirty.bottom()) {
            QList<QTextLayout::FormatRange> selections;
            const int start = block.position();
            for (const QAbstractTextDocumentLayout::Selection& range : context.selections) {
                const int from = range.cursor.selectionStart() - start;
                const int to = range.cursor.selectionEnd() - start;
                if (from < block.length() && to > 0 && to > from)
                    selections.append({from, to - from, range.format});
            }
            // The shaped lines are kept: the text is drawn again at every blink.
            QTextLayout* layout = block.layout();
            if (!layout->cacheEnabled())
                layout->setCacheEnabled(true);
            layout->draw(&painter, offset, selections, dirty);
        }
        if (block.isVisible())
            offset.ry() += r.height();
        if (offset.y() > viewport()->height())
            break;
    }
}
