/*
 * Shows the system parameters dialog: an editable interval list, power-save and buzzer boxes and a
 * pause field, filled from readSystemParameters when it is built. parameters() and
 * showParameters() convert between the widgets and SystemParameters. Apply saves the other
 * settings and sends the adapter settings through the host's runDeviceCommand. Exit saves, writes
 * change-log lines, passes the interval text in force to the host and accepts. The four
 * SystemDialogHost callbacks are called without a check for empty, so each must be set.
 */
#include "ui/dialogs/system_parameters_dialog.h"

#include "common/traffic_log.h"
#include "setup/desktop_tools.h"
#include "setup/setup_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = setup_texts;

FrmSetup::FrmSetup(const AppContext& ctx, Clock& clock, UsbLink& link, SystemDialogHost host,
                   QWidget* parent)
    : ButtonsOnlyDialog(parent), ctx_(ctx), clock_(clock), link_(link), host_(std::move(host))
{
    setObjectName(QStringLiteral("frm_Setup"));
    setWindowTitle(T::systemCaption());
    auto* layout = new QVBoxLayout(this);

    QPushButton* dateTime =
        dialogButton(T::dateTimeButton(), QStringLiteral("cmd_date_time"), this);
    connect(dateTime, &QPushButton::clicked, this, &FrmSetup::dateTimeClicked);
    layout->addWidget(dateTime, 0, Qt::AlignLeft);

    auto* port = new QGroupBox(T::usbText(), this);
    auto* portRow = new QHBoxLayout(port);
    portRow->addWidget(new QLabel(T::portLabel(), port));
    // The underlined label acts as a link: eventFilter opens the device manager when a mouse
    // button is released on it.
    deviceLink_ = new QLabel(QStringLiteral("<u>%1</u>").arg(T::deviceManager()), port);
    deviceLink_->setObjectName(QStringLiteral("LabelDeviceManager"));
    deviceLink_->setStyleSheet(QStringLiteral("color: blue"));
    deviceLink_->setCursor(Qt::PointingHandCursor);
    deviceLink_->installEventFilter(this);
    portRow->addWidget(deviceLink_);
    portRow->addStretch();
    layout->addWidget(port);

    auto* intervalFrame = new QGroupBox(T::intervalFrame(), this);
    auto* intervalRow = new QHBoxLayout(intervalFrame);
    interval_ = new QComboBox(intervalFrame);
    interval_->setObjectName(QStringLiteral("Combo1"));
    // Being editable, the list can hold an interval that is not among its entries; parameters()
    // reads the edited text.
    interval_->setEditable(true);
    interval_->addItems(intervalEntries());
    intervalRow->addWidget(interval_);
    layout->addWidget(intervalFrame);

    auto* other = new QGroupBox(T::otherFrame(), this);
    auto* grid = new QGridLayout(other);
    grid->addWidget(new QLabel(QStringLiteral("1."), other), 0, 0);
    powerSave_ = new QCheckBox(T::powerSaveBox(), other);
    powerSave_->setObjectName(QStringLiteral("ChkPwSave"));
    grid->addWidget(powerSave_, 0, 1);
    auto* note = new QLabel(T::powerSaveNote(), other);
    note->setObjectName(QStringLiteral("LabelPowerNote"));
    note->setStyleSheet(QStringLiteral("background: #FFFF80; border: 1px solid #808000"));
    grid->addWidget(note, 1, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("2."), other), 2, 0);
    mute_ = new QCheckBox(T::muteBox(), other);
    mute_->setObjectName(QStringLiteral("ChkSpqSpkMute"));
    grid->addWidget(mute_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("3."), other), 3, 0);
    auto* pauseRow = new QHBoxLayout;
    pauseRow->addWidget(new QLabel(T::pauseBefore(), other));
    pause_ = new QLineEdit(other);
    pause_->setObjectName(QStringLiteral("Text1"));
    pause_->setAlignment(Qt::AlignCenter);
    pause_->setFixedWidth(40);
    pauseRow->addWidget(pause_);
    pauseRow->addWidget(new QLabel(T::pauseAfter(), other));
    pauseRow->addStretch();
    grid->addLayout(pauseRow, 3, 1);
    QPushButton* apply = dialogButton(T::systemApply(), QStringLiteral("cmdApply"), other);
    connect(apply, &QPushButton::clicked, this, &FrmSetup::applyClicked);
    grid->addWidget(apply, 4, 1, Qt::AlignRight);
    layout->addWidget(other);

    auto* buttons = new QHBoxLayout;
    QPushButton* defaults = dialogButton(T::restoreDefaults(), QStringLiteral("cmdDefaults"), this);
    QPushButton* exit = dialogButton(T::systemExit(), QStringLiteral("cmdExit"), this);
    connect(defaults, &QPushButton::clicked, this, &FrmSetup::restoreDefaults);
    connect(exit, &QPushButton::clicked, this, &FrmSetup::exitClicked);
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);

    // restoreDefaults later changes only the widgets; nothing is stored until Apply or Exit.
    showParameters(readSystemParameters(ctx_));
}

SystemParameters FrmSetup::parameters() const
{
    SystemParameters p;
    p.interval = interval_->currentText();
    p.powerSave = powerSave_->isChecked();
    p.buzzerMute = mute_->isChecked();
    p.pause = pause_->text();
    return p;
}

void FrmSetup::showParameters(const SystemParameters& p)
{
    interval_->setEditText(p.interval);
    powerSave_->setChecked(p.powerSave);
    mute_->setChecked(p.buzzerMute);
    pause_->setText(p.pause);
}

void FrmSetup::applyClicked()
{
    const SystemParameters p = parameters();
    // The settings are saved before the device exchange, so they are kept even when the adapter is
    // busy.
    saveOtherSettings(ctx_, p);
    const bool ran = host_.runDeviceCommand([this, p] {
        // p is captured by value, so the exchange sends the parameters as they were read at the
        // click; progress texts go to the host's status line.
        sendAdapterSettings(link_, p, [this](const QString& text) { host_.status(text); });
    });
    // Another exchange is running: the settings are kept, the adapter is told later.
    if (!ran)
        host_.message(T::deviceBusy(), T::promptTitle());
}

void FrmSetup::exitClicked()
{
    const SystemParameters p = parameters();
    // saveOnExit returns the interval text in force, which is handed to the host after logging.
    // Exit performs no device exchange.
    const QString interval = saveOnExit(ctx_, p);
    const QString time = clock_.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const QStringList& line : systemChangeLog(time, p))
        WriteTrafficLog(ctx_, line);
    host_.intervalChanged(interval);
    host_.status(T::settingsDone());
    accept();
}

void FrmSetup::dateTimeClicked()
{
    // An empty result means the tool opened; any other text is shown to the user.
    const QString problem = openDesktopTool(DesktopTool::DateTime);
    if (!problem.isEmpty())
        host_.message(problem, T::promptTitle());
}

void FrmSetup::deviceManagerClicked()
{
    const QString problem = openDesktopTool(DesktopTool::Devices);
    if (!problem.isEmpty())
        host_.message(problem, T::promptTitle());
}

bool FrmSetup::eventFilter(QObject* watched, QEvent* event)
{
    // Only the device label is watched, and the event still goes on to the base filter.
    if (watched == deviceLink_ && event->type() == QEvent::MouseButtonRelease)
        deviceManagerClicked();
    return QDialog::eventFilter(watched, event);
}
