/*
 * A modal dialog that shows the stored alarm settings and lets the user edit the threshold text
 * and the alarm switch. On OK it hands both, with the settings read at construction, to
 * saveAlarmSettings. The returned outcome decides whether the dialog closes and which message
 * appears.
 */
#include "ui/dialogs/alarm_threshold_dialog.h"

#include "setup/setup_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = setup_texts;

FrmSetWDbaoJingDist::FrmSetWDbaoJingDist(const AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), loaded_(readAlarmSettings(ctx))
{
    setObjectName(QStringLiteral("frmSetWDbaoJingDist"));
    setWindowTitle(T::alarmCaption());
    setModal(true);
    // Public so it can be replaced; the default shows a modal information box over this dialog.
    messageBox = [this](const QString& text, const QString& title) {
        QMessageBox::information(this, title, text);
    };
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(T::alarmFrame(), this);
    auto* rows = new QVBoxLayout(frame);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(T::alarmRangeLabel(), frame));
    threshold_ = new QComboBox(frame);
    threshold_->setObjectName(QStringLiteral("Combo1"));
    // The combo is editable, so any text may be typed. The 0..99 items are only choices, and range
    // checking is left to saveAlarmSettings.
    threshold_->setEditable(true);
    for (int n = 0; n <= 99; ++n)
        threshold_->addItem(QString::number(n));
    threshold_->setEditText(loaded_.threshold);
    row->addWidget(threshold_);
    rows->addLayout(row);
    enabled_ = new QCheckBox(T::alarmEnableBox(), frame);
    enabled_->setObjectName(QStringLiteral("Check1"));
    // Right-to-left puts the box after its caption.
    enabled_->setLayoutDirection(Qt::RightToLeft);
    enabled_->setChecked(loaded_.enabled);
    rows->addWidget(enabled_, 0, Qt::AlignLeft);
    layout->addWidget(frame);
    auto* ok = new QPushButton(T::alarmOk(), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    connect(ok, &QPushButton::clicked, this, &FrmSetWDbaoJingDist::okClicked);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void FrmSetWDbaoJingDist::okClicked()
{
    // Unchanged closes silently, OutOfRange keeps the dialog open for correction, and Saved
    // informs the user and then closes.
    switch (saveAlarmSettings(ctx_, loaded_, threshold_->currentText(), enabled_->isChecked())) {
    case AlarmOutcome::Unchanged:
        accept();
        return;
    case AlarmOutcome::OutOfRange:
        messageBox(T::alarmOutOfRange(), T::promptTitle());
        return;
    case AlarmOutcome::Saved:
        messageBox(T::alarmSavedNextReading(), T::promptTitle());
        accept();
        return;
    }
}
