#pragma once

#include "acquisition/main_screen_model.h"
#include "device/usb_link.h"

// Shows what the device link reports on the main screen model: the port label,
// the status box texts of plug and unplug, and the diagnostic box.
class LinkScreenObserver : public UsbLinkObserver {
public:
    explicit LinkScreenObserver(MainScreenModel& model) : model_(model) {}

    void connectionChanged(LinkState, const QString& text, const QColor& colour) override
    {
        model_.setPort(text, colour);
    }
    void statusText(const QString& text) override { model_.setStatusText(text); }
    void debugText(const QString& text) override { model_.setDebugText(text); }

private:
    MainScreenModel& model_;
};
