/*
 * Builds a tool window that shows the USB link's connection text in the link's state colour, with
 * a clickable label that hides the window. The constructor reads the present state once and then
 * registers as the link's observer until destruction, so later changes arrive through
 * connectionChanged.
 */
#include "usb_status_window.h"

#include "shell/ui_units.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FrmUsb::FrmUsb(UsbLink& link, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), link_(link)
{
    setWindowTitle(QStringLiteral("USB通讯:"));
    setFont(songFont(10.5));
    auto* title = new QLabel(QStringLiteral("USB通讯器连接状态："), this);
    connect_ = new QLabel(this);
    connect_->setFont(songFont(10.5, true));
    hide_ = new QLabel(QStringLiteral("隐藏"), this);
    hide_->setStyleSheet(QStringLiteral("color: #0000FF; text-decoration: underline;"));
    hide_->setCursor(Qt::PointingHandCursor);
    hide_->installEventFilter(this);

    auto* row = new QHBoxLayout;
    row->addWidget(title);
    row->addWidget(connect_);
    row->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(hide_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(bottom);
    setMinimumWidth(twipsToPx(4800));

    // Filled before registering, so the label shows the present state even if no change is ever
    // reported.
    connectionChanged(link_.connectionState(), link_.connectionText(),
                      linkStateColour(link_.connectionState()));
    link_.addObserver(this);
}

FrmUsb::~FrmUsb()
{
    link_.removeObserver(this);
}

void FrmUsb::connectionChanged(LinkState, const QString& text, const QColor& colour)
{
    connect_->setText(text);
    // The colour goes into the palette's WindowText role, which a QLabel draws its text with.
    QPalette pal = connect_->palette();
    pal.setColor(QPalette::WindowText, colour);
    connect_->setPalette(pal);
}

bool FrmUsb::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == hide_ && event->type() == QEvent::MouseButtonPress) {
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
