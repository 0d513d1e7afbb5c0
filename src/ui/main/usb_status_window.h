#pragma once

#include "device/usb_link.h"

#include <QWidget>

class QLabel;

// Frm_usb, "USB通讯:": the hidden transport window. It shows the connection
// label `Label_Connect` after "USB通讯器连接状态：" and a label "隐藏" that
// hides it. It is never in the task bar; the main screen shows it from its
// port label, and every raw exchange hides it again.
class FrmUsb : public QWidget, public UsbLinkObserver {
    Q_OBJECT
public:
    explicit FrmUsb(UsbLink& link, QWidget* parent = nullptr);
    ~FrmUsb() override;

    QLabel* Label_Connect() const { return connect_; }
    QLabel* hideLabel() const { return hide_; }

    // UsbLinkObserver
    void connectionChanged(LinkState state, const QString& text, const QColor& colour) override;
    void hideTransportWindow() override { hide(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UsbLink& link_;
    QLabel* connect_;
    QLabel* hide_;
};
