#pragma once

// What the main window does with the tray while it is minimised, without the
// window: a plain state machine the window follows.
//
// Minimised (and the desktop has a tray): the tray icon appears, the window
// hides, and the 200-ms animation runs: each tick the icon shows the next of
// three pictures. A left click on the tray icon brings the window back. Any
// other window state (restored, maximised) stops the animation, gives the
// window its normal icon back and removes the tray icon. Without a tray the
// window minimises as any window does.
class TrayState {
public:
    static constexpr int kTickMs = 200;
    static constexpr int kFrames = 3;
    static constexpr int kNormalIcon = -1;

    // The window was minimised; `trayAvailable`: the desktop shows tray icons.
    void minimised(bool trayAvailable);
    // The window is shown normal or maximised again.
    void shown();
    // One tick of the animation timer.
    void tick();
    // A left-button release on the tray icon; true when the window is to be
    // restored (the window then calls shown() once it is back).
    bool trayClicked() const { return trayShown_; }

    // While the tray icon shows, the window is hidden and the animation runs.
    bool trayShown() const { return trayShown_; }
    // The picture the window and the tray show: 0..2, or kNormalIcon.
    int iconFrame() const { return frame_; }

private:
    bool trayShown_ = false;
    int frame_ = kNormalIcon;
    int next_ = 0;
};
