/*
 * StatusBox draws its text itself in a colour of its own and keeps the text area as a pixmap for
 * each colour, in two slots used in turn. When the colour flips between two values, a paint only
 * copies the matching pixmap. A change of text, size, scroll position, font, palette, style or
 * enabled state clears both pixmaps and the cached text area, so the next paint draws them again.
 * While text is selected, the lines are drawn directly.
 */
#include "status_box_window.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <cmath>

StatusBox::StatusBox(QWidget* parent) : QPlainTextEdit(parent), colour_(palette().color(QPalette::Text))
{
    // Any change to the text makes the stored pictures and the measured text area stale.
    connect(document(), &QTextDocument::contentsChanged, this, &StatusBox::forgetPictures);
}

void StatusBox::setTextColour(const QColor& colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    // Only the text area is repainted, not the empty part of the box below it.
    viewport()->update(textArea());
}

QRect StatusBox::textArea() const
{
    if (areaKnown_)
        return area_;
    // The area runs from the viewport's top to the last block's bottom, rounded up and clipped to
    // the viewport: a bottom of 41.3 gives 42, so the rectangle is 43 pixels high.
    const QRectF last =
        blockBoundingGeometry(document()->lastBlock()).translated(contentOffset());
    const int bottom = static_cast<int>(std::ceil(last.bottom()));
    area_ = QRect(0, 0, viewport()->width(), bottom + 1).intersected(viewport()->rect());
    areaKnown_ = true;
    return area_;
}

void StatusBox::forgetPictures()
{
    areaKnown_ = false;
    // The colours are kept, but pictureFor skips null pixmaps, so both slots are drawn again.
    for (Picture& picture : pictures_)
        picture.pixmap = QPixmap();
}

void StatusBox::resizeEvent(QResizeEvent* event)
{
    forgetPictures();
    QPlainTextEdit::resizeEvent(event);
}

void StatusBox::scrollContentsBy(int dx, int dy)
{
    forgetPictures();
    QPlainTextEdit::scrollContentsBy(dx, dy);
}

void StatusBox::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
        // Each of these can change the glyphs or the background baked into the pictures.
        forgetPictures();
        break;
    default:
        break;
    }
    QPlainTextEdit::changeEvent(event);
}

// Draws the visible blocks and the selection as the plain text edit does, in
// the box's own colour. The box has no cursor (it never takes the focus), no
// block backgrounds and no placeholder.
void StatusBox::drawLines(QPainter& painter, const QRect& dirty) const
{
    painter.setPen(colour_);
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && r.bottom() >= dirty.top() && r.top() <= dirty.bottom()) {
            QList<QTextLayout::FormatRange> selections;
            const int start = block.position();
            for (const QAbstractTextDocumentLayout::Selection& range : context.selections) {
                // Selection bounds are made relative to the block: block position 10, length 5,
                // selection 12–20 gives from 2 and to 10, which is kept because 2 < 5 and 10 > 0.
                const int from = range.cursor.selectionStart() - start;
                const int to = range.cursor.selectionEnd() - start;
                if (from < block.length() && to > 0 && to > from)
                    selections.append({from, to - from, range.format});
            }
            // The shaped lines are kept for the next time they are drawn.
            QTextLayout* layout = block.layout();
            if (!layout->cacheEnabled())
                layout->setCacheEnabled(true);
            layout->draw(&painter, offset, selections, dirty);
        }
        // Hidden blocks take no height, and the loop ends once the running offset passes the
        // viewport's bottom.
        if (block.isVisible())
            offset.ry() += r.height();
        if (offset.y() > viewport()->height())
            break;
    }
}

// The lines in the present colour on the box's own background, drawn once per
// colour while nothing else changes; none where the background is not one
// plain colour.
const QPixmap* StatusBox::pictureFor(const QRect& area)
{
    for (const Picture& picture : pictures_) {
        if (!picture.pixmap.isNull() && picture.colour == colour_)
            return &picture.pixmap;
    }
    const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
    // The pixmap is filled with one colour and then copied over the background, which matches only
    // a solid, opaque brush; otherwise the caller draws directly.
    if (background.style() != Qt::SolidPattern || !background.isOpaque())
        return nullptr;
    const qreal ratio = viewport()->devicePixelRatioF();
    // The size is in device pixels: a 200×43 area at ratio 2 gives a 400×86 pixmap.
    QPixmap pixmap(area.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(background.color());
    {
        QPainter painter(&pixmap);
        painter.setFont(viewport()->font());
        // Shifts the area's top-left corner to the pixmap's origin.
        painter.translate(-area.topLeft());
        drawLines(painter, area);
    }
    // Slots alternate, so red and blue both stay cached while blinking; a third colour overwrites
    // the older slot.
    Picture& slot = pictures_[static_cast<std::size_t>(nextPicture_)];
    nextPicture_ = 1 - nextPicture_;
    slot = {colour_, std::move(pixmap)};
    return &slot.pixmap;
}

void StatusBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const QRect area = textArea();
    // A cached picture carries no selection, so a selection is always drawn directly.
    const QPixmap* picture = textCursor().hasSelection() ? nullptr : pictureFor(area);
    if (!picture) {
        drawLines(painter, dirty);
        return;
    }
    // Dirty parts outside the text area are left unpainted here.
    const QRect part = dirty.intersected(area);
    if (part.isEmpty())
        return;
    const qreal ratio = picture->devicePixelRatio();
    // The source is in device pixels: a part at (0, 10), 200×5, in an area at the origin at ratio
    // 2 reads (0, 20), 400×10.
    const QRectF source(QPointF(part.topLeft() - area.topLeft()) * ratio, QSizeF(part.size()) * ratio);
    painter.drawPixmap(QRectF(part), *picture, source);
}
