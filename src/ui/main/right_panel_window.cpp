/*
 * Builds the main screen's right panel: a communication status group, a system parameter group,
 * several status labels, and the stop and exit buttons, stacked vertically. Most content comes
 * from MainScreenModel through refresh, which is connected to statusChanged and also run once at
 * construction; the interval, alarm and relay texts are pushed in through setters instead. Mouse
 * presses on some widgets are turned into signals by eventFilter. Every update compares against
 * what is already shown, because each real change repaints or relays out part of the panel.
 */
#include "right_panel_window.h"

#include "shell/ui_units.h"
#include "ui/main/model/main_screen_texts.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Changing a palette repaints the widget and its children: only a new colour
// is set.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    // Returns early only when both roles already hold the colour; otherwise both are set.
    if (pal.color(QPalette::WindowText) == colour && pal.color(QPalette::Text) == colour)
        return;
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    widget->setPalette(pal);
}

// A new text lays out the label's panel again: only a changed one is set.
void showText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void showToolTip(QWidget* widget, const QString& text)
{
    if (widget->toolTip() != text)
        widget->setToolTip(text);
}

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// The status lamp `Shape1`: a filled circle.
QPixmap lampPixmap(const QColor& fill)
{
    // The 12-pixel circle is inset 1 pixel so its 1-pixel pen is not cut off at the pixmap's edge.
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1, 1, 12, 12));
    return pixmap;
}

} // namespace

RightPanel::RightPanel(MainScreenModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setFont(songFont(9));
    setAutoFillBackground(false);

    auto* commFrame = new QGroupBox(main_texts::commFrame(), this);
    lamp_ = new QLabel(commFrame);
    label1_ = new QLabel(commFrame);
    label1_->setFont(songFont(10.5, true));
    auto* bar = new QFrame(commFrame);
    bar->setFrameShape(QFrame::HLine);
    bar->setFrameShadow(QFrame::Sunken);
    // The status box blinks twice a second. Its frame is drawn by a frame of
    // its own around it, so a blink repaints the lines of text and not the
    // frame; the text area covers every pixel inside, nothing behind it is
    // painted.
    auto* text1Frame = new QFrame(commFrame);
    text1_ = new StatusBox(text1Frame);
    // The style and line width are copied while the status box still has its own frame, which is
    // removed on the next lines; reversing the order would copy the empty frame.
    text1Frame->setFrameStyle(text1_->frameStyle());
    text1Frame->setLineWidth(text1_->lineWidth());
    text1Frame->setMinimumHeight(110);
    text1_->setFrameShape(QFrame::NoFrame);
    // Qt skips erasing the background before each blink repaint, since the text area paints every
    // pixel itself.
    text1_->setAttribute(Qt::WA_OpaquePaintEvent);
    text1_->setReadOnly(true);
    text1_->setFocusPolicy(Qt::NoFocus);
    auto* text1Layout = new QVBoxLayout(text1Frame);
    // Zero margins let the text area fill the frame's inside completely.
    text1Layout->setContentsMargins(0, 0, 0, 0);
    text1Layout->addWidget(text1_);
    auto* lampRow = new QHBoxLayout;
    lampRow->addWidget(lamp_);
    lampRow->addWidget(label1_);
    lampRow->addStretch();
    auto* commLayout = new QVBoxLayout(commFrame);
    commLayout->setContentsMargins(4, 4, 4, 4);
    commLayout->setSpacing(3);
    commLayout->addLayout(lampRow);
    commLayout->addWidget(bar);
    // The status box takes the group's spare height, and the group itself takes the panel's spare
    // height (stretch 1 below).
    commLayout->addWidget(text1Frame, 1);

    paramFrame_ = new QGroupBox(main_texts::paramFrame(), this);
    portTitle_ = new QLabel(main_texts::usbPort(), paramFrame_);
    port_ = new QLabel(paramFrame_);
    port_->setCursor(Qt::PointingHandCursor);
    intervalTitle_ = new QLabel(main_texts::intervalTitle(), paramFrame_);
    timeDist_ = new QLabel(paramFrame_);
    // The interval caption is blue from the start; only its text changes later.
    setTextColour(timeDist_, MainScreenModel::blue());
    label7_ = wrappedLabel(QString(), paramFrame_);
    auto* paramLayout = new QGridLayout(paramFrame_);
    paramLayout->setContentsMargins(4, 4, 4, 4);
    paramLayout->setVerticalSpacing(4);
    paramLayout->addWidget(portTitle_, 0, 0);
    paramLayout->addWidget(port_, 0, 1);
    paramLayout->addWidget(intervalTitle_, 1, 0);
    paramLayout->addWidget(timeDist_, 1, 1);
    paramLayout->addWidget(label7_, 2, 0, 1, 2);
    paramLayout->setColumnStretch(1, 1);

    label5_ = wrappedLabel(QString(), this);
    // The countdown changes every second: it repaints its own label only.
    label6_ = new SteadyLabel(this);
    label6_->setWordWrap(true);
    web_ = wrappedLabel(QString(), this);
    web_->setCursor(Qt::PointingHandCursor);
    relay_ = wrappedLabel(QString(), this);
    relay_->setCursor(Qt::PointingHandCursor);
    backup_ = wrappedLabel(QString(), this);
    setTextColour(backup_, MainScreenModel::red());
    stopRelays_ = new QPushButton(main_texts::stopRelays(), this);
    // Stays disabled until the owner calls setStopRelaysEnabled.
    stopRelays_->setEnabled(false);
    exit_ = new QPushButton(main_texts::exitButton(), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(6);
    layout->addWidget(commFrame, 1);
    layout->addWidget(paramFrame_);
    layout->addWidget(label5_);
    layout->addWidget(label6_);
    layout->addSpacing(4);
    layout->addWidget(web_);
    layout->addWidget(relay_);
    layout->addWidget(backup_);
    layout->addSpacing(4);
    layout->addWidget(stopRelays_);
    layout->addWidget(exit_);

    // Presses on the parameter group or its titles and interval value fall through to
    // systemParametersClicked. The port, alarm and relay labels have their own signals.
    for (QWidget* w : {static_cast<QWidget*>(paramFrame_), static_cast<QWidget*>(portTitle_),
                       static_cast<QWidget*>(intervalTitle_), static_cast<QWidget*>(timeDist_),
                       static_cast<QWidget*>(port_), static_cast<QWidget*>(label7_),
                       static_cast<QWidget*>(relay_)})
        w->installEventFilter(this);
    web_->installEventFilter(this);

    connect(stopRelays_, &QPushButton::clicked, this, &RightPanel::stopRelaysClicked);
    connect(exit_, &QPushButton::clicked, this, &RightPanel::exitClicked);
    // Every model change reaches refresh; the constructor's own call fills the panel before the
    // first change.
    connect(&model_, &MainScreenModel::statusChanged, this, &RightPanel::refresh);
    refresh();
}

void RightPanel::setIntervalText(const QString& text)
{
    // These setters change the widgets directly and unconditionally, outside refresh.
    timeDist_->setText(text);
}

void RightPanel::setAlarmText(const QString& text)
{
    label7_->setText(text);
}

void RightPanel::setRelayText(const QString& text)
{
    relay_->setText(text);
}

void RightPanel::setStopRelaysEnabled(bool enabled)
{
    stopRelays_->setEnabled(enabled);
}

// Runs at every change of the model (twice a second while the status box
// blinks): only what changed is handed to the widgets.
void RightPanel::refresh()
{
    // The text is compared with the copy kept in statusShown_, so setPlainText, which replaces the
    // whole document, runs only when the text really changed.
    if (statusShown_ != model_.statusText()) {
        statusShown_ = model_.statusText();
        text1_->setPlainText(statusShown_);
    }
    // The colour is handed over on every call, with no comparison here.
    text1_->setTextColour(model_.statusColour());
    if (model_.lampColour() != lampShown_) {
        lampShown_ = model_.lampColour();
        // The lamp pixmap is redrawn only when the colour differs from the last one drawn.
        lamp_->setPixmap(lampPixmap(lampShown_));
    }
    showText(label1_, model_.label1Text());
    label1_->setVisible(model_.label1Visible());
    setTextColour(label1_, model_.label1Colour());
    showText(port_, model_.portText());
    setTextColour(port_, model_.portColour());
    showText(label5_, model_.label5Text());
    // The countdown goes through setSteadyText rather than showText.
    label6_->setSteadyText(model_.label6Text());
    showText(web_, model_.webLabelText());
    showToolTip(web_, model_.webLabelToolTip());
    showText(backup_, model_.backupLabelText());
    backup_->setVisible(model_.backupLabelVisible());
}

bool RightPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == port_)
            emit portLabelClicked();
        else if (watched == label7_)
            emit alarmLabelClicked();
        else if (watched == relay_)
            emit relayLabelClicked();
        else if (watched == web_)
            emit webLabelClicked();
        else
            emit systemParametersClicked();
        // A press is consumed, so the watched widget never handles it itself. All other events go
        // to the base class.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RightPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // autoFillBackground is off, so the panel paints its whole background itself with this colour.
    p.fillRect(rect(), colorFromBgr(0xC0C0C0));
}
