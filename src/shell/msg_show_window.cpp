/*
 * Builds a non-modal, always-on-top text viewer: a read-only, unwrapped plain-text box above a
 * centred OK button. OK closes the window, and WA_DeleteOnClose then deletes it. setMsg stores the
 * text and displays it.
 */
#include "shell/msg_show_window.h"

#include "shell/shell_texts.h"
#include "shell/ui_units.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmMsgShow::FrmMsgShow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(shell_texts::msgShowCaption());
    setAttribute(Qt::WA_DeleteOnClose);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    // Without wrapping, long lines stay whole and are reached with the horizontal scroll bar,
    // which is kept visible just like the vertical one.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setFont(songFont(10.5));
    okButton_ = new QPushButton(shell_texts::ok(), this);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    resize(twipsToPx(7200), twipsToPx(6600));
}

void FrmMsgShow::setMsg(const QString& text)
{
    // msg() returns this stored copy, not the contents of the box.
    msg_ = text;
    text_->setPlainText(text);
}

QString FrmMsgShow::msg() const
{
    return msg_;
}
