/*
 * Keeps whether the tray shows and which picture it shows; tick() cycles through 0, 1, 2, 0 while
 * the tray shows and falls back to kNormalIcon otherwise.
 */
#include "shell/tray_state.h"

void TrayState::minimised(bool trayAvailable)
{
    if (!trayAvailable || trayShown_)
        return;
    trayShown_ = true;
    // Each new minimising starts the animation again at frame 0.
    next_ = 0;
}

void TrayState::shown()
{
    trayShown_ = false;
    frame_ = kNormalIcon;
}

void TrayState::tick()
{
    if (!trayShown_) {
        frame_ = kNormalIcon;
        return;
    }
    frame_ = next_;
    next_ = (next_ + 1) % kFrames;
}
