#pragma once

#include <QWidget>
#include <memory>

class CurveChart;

// Picture1: the chart surface of the curve window. It paints only the part
// of the chart that needs painting, and reports a drag with the left button
// (pressed and released x, in pixels of the surface) to the window, which
// moves it.
class CurveSurface : public QWidget {
    Q_OBJECT
public:
    explicit CurveSurface(QWidget* parent = nullptr);

    void setChart(std::shared_ptr<const CurveChart> chart);
    const CurveChart* chart() const { return chart_.get(); }

signals:
    void dragged(int pressedX, int releasedX);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const CurveChart> chart_;
    int pressedX_ = 0;
};
