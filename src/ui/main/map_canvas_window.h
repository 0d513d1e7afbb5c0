#pragma once

#include "acquisition/main_screen_model.h"

#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <vector>

// The map picture box `picture_main`: the site picture with the three elements
// of every station drawn on it (label `Lbl_监测点`, value pop-up `LblShowTemp`,
// alarm mark `ImgJing`), rendered from the StationTable's captions and
// positions and from the MainScreenModel.
class MapCanvas : public QWidget {
    Q_OBJECT
public:
    // One station label, by StationSlot.
    struct Station {
        bool present = false;
        QString caption; // "3#"
        QPoint topLeft;  // pixels on the picture
        bool enabled = false;
    };

    explicit MapCanvas(MainScreenModel& model, QWidget* parent = nullptr);

    // Index = StationSlot; element 0 is never drawn.
    void setStations(std::vector<Station> stations);
    void setStationCaption(int slot, const QString& caption, bool enabled);
    void setPicture(const QImage& picture);
    bool hasPicture() const { return !picture_.isNull(); }
    // The picture's size, or (0,0) without a picture.
    QSize pictureSize() const { return picture_.size(); }
    // The canvas is the picture's size, grown to at least `minimum`.
    void coverAtLeast(const QSize& minimum);

    // Geometry of the elements of a slot, in canvas pixels.
    QRect labelRect(int slot) const;
    QRect popupRect(int slot) const;
    QRect alarmMarkRect(int slot) const;
    // The caption drawn on a label ("7#").
    QString caption(int slot) const;
    // Background colour of a label as drawn now.
    QColor labelColour(int slot) const;
    int hoveredSlot() const { return hovered_; }

    // What lies under a canvas point.
    enum class Hit { Map, Label, Popup, AlarmMark };
    Hit hitTest(const QPoint& pos, int* slot) const;

signals:
    // Any mouse button pressed on a station label.
    void stationPressed(int slot, const QPoint& globalPos);
    // The pointer moved over a station label / the bare map / an alarm mark.
    void stationHovered(int slot);
    void mapHovered();
    void alarmMarkHovered(int slot);
    // The canvas has been painted for the first time.
    void firstPainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Layout {
        QRect label;
        QRect popup;
        QRect mark;
        QString popupCaption; // the caption the pop-up was laid out for
        QStringList popupLines;
        MainScreenModel::StationView drawn; // the view last asked to be drawn
    };
    void relayout(int slot);
    void relayoutPopup(int slot);
    void stationChanged(int slot);
    void setHovered(int slot);
    int slotCount() const { return static_cast<int>(stations_.size()) - 1; }

    MainScreenModel& model_;
    QImage picture_;
    std::vector<Station> stations_;
    std::vector<Layout> layout_;
    QFont labelFont_;
    QFont popupFont_;
    QFontMetrics labelMetrics_;
    QFontMetrics popupMetrics_;
    QImage markPictures_[2];
    int hovered_ = 0;
    bool painted_ = false;
};
