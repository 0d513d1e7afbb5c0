#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// FrmMsgShow: a read-only text with both scroll bars and the button "确定" that
// closes the window; it stays on top of other windows. The caller sets `Msg`
// and shows it (not modal).
class FrmMsgShow : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsgShow(QWidget* parent = nullptr);

    void setMsg(const QString& text);
    QString msg() const;

private:
    QString msg_;
    QPlainTextEdit* text_;
    QPushButton* okButton_;
};
