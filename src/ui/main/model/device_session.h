#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "device/transport.h"
#include "device/usb_link.h"

#include <QString>

#include <memory>
#include <vector>

class SimulatorBackend;

// The device side of one run: the transport chosen on the command line (the
// USB line through hidapi, or the built-in simulator with the default bus or a
// bus file) and the USB link on top of it. It lives for the whole run; the
// main screen starts the link when it opens and disconnects it at exit.
class DeviceSession {
public:
    struct Choice {
        bool simulator = false;
        QString busFile; // empty: the default bus
    };

    DeviceSession(Clock& clock, const AppContext& ctx, const Choice& choice);
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Not empty when the bus file could not be read (the default bus is used
    // instead; the program reports the error and ends).
    const QString& error() const { return error_; }

    UsbLink& link() { return *link_; }
    Transport& transport() { return *transport_; }
    // The simulator, or null with the real device.
    SimulatorBackend* simulator() const { return simulator_; }
    // The IDs of the simulated collectors, in bus order (empty with the real device).
    std::vector<QString> simulatedCollectorIds() const;

private:
    std::unique_ptr<Transport> transport_;
    SimulatorBackend* simulator_ = nullptr;
    std::unique_ptr<UsbLink> link_;
    QString error_;
};
