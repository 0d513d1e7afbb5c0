#pragma once

#include <functional>
#include <memory>

// Tells when the list of HID devices may have changed (a device arrived or
// left). The callback runs on the logic thread, from the event loop.
class DeviceMonitor {
public:
    virtual ~DeviceMonitor() = default;
    virtual void start(std::function<void()> devicesChanged) = 0;
    virtual void stop() = 0;
};

// The monitor of the running program: udev events of the hidraw subsystem,
// watched with a QSocketNotifier on the monitor's socket.
std::unique_ptr<DeviceMonitor> makeUdevMonitor();
