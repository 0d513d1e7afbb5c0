#include "reports/curve_surface_window.h"

#include "reports/curve_chart.h"
#include "reports/curve_texts.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

CurveSurface::CurveSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setToolTip(curve_texts::dragTip());
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CurveSurface::setChart(std::shared_ptr<const CurveChart> chart)
{
    chart_ = std::move(chart);
    update();
}

void CurveSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, Qt::white);
    if (!chart_)
        return;
    painter.scale(1.0 / 15, 1.0 / 15);
    chart_->paint(painter, area.left() * 15.0, (area.right() + 1) * 15.0);
}

void CurveSurface::mousePressEvent(QMouseEvent* event)
{
    pressedX_ = event->position().toPoint().x();
    setCursor(Qt::ClosedHandCursor);
}

void CurveSurface::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button brings the normal hand back (it would otherwise stay the
    // dragging hand after a right click); only the left one moves the chart.
    setCursor(Qt::OpenHandCursor);
    if (event->button() == Qt::LeftButton)
        emit dragged(pressedX_, event->position().toPoint().x());
}
