/*
 * Shows one borderless notice strip for the whole run, drawn as a blue box with a white frame and
 * a white centred label. showNotice creates the strip on first use, sets its text, places it and
 * raises it. A file-level guarded pointer holds the only strip; the strip deletes itself when
 * closed, the pointer then reads null, and the next showNotice builds a new one. instance lets
 * other code reach the current strip without creating one.
 */
#include "shell/show_msg_window.h"

#include "shell/shell_texts.h"
#include "shell/ui_units.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {
// Guarded pointer: it turns null by itself when the strip is deleted on close, which is how
// showNotice knows to build a new one.
QPointer<FrmShowMsg> theStrip;
}

FrmShowMsg::FrmShowMsg()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Closing the strip destroys it, and that clears theStrip.
    setAttribute(Qt::WA_DeleteOnClose);
    // The strip appears without taking the keyboard focus from the window the operator is working
    // in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(twipsToPx(3120), twipsToPx(585));
    label_ = new QLabel(shell_texts::noticeInitial(), this);
    // The label is sized after setFixedSize so that rect() is already final; the inset keeps the
    // label off the painted frame.
    label_->setGeometry(rect().adjusted(4, 2, -4, -2));
    label_->setAlignment(Qt::AlignCenter);
    label_->setFont(songFont(12, true));
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label_->setPalette(pal);
}

FrmShowMsg* FrmShowMsg::instance()
{
    return theStrip.data();
}

FrmShowMsg* FrmShowMsg::showNotice(const QString& text)
{
    if (!theStrip)
        theStrip = new FrmShowMsg;
    theStrip->setText(text);
    theStrip->placeOnScreen();
    theStrip->show();
    theStrip->raise();
    return theStrip.data();
}

QString FrmShowMsg::text() const
{
    return label_->text();
}

void FrmShowMsg::setText(const QString& text)
{
    label_->setText(text);
}

void FrmShowMsg::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int left = area.left() + (area.width() - width()) / 2;
    // Example: a 208×39 strip on a 1920×1080 screen gives left (1920−208)/2 = 856 and top
    // (1080−39)/2 − 78 = 520 − 78 = 442.
    const int top = area.top() + (area.height() - height()) / 2 - 2 * height();
    move(left, top);
}

void FrmShowMsg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 255));
    painter.setPen(QPen(Qt::white, 1));
    // A one-pixel pen draws a rectangle one pixel wider and taller than its QRect, so −2 on the
    // far edges keeps the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
