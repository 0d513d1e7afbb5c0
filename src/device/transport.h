#pragma once

#include "common/clock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// One 64-byte HID report payload (the report ID 0 is not part of it).
using HidPayload = std::array<std::uint8_t, 64>;

// The USB-HID line to the data adapter, as the original closed HID library
// offered it: write one report to the device 0531:0001, deliver every received
// report in arrival order, tell when that device is plugged or unplugged.
//
// Backends: HidapiBackend (the real device through hidapi/hidraw and udev) and
// SimulatorBackend (a virtual adapter and RS-485 bus).
//
// Events are never delivered from inside a backend call: they are queued and run
// only where the program lets events run (Clock::processEvents(), that is inside
// a wait or when the program is idle).
class Transport {
public:
    struct Events {
        std::function<void()> plugged;                 // device 0531:0001 arrived
        std::function<void()> unplugged;               // device 0531:0001 left
        std::function<void()> changed;                 // the device list changed
        std::function<void(const HidPayload&)> report; // one received report
        // The device is attached but this user may not open its node (the
        // node's path is given); told once until the device opens or leaves.
        std::function<void(const std::string&)> accessDenied;
    };

    virtual ~Transport() = default;

    // Starts the delivery of events to `events` (the library's Connect).
    virtual void connect(Events events) = 0;
    // Stops the delivery; no event runs afterwards, queued ones included.
    virtual void disconnect() = 0;
    // Writes one output report (report ID 0 and the payload) to the device; a
    // write while the device is absent is lost without notice (WriteEx).
    virtual void write(const HidPayload& payload) = 0;
    // Whether the device is attached right now.
    virtual bool devicePresent() const = 0;
};
