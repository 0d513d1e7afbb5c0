/*
 * Builds the alarm tip bubble and runs its self-close timer. The widget is cut to the bubble shape
 * and painted inside it, with a read-only text box and a close picture placed within. Showing or
 * activating the tip starts one timer on the injected Clock. Hiding or destroying the tip cancels
 * that timer, and a click on the bubble, the text or the picture hides it. selfClose_ holds the id
 * of the pending timer, and 0 means none is pending.
 */
#include "shell/my_tip_window.h"

#include "shell/tip_shape.h"
#include "shell/ui_units.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

namespace {

// The close picture: a small red disc with a white cross, drawn into the part
// of its square that lies inside the bubble.
QPixmap closePixmap()
{
    // The pixmap is 32 × 40 px, matching the label it is set on. Only the disc is painted and the
    // rest stays transparent.
    QPixmap pixmap(32, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Right of the text box, below the top of the bubble.
    const QRectF disc(21, 27, 10, 10);
    painter.setBrush(QColor(200, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(disc);
    painter.setPen(QPen(Qt::white, 1.6));
    // Each diagonal is inset 3 px from both ends of the disc's 10 px square, which gives a cross
    // spanning 4 px each way.
    painter.drawLine(disc.topLeft() + QPointF(3, 3), disc.bottomRight() - QPointF(3, 3));
    painter.drawLine(disc.topRight() + QPointF(-3, 3), disc.bottomLeft() + QPointF(3, -3));
    return pixmap;
}

} // namespace

FrmMyTip::FrmMyTip(Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), clock_(clock)
{
    const QRect bounds = tipBubblePolygon().boundingRect();
    // QRect::right and bottom are the last pixel inside, so + 2 makes the widget reach one pixel
    // past the polygon's bounding box on the right and at the bottom.
    setFixedSize(bounds.right() + 2, bounds.bottom() + 2);
    // The mask removes the area outside the bubble from the window, so clicks there never reach
    // mousePressEvent.
    setMask(tipBubbleRegion());

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setGeometry(twipsRect(120, 360, 2415, 1095));
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFont(songFont(9));
    QPalette pal = text_->palette();
    pal.setColor(QPalette::Base, colorFromBgr(0x80FFFF));
    pal.setColor(QPalette::Text, QColor(0, 0, 255));
    text_->setPalette(pal);
    // The filter is installed on the viewport because the viewport, not the QPlainTextEdit,
    // receives the mouse presses.
    text_->viewport()->installEventFilter(this);

    closePicture_ = new QLabel(this);
    closePicture_->setPixmap(closePixmap());
    closePicture_->move(twipsToPx(2250), twipsToPx(50));
    closePicture_->resize(32, 40);
    closePicture_->setCursor(Qt::PointingHandCursor);
    closePicture_->installEventFilter(this);
}

FrmMyTip::~FrmMyTip()
{
    // Cancelling here stops the pending callback, which captures this, from running after
    // destruction.
    stopSelfClose();
}

void FrmMyTip::setTipText(const QString& text)
{
    tipText_ = text;
    text_->setPlainText(text);
}

QString FrmMyTip::tipText() const
{
    return tipText_;
}

void FrmMyTip::showAt(const QPoint& topLeft)
{
    move(topLeft);
    show();
    raise();
}

void FrmMyTip::closeTip()
{
    stopSelfClose();
    hide();
}

void FrmMyTip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A shown tip is the active window of the program as far as its self-close
    // goes, even where the window manager keeps the focus elsewhere.
    startSelfClose();
}

void FrmMyTip::hideEvent(QHideEvent* event)
{
    stopSelfClose();
    QWidget::hideEvent(event);
}

void FrmMyTip::changeEvent(QEvent* event)
{
    // Only a change to active starts the timer. Losing activation leaves a pending timer running.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        startSelfClose();
    QWidget::changeEvent(event);
}

void FrmMyTip::mousePressEvent(QMouseEvent*)
{
    closeTip();
}

void FrmMyTip::mouseDoubleClickEvent(QMouseEvent*)
{
    closeTip();
}

bool FrmMyTip::eventFilter(QObject* watched, QEvent* event)
{
    const bool click =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (click && (watched == text_->viewport() || watched == closePicture_)) {
        closeTip();
        // Returning true consumes the click, so the text box never handles it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmMyTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addPolygon(tipBubblePolygon());
    painter.fillPath(outline, colorFromBgr(0x80FFFF));
    painter.setPen(QPen(QColor(0, 0, 160), 1.5));
    painter.drawPath(outline);
}

void FrmMyTip::startSelfClose()
{
    // A pending timer is kept, so a repeated show or activation does not extend the 10 s. A timer
    // started 7 s ago still fires 3 s later.
    if (selfClose_ != 0)
        return;
    selfClose_ = clock_.singleShot(kSelfCloseMs, [this] {
        // The id is cleared before hide, so the stopSelfClose call in hideEvent finds nothing to
        // cancel for a timer that has already fired.
        selfClose_ = 0;
        hide();
    });
}

void FrmMyTip::stopSelfClose()
{
    if (selfClose_ == 0)
        return;
    clock_.cancel(selfClose_);
    selfClose_ = 0;
}
