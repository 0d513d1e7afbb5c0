/*
 * Hides its window in the system tray while the window is minimised, and animates the window's
 * icon, and the tray icon, from a repeating clock timer. The window's owner calls
 * windowStateChanged on every state change. The shared TrayState decides whether the tray is
 * shown, which icon frame comes next, and whether a tray click counts. A left click on the tray
 * icon restores the window and, through windowStateChanged, ends the tray time.
 */
#include "shell/tray_icon_window.h"

#include "shell/services_texts.h"
#include "shell/tray_pictures.h"

#include <QPixmap>
#include <QWidget>

// Parented to the window, so this object is deleted with it.
TrayIconControl::TrayIconControl(Clock& clock, QWidget* window)
    : QObject(window), clock_(clock), window_(window)
{
    normal_ = QIcon(QPixmap::fromImage(programIconPicture()));
    for (int i = 0; i < TrayState::kFrames; ++i)
        frames_[std::size_t(i)] = QIcon(QPixmap::fromImage(trayAnimationPicture(i)));
    window_->setWindowIcon(normal_);
    // A replaceable check, so the tray path can run without a real system tray.
    trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
}

TrayIconControl::~TrayIconControl()
{
    stopTimer();
}

void TrayIconControl::stopTimer()
{
    if (timer_)
        clock_.cancel(timer_);
    // A timer id of 0 means no timer is running.
    timer_ = 0;
}

void TrayIconControl::windowStateChanged()
{
    if (!window_)
        return;
    if (window_->isMinimized()) {
        // Already in the tray: a repeated minimise event changes nothing.
        if (state_.trayShown() || !trayAvailable())
            return; // without a tray the window minimises as any window does
        if (beforeHiding)
            beforeHiding();
        state_.minimised(true);
        if (!tray_) {
            // The tray icon is created and connected only once, and later minimises reuse it.
            tray_ = std::make_unique<QSystemTrayIcon>();
            connect(tray_.get(), &QSystemTrayIcon::activated, this, &TrayIconControl::activated);
        }
        tray_->setIcon(window_->windowIcon());
        tray_->setToolTip(services_texts::trayToolTip());
        tray_->show();
        window_->hide();
        // showMinimized() shows the window again once the state has changed:
        // hide it once more after that.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (state_.trayShown() && window_)
                    window_->hide();
            },
            Qt::QueuedConnection);
        // Any earlier timer is cancelled first, so only one animation timer runs at a time.
        stopTimer();
        timer_ = clock_.repeating(TrayState::kTickMs, [this] { tick(); });
        return;
    }
    if (!state_.trayShown())
        return;
    state_.shown();
    stopTimer();
    window_->setWindowIcon(normal_);
    if (tray_)
        tray_->hide();
}

void TrayIconControl::tick()
{
    state_.tick();
    // On the normal frame only the window icon is reset; the tray icon keeps the last animated
    // frame.
    if (state_.iconFrame() == TrayState::kNormalIcon) {
        window_->setWindowIcon(normal_);
    } else {
        const QIcon& icon = frames_[std::size_t(state_.iconFrame())];
        window_->setWindowIcon(icon);
        if (tray_)
            tray_->setIcon(icon);
    }
    if (onTick)
        onTick();
}

void TrayIconControl::activated(QSystemTrayIcon::ActivationReason reason)
{
    // A single click (the left button) brings the window back.
    if (reason != QSystemTrayIcon::Trigger || !state_.trayClicked() || !window_)
        return;
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
    // Shown again: the state change ends the tray time.
    if (state_.trayShown())
        windowStateChanged();
}
