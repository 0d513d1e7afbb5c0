/*
 * Draws the site picture with each station's label, value pop-up and alarm mark, and turns pointer
 * events into hits on those elements. setStations and setStationCaption supply captions, positions
 * and enabled state; relayout derives each slot's rectangles from font metrics and the model's
 * pop-up caption and keeps a copy of the StationView it laid out. When the model reports a station
 * change, that copy is compared with the new view and only the rectangles whose look changed are
 * repainted; a model reset lays out every slot again. Painting, clicks, hovering and tool tips all
 * rely on the same per-slot rectangles.
 */
#include "map_canvas_window.h"

#include "shell/ui_units.h"
#include "ui/main/model/main_screen_texts.h"
#include "ui/main/model/map_geometry.h"
#include "ui/main/model/site_picture.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <utility>

namespace {

// The colours are in BGR order and become QColor through colorFromBgr.
constexpr unsigned kEnabledBgr = 0x80FFFF;  // pale yellow
constexpr unsigned kDisabledBgr = 0xFF8080; // light blue
constexpr unsigned kHoverBgr = 0x80FF;      // orange
constexpr int kLabelPadX = 3;
constexpr int kLabelPadY = 1;

} // namespace

MapCanvas::MapCanvas(MainScreenModel& model, QWidget* parent)
    : QWidget(parent), model_(model), labelFont_(songFont(12)), popupFont_(songFont(7.5)),
      labelMetrics_(labelFont_), popupMetrics_(popupFont_)
{
    // Mouse tracking delivers move events without a button held, which hovering and the hover
    // signals need.
    setMouseTracking(true);
    // paintEvent fills every dirty part itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Index 1 is drawn when a view's alarmMarkPicture is 1, index 0 for any other value.
    markPictures_[0] = alarmMarkPicture(0);
    markPictures_[1] = alarmMarkPicture(1);
    connect(&model_, &MainScreenModel::stationChanged, this, &MapCanvas::stationChanged);
    // After a reset, every slot's rectangles and its drawn copy are rebuilt before the whole
    // canvas is repainted.
    connect(&model_, &MainScreenModel::stationsReset, this, [this] {
        for (int slot = 1; slot <= slotCount(); ++slot)
            relayout(slot);
        update();
    });
}

void MapCanvas::setStations(std::vector<Station> stations)
{
    // An empty list becomes the single unused slot 0, so slotCount() is 0 rather than -1.
    if (stations.empty())
        stations.resize(1);
    stations_ = std::move(stations);
    // layout_ stays parallel to stations_; hovered_ is cleared because the old slot may no longer
    // exist.
    layout_.assign(stations_.size(), Layout{});
    hovered_ = 0;
    for (int slot = 1; slot <= slotCount(); ++slot)
        relayout(slot);
    update();
}

void MapCanvas::setStationCaption(int slot, const QString& caption, bool enabled)
{
    if (slot < 1 || slot > slotCount())
        return;
    // The old rectangles are joined with the new ones so that a shorter caption also clears the
    // pixels the wider label covered.
    const QRect before = labelRect(slot) | popupRect(slot) | alarmMarkRect(slot);
    stations_[slot].caption = caption;
    stations_[slot].enabled = enabled;
    relayout(slot);
    update(before | labelRect(slot) | popupRect(slot) | alarmMarkRect(slot));
}

void MapCanvas::setPicture(const QImage& picture)
{
    picture_ = picture;
    // Without a picture the canvas shrinks to 0x0 until coverAtLeast grows it.
    resize(picture_.isNull() ? QSize(0, 0) : picture_.size());
    update();
}

void MapCanvas::coverAtLeast(const QSize& minimum)
{
    // Example: a picture of 800x600 and a minimum of 1000x500 give 1000x600.
    const QSize wanted = picture_.size().expandedTo(minimum);
    if (wanted != size())
        resize(wanted);
}

void MapCanvas::relayout(int slot)
{
    Layout& l = layout_[static_cast<std::size_t>(slot)];
    const Station& s = stations_[static_cast<std::size_t>(slot)];
    // Absent stations get null rectangles, so painting and hitTest skip them.
    if (!s.present) {
        l = Layout{};
        return;
    }
    // Width is the caption's advance plus 3 px padding per side plus 2 for the border; a 24 px
    // caption gives 32 px. Height adds 1 px padding per side plus 2.
    const QSize labelSize(labelMetrics_.horizontalAdvance(s.caption) + 2 * kLabelPadX + 2,
                          labelMetrics_.height() + 2 * kLabelPadY + 2);
    l.label = QRect(s.topLeft, labelSize);
    l.mark = ::alarmMarkRect(l.label, markPictures_[0].size());
    l.popupCaption.clear();
    l.popupLines.clear();
    // A null pop-up rectangle makes relayoutPopup recompute even for an unchanged caption, since
    // the label may have moved.
    l.popup = QRect();
    relayoutPopup(slot);
    // The drawn copy is the baseline stationChanged compares later views against.
    l.drawn = model_.station(slot);
}

void MapCanvas::relayoutPopup(int slot)
{
    Layout& l = layout_[static_cast<std::size_t>(slot)];
    const QString& caption = model_.station(slot).popupCaption;
    if (!l.popup.isNull() && caption == l.popupCaption)
        return; // the flashing of a mark changes nothing here
    l.popupCaption = caption;
    // Example: eight lines at a line spacing of 12 give a pop-up 12 * 8 + 2 = 98 px high; the
    // width is the widest line plus 4.
    l.popupLines = caption.split(QStringLiteral("\r\n"));
    int width = 0;
    for (const QString& line : l.popupLines)
        width = std::max(width, popupMetrics_.horizontalAdvance(line));
    const QSize popupSize(width + 4, popupMetrics_.lineSpacing() * int(l.popupLines.size()) + 2);
    l.popup = ::popupRect(l.label, popupSize);
}

QRect MapCanvas::labelRect(int slot) const
{
    return slot >= 1 && slot <= slotCount() ? layout_[std::size_t(slot)].label : QRect();
}

QRect MapCanvas::popupRect(int slot) const
{
    return slot >= 1 && slot <= slotCount() ? layout_[std::size_t(slot)].popup : QRect();
}

QRect MapCanvas::alarmMarkRect(int slot) const
{
    return slot >= 1 && slot <= slotCount() ? layout_[std::size_t(slot)].mark : QRect();
}

QString MapCanvas::caption(int slot) const
{
    return slot >= 1 && slot <= slotCount() ? stations_[std::size_t(slot)].caption : QString();
}

QColor MapCanvas::labelColour(int slot) const
{
    // Hovering overrides the enabled colour.
    if (slot == hovered_)
        return colorFromBgr(kHoverBgr);
    const bool enabled = slot >= 1 && slot <= slotCount() && stations_[std::size_t(slot)].enabled;
    return colorFromBgr(enabled ? kEnabledBgr : kDisabledBgr);
}

// Only the elements whose look changed are painted again: a blinking alarm
// mark repaints the mark alone, not the eight lines of its pop-up.
void MapCanvas::stationChanged(int slot)
{
    if (slot < 1 || slot > slotCount() || !stations_[std::size_t(slot)].present)
        return;
    Layout& l = layout_[std::size_t(slot)];
    const MainScreenModel::StationView& now = model_.station(slot);
    // std::exchange stores the new view as drawn and hands back the previous one for the
    // comparisons below.
    const MainScreenModel::StationView was = std::exchange(l.drawn, now);
    if (now.labelTextColour != was.labelTextColour)
        update(l.label);
    if (now.popupCaption != was.popupCaption || now.popupVisible != was.popupVisible ||
        now.popupColour != was.popupColour) {
        const QRect before = l.popup;
        relayoutPopup(slot);
        update(before | l.popup);
    }
    // A picture change on a hidden mark repaints nothing.
    if (now.alarmMarkVisible != was.alarmMarkVisible ||
        (now.alarmMarkVisible && now.alarmMarkPicture != was.alarmMarkPicture))
        update(l.mark);
}

MapCanvas::Hit MapCanvas::hitTest(const QPoint& pos, int* slot) const
{
    // Later slots lie above earlier ones; within a slot the mark and the label
    // lie above the pop-up.
    for (int s = slotCount(); s >= 1; --s) {
        if (!stations_[std::size_t(s)].present)
            continue;
        const Layout& l = layout_[std::size_t(s)];
        Hit hit = Hit::Map;
        // The mark and the pop-up count only while visible; the label always does.
        if (model_.station(s).alarmMarkVisible && l.mark.contains(pos))
            hit = Hit::AlarmMark;
        else if (l.label.contains(pos))
            hit = Hit::Label;
        else if (model_.station(s).popupVisible && l.popup.contains(pos))
            hit = Hit::Popup;
        if (hit != Hit::Map) {
            // The slot pointer may be null; on a miss it receives 0.
            if (slot)
                *slot = s;
            return hit;
        }
    }
    if (slot)
        *slot = 0;
    return Hit::Map;
}

void MapCanvas::setHovered(int slot)
{
    if (slot == hovered_)
        return;
    const int before = hovered_;
    hovered_ = slot;
    // Both the old and the new hovered label are repainted; slot 0 yields an empty rectangle.
    update(labelRect(before));
    update(labelRect(slot));
}

void MapCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The marks that blink lie far apart: only the elements inside the dirty
    // region itself are drawn, not those inside its bounding rectangle.
    const QRegion& dirty = event->region();
    // Each rectangle of the region is filled with the window colour and then gets the same part of
    // the picture, so canvas area outside the picture keeps the window colour.
    for (const QRect& part : dirty) {
        p.fillRect(part, palette().color(QPalette::Window));
        if (!picture_.isNull())
            p.drawImage(part.topLeft(), picture_, part);
    }

    for (int slot = 1; slot <= slotCount(); ++slot) {
        const Station& s = stations_[std::size_t(slot)];
        if (!s.present)
            continue;
        const Layout& l = layout_[std::size_t(slot)];
        const MainScreenModel::StationView& view = model_.station(slot);
        if (dirty.intersects(l.label)) {
            p.fillRect(l.label, labelColour(slot));
            p.setPen(QColor(0, 0, 0));
            // The outline is shrunk by one pixel so that it stays inside the label rectangle.
            p.drawRect(l.label.adjusted(0, 0, -1, -1));
            p.setFont(labelFont_);
            p.setPen(view.labelTextColour);
            p.drawText(l.label, Qt::AlignCenter, s.caption);
        }
        if (view.popupVisible && dirty.intersects(l.popup)) {
            p.setFont(popupFont_);
            p.setPen(view.popupColour);
            // The first baseline sits 1 px below the pop-up's top plus the ascent, matching the 2
            // px added to its height.
            int y = l.popup.top() + 1 + popupMetrics_.ascent();
            for (const QString& line : l.popupLines) {
                p.drawText(QPoint(l.popup.left() + 2, y), line);
                y += popupMetrics_.lineSpacing();
            }
        }
        if (view.alarmMarkVisible && dirty.intersects(l.mark))
            p.drawImage(l.mark.topLeft(), markPictures_[view.alarmMarkPicture == 1 ? 1 : 0]);
    }
    // firstPainted is emitted once, on the first paint only.
    if (!painted_) {
        painted_ = true;
        emit firstPainted();
    }
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    int slot = 0;
    // Only labels react to presses; presses on a pop-up or an alarm mark are ignored.
    if (hitTest(event->position().toPoint(), &slot) == Hit::Label)
        emit stationPressed(slot, event->globalPosition().toPoint());
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    int slot = 0;
    switch (hitTest(event->position().toPoint(), &slot)) {
    case Hit::Label:
        setHovered(slot);
        emit stationHovered(slot);
        break;
    case Hit::Map:
        setHovered(0);
        emit mapHovered();
        break;
    // Hovering a mark or a pop-up leaves the highlighted label as it was.
    case Hit::AlarmMark:
        emit alarmMarkHovered(slot);
        break;
    case Hit::Popup:
        break;
    }
}

bool MapCanvas::event(QEvent* event)
{
    // Tool tips are answered here: an empty text hides any shown tip, and returning true keeps
    // QWidget from handling the event again.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int slot = 0;
        QString tip;
        switch (hitTest(help->pos(), &slot)) {
        case Hit::Label:
            tip = main_texts::stationHint();
            break;
        case Hit::Popup:
            tip = main_texts::popupHint();
            break;
        case Hit::AlarmMark:
            tip = model_.station(slot).alarmMarkToolTip;
            break;
        case Hit::Map:
            break;
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}
