#pragma once

#include "setup/layout_editor_model.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <vector>

// The layout editor's picture box `picture_main`: the site picture with one
// bordered label `Lbl_监测点` per station of the editor's model. Only what
// changes is repainted: a label dragged repaints its old and new place.
class LayoutCanvas : public QWidget {
    Q_OBJECT
public:
    explicit LayoutCanvas(LayoutEditorModel& model, QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    QSize pictureSize() const { return picture_.size(); }
    // The canvas is the picture's size, grown to at least `minimum`.
    void coverAtLeast(const QSize& minimum);
    // Lays every label out again from the model (after a load or a dialog).
    void refreshAll();
    // Lays one label out again and repaints its old and new place.
    void refreshLabel(int index);

    QRect labelRect(int index) const;
    QColor labelColour(int index) const;
    // The label under a canvas point (the topmost), 0 when none.
    int labelAt(const QPoint& pos) const;
    // The hint shown for a label now.
    QString hint(int index) const;
    // The area repainted since the last call (for the benchmark and tests).
    QRegion takeRepainted();

signals:
    void labelClicked(int index);
    // The pointer moved over the map while a new label was pending.
    void pendingLabelMoved();
    void firstPainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect layoutRect(int index) const;
    void moveLabel(int index, const QPoint& topLeft, bool dragged);

    LayoutEditorModel& model_;
    QImage picture_;
    std::vector<QRect> rects_;
    QFont font_;
    QFontMetrics metrics_;
    QCursor stationCursor_;
    int pressed_ = 0;
    bool dragging_ = false;
    bool painted_ = false;
    QRegion repainted_;
};

// The editor's own pointer picture over a station label.
QCursor stationPointer();
