/*
 * Builds the dialog that edits the two soft-reset settings, filled from readSoftResetSettings when
 * it opens. The "确定" button writes the minutes text and the check box through
 * saveSoftResetSettings and then accepts the dialog. Closing the dialog any other way rejects it
 * and writes nothing. The object names and the Text1, Check1 and Command1 accessors let other code
 * find each control by name.
 */
#include "shell/soft_reset_setting_dialog.h"

#include "shell/services_texts.h"
#include "shell/soft_restart.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmSoftResetSetting::FrmSoftResetSetting(const AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    namespace T = services_texts;
    setObjectName(QStringLiteral("Frm_SoftResetSetting"));
    setWindowTitle(T::softResetCaption());
    setModal(true);

    // The text is shown as stored; it is parsed to a number only when saved.
    const SoftResetSettings settings = readSoftResetSettings(ctx_);
    minutes_ = new QLineEdit(settings.minutes, this);
    minutes_->setObjectName(QStringLiteral("Text1"));
    minutes_->setFixedWidth(80);
    minutes_->setAlignment(Qt::AlignCenter);
    enabled_ = new QCheckBox(T::softResetEnable(), this);
    enabled_->setObjectName(QStringLiteral("Check1"));
    enabled_->setChecked(settings.enabled);
    ok_ = new QPushButton(T::ok(), this);
    ok_->setObjectName(QStringLiteral("Command1"));
    // As the default button, "确定" also answers Enter pressed in the minutes field.
    ok_->setDefault(true);

    // The minutes field sits in the gap of the sentence.
    auto* sentence = new QHBoxLayout;
    // Sentence row: the label before the field, the field, the label after it, then a stretch that
    // keeps all three together on the left.
    sentence->addWidget(new QLabel(T::softResetSentenceBefore(), this));
    sentence->addWidget(minutes_);
    sentence->addWidget(new QLabel(T::softResetSentenceAfter(), this));
    sentence->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(enabled_);
    bottom->addStretch();
    bottom->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sentence);
    layout->addLayout(bottom);

    connect(ok_, &QPushButton::clicked, this, &FrmSoftResetSetting::save);
}

void FrmSoftResetSetting::save()
{
    saveSoftResetSettings(ctx_, minutes_->text(), enabled_->isChecked());
    // Saving happens before accept, so the settings are written by the time the dialog's caller
    // sees it end.
    accept();
}
