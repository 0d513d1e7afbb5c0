/*
 * Paints the layout editor's site picture and the station labels, and caches each label's pixel
 * rectangle in rects_. Mouse input becomes model calls. rects_ is indexed by label number and slot
 * 0 never holds a label, so 0 means "no label" in every method. Positions are stored in the model
 * in twips and converted to pixels here. pressed_ and dragging_ carry a press through to its
 * release, and repainted_ gathers painted regions until takeRepainted empties it.
 */
#include "ui/dialogs/layout_canvas_window.h"

#include "shell/ui_units.h"

#include <algorithm>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

namespace {

// Label colours: enabled, disabled.
constexpr unsigned kEnabledBgr = 0x80FFFF;
// Both colours are BGR integers, turned into QColor by colorFromBgr.
constexpr unsigned kDisabledBgr = 0xFF8080;

QPoint twipsPoint(double left, double top)
{
    return QPoint(twipsToPx(left), twipsToPx(top));
}

} // namespace

// Drawn at run time on a transparent 32x32 pixmap. The hotspot (14, 2) sits at the top of the
// small upright rounded rectangle.
QCursor stationPointer()
{
    // A hand with a small cross: "this label can be worked on".
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(0xFF, 0xE0, 0x80));
    p.drawRoundedRect(QRectF(8, 10, 14, 16), 4, 4);
    p.drawRoundedRect(QRectF(12, 2, 5, 12), 2, 2);
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(24, 20, 30, 20);
    p.drawLine(27, 17, 27, 23);
    p.end();
    return QCursor(pixmap, 14, 2);
}

LayoutCanvas::LayoutCanvas(LayoutEditorModel& model, QWidget* parent)
    : QWidget(parent), model_(model), font_(songFont(12)), metrics_(font_),
      stationCursor_(stationPointer())
{
    setObjectName(QStringLiteral("picture_main"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LayoutCanvas::setPicture(const QImage& picture)
{
    // Kept in a format the painter copies without conversion (a decoded JPEG
    // already is; others are converted once here, not at every repaint).
    const bool direct = picture.format() == QImage::Format_RGB32 ||
                        picture.format() == QImage::Format_ARGB32_Premultiplied;
    // A null image is kept as is, which resizes the canvas to an empty size.
    picture_ = picture.isNull() || direct
                   ? picture
                   : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    resize(picture_.size());
    update();
}

void LayoutCanvas::coverAtLeast(const QSize& minimum)
{
    // expandedTo takes the larger value per dimension: a picture of 800x600 with minimum 1000x500
    // gives 1000x600.
    resize(picture_.size().expandedTo(minimum));
}

QRect LayoutCanvas::layoutRect(int index) const
{
    if (!model_.isLabel(index))
        return QRect();
    const LayoutEditorModel::Label& l = model_.label(index);
    const QString text = model_.caption(index);
    // The label is the caption's width plus 8 px by the font height plus 4 px, placed at the
    // model's twips position converted to pixels.
    const QSize size(metrics_.horizontalAdvance(text) + 8, metrics_.height() + 4);
    return QRect(twipsPoint(l.left, l.top), size);
}

void LayoutCanvas::refreshAll()
{
    // Slot 0 stays a null rectangle, since label numbers start at 1.
    rects_.assign(std::size_t(model_.labelCount()), QRect());
    for (int i = 1; i < model_.labelCount(); ++i)
        rects_[std::size_t(i)] = layoutRect(i);
    update();
}

void LayoutCanvas::refreshLabel(int index)
{
    // An index past the cache grows it to the model's label count, so a newly added label is laid
    // out without refreshAll.
    if (index >= static_cast<int>(rects_.size()))
        rects_.resize(std::size_t(model_.labelCount()));
    if (index <= 0 || index >= static_cast<int>(rects_.size()))
        return;
    const QRect old = rects_[std::size_t(index)];
    rects_[std::size_t(index)] = layoutRect(index);
    // Both the old and the new place are repainted, each grown by one pixel per side, so no trace
    // of the label is left behind.
    update(old.adjusted(-1, -1, 1, 1));
    update(rects_[std::size_t(index)].adjusted(-1, -1, 1, 1));
}

QRect LayoutCanvas::labelRect(int index) const
{
    if (index <= 0 || index >= static_cast<int>(rects_.size()))
        return QRect();
    return rects_[std::size_t(index)];
}

QColor LayoutCanvas::labelColour(int index) const
{
    return colorFromBgr(model_.enabled(index) ? kEnabledBgr : kDisabledBgr);
}

int LayoutCanvas::labelAt(const QPoint& pos) const
{
    // Later labels are painted over earlier ones, so searching from the end finds the topmost
    // first.
    for (int i = static_cast<int>(rects_.size()) - 1; i > 0; --i) {
        if (rects_[std::size_t(i)].contains(pos))
            return i;
    }
    return 0;
}

QString LayoutCanvas::hint(int index) const
{
    return model_.isLabel(index) ? model_.label(index).hint : QString();
}

QRegion LayoutCanvas::takeRepainted()
{
    const QRegion region = repainted_;
    repainted_ = QRegion();
    return region;
}

void LayoutCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect area = event->rect();
    repainted_ += event->region();
    // WA_OpaquePaintEvent means Qt clears nothing first. This fill covers any area the picture
    // does not reach.
    p.fillRect(area, palette().color(QPalette::Window));
    if (!picture_.isNull())
        p.drawImage(area.topLeft(), picture_, area);
    p.setFont(font_);
    for (int i = 1; i < static_cast<int>(rects_.size()); ++i) {
        const QRect& r = rects_[std::size_t(i)];
        // Null rectangles, and labels outside the exposed area, cost no painting.
        if (r.isNull() || !r.intersects(area))
            continue;
        p.fillRect(r, labelColour(i));
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawText(r, Qt::AlignCenter, model_.caption(i));
    }
    // firstPainted is emitted once in the canvas's life.
    if (!painted_) {
        painted_ = true;
        emit firstPainted();
    }
}

void LayoutCanvas::moveLabel(int index, const QPoint& topLeft, bool dragged)
{
    // A label stays on the map: one dragged past its edge would be lost there.
    const QSize size = layoutRect(index).size();
    // The upper bound is kept at 0 or more so std::clamp always gets lo <= hi. On a canvas 800 px
    // wide, a 100 px label gets x in 0..700; a label wider than the canvas gets x = 0.
    const int x = std::clamp(topLeft.x(), 0, std::max(0, width() - size.width()));
    const int y = std::clamp(topLeft.y(), 0, std::max(0, height() - size.height()));
    const double left = pxToTwips(x);
    const double top = pxToTwips(y);
    // A drag goes to dragTo and a pending label to pointerOverMap. Only when the model reports a
    // move is the label laid out and repainted.
    const bool moved = dragged ? model_.dragTo(index, left, top) : model_.pointerOverMap(left, top);
    if (moved)
        refreshLabel(index);
}

void LayoutCanvas::mousePressEvent(QMouseEvent* event)
{
    // Any other button clears the press, so its release can never count as a click.
    pressed_ = event->button() == Qt::LeftButton ? labelAt(event->position().toPoint()) : 0;
    dragging_ = pressed_ != 0 && model_.label(pressed_).draggable;
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A drag continues only while the left button is still held.
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        // The dragged label's top-left corner follows the pointer.
        moveLabel(pressed_, pos, true);
        return;
    }
    const int over = labelAt(pos);
    // A new label follows the pointer until it is clicked.
    if (model_.mode() == LayoutEditorModel::AddStation && model_.pending() &&
        (over == 0 || over == model_.pendingLabel())) {
        unsetCursor();
        moveLabel(model_.pendingLabel(), pos, false);
        emit pendingLabelMoved();
        return;
    }
    if (over != 0) {
        setCursor(stationCursor_);
        model_.hoverLabel(over);
        return;
    }
    unsetCursor();
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = pressed_;
    const bool dragged = dragging_;
    pressed_ = 0;
    dragging_ = false;
    // A release after a drag is not a click, and a click needs the release over the same label
    // that was pressed.
    if (event->button() != Qt::LeftButton || pressed == 0 || dragged)
        return;
    if (labelAt(event->position().toPoint()) == pressed)
        emit labelClicked(pressed);
}

bool LayoutCanvas::event(QEvent* event)
{
    // The tooltip event is always consumed. An empty hint hides any tip already showing, and the
    // base class never shows its own.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = hint(labelAt(help->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}
