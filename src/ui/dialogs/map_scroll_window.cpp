/*
 * Sizes one scroll bar from the picture and frame sizes, then moves the picture to the offset that
 * scrollPlacement computes. The bar's signals are blocked while it is reset, so setting the range
 * and value cannot call back into scrolling.
 */
#include "ui/dialogs/map_scroll_window.h"

#include "ui/main/model/map_geometry.h"

#include <QScrollBar>
#include <QWidget>

void scrollMapPicture(QScrollBar* bar, QWidget* picture, const QWidget* frame,
                      Qt::Orientation orientation)
{
    const bool vertical = orientation == Qt::Vertical;
    const QSize size = picture->size();
    const QSize visible = frame->size();
    const ScrollPlacement placement =
        scrollPlacement(vertical ? size.height() : size.width(),
                        vertical ? visible.height() : visible.width(), bar->value());
    {
        const QSignalBlocker block(bar);
        bar->setRange(0, placement.maximum);
        bar->setValue(placement.value);
    }
    if (vertical)
        picture->move(picture->x(), placement.pictureOffset);
    else
        picture->move(placement.pictureOffset, picture->y());
}
