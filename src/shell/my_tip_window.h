#pragma once

#include "common/clock.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// FrmMyTip, the alarm tip: a borderless window cut to a speech bubble, holding a
// read-only yellow text with blue letters and a small close picture. It closes
// itself 10 seconds after it became visible and active, and at once when it or
// its close picture is clicked. It is hidden, not destroyed, when it closes.
class FrmMyTip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSelfCloseMs = 10000;

    explicit FrmMyTip(Clock& clock, QWidget* parent = nullptr);
    ~FrmMyTip() override;

    void setTipText(const QString& text);
    QString tipText() const;
    // Moves the window (top-left in global pixels) and shows it.
    void showAt(const QPoint& topLeft);
    // Closes the window (hides it) and drops its pending self-close.
    void closeTip();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startSelfClose();
    void stopSelfClose();

    Clock& clock_;
    Clock::TimerId selfClose_ = 0;
    QString tipText_;
    QPlainTextEdit* text_;
    QLabel* closePicture_;
};
