#pragma once

#include "common/clock.h"
#include "shell/tray_state.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <array>

#include <functional>
#include <memory>

// The main window's tray icon, following TrayState: the window tells it when
// its state changed; it shows the tray icon, hides the window, runs the
// 200-ms animation on the clock and brings the window back on a click.
class TrayIconControl : public QObject {
    Q_OBJECT
public:
    TrayIconControl(Clock& clock, QWidget* window);
    ~TrayIconControl() override;

    // Whether the desktop shows tray icons; replaceable for tests.
    std::function<bool()> trayAvailable;
    // Runs at every animation tick (the window copies the USB state text).
    std::function<void()> onTick;
    // Runs just before the window hides (the window closes its alarm tip).
    std::function<void()> beforeHiding;

    // The window's state changed (minimised, restored, maximised).
    void windowStateChanged();
    // The tray icon was activated (a click).
    void activated(QSystemTrayIcon::ActivationReason reason);

    const TrayState& state() const { return state_; }
    QSystemTrayIcon* trayIcon() const { return tray_.get(); }
    QIcon normalIcon() const { return normal_; }
    QIcon frameIcon(int frame) const { return frames_[std::size_t(frame)]; }

private:
    void tick();
    void stopTimer();

    Clock& clock_;
    QPointer<QWidget> window_;
    TrayState state_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    Clock::TimerId timer_ = 0;
    QIcon normal_;
    std::array<QIcon, TrayState::kFrames> frames_;
};
