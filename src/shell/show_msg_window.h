#pragma once

#include <QWidget>

class QLabel;

// frm_showMsg: a borderless blue strip with a thin white frame and a white
// label, staying on top, centred horizontally with its top two of its own
// heights above the vertically centred position. There is one strip per run:
// showing it again replaces its text.
class FrmShowMsg : public QWidget {
    Q_OBJECT
public:
    // Shows `text` in the one strip (created on first use) and returns it.
    static FrmShowMsg* showNotice(const QString& text);
    // The strip when it exists, otherwise null.
    static FrmShowMsg* instance();

    QString text() const;
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FrmShowMsg();
    void placeOnScreen();

    QLabel* label_;
};
