#pragma once

#include "device/command_set.h"

#include <cstdint>

class Acquisition;

// Puts one relay command on the bus and tells whether the controller answered.
class RelaySender {
public:
    virtual ~RelaySender() = default;
    // False while another device exchange waits below the caller: nothing may be
    // sent then, or the two exchanges would read each other's replies.
    virtual bool canSend() const = 0;
    // SetRelays with the mask (relay n# in bit n-1); true when the controller echoed it.
    virtual bool sendRelays(HardwareId id, std::uint8_t mask) = 0;

    // Set while the relay run of the patrol tick sends: the tick itself is then
    // the exchange below, and sending is allowed.
    bool insideTickRun = false;
};

// The program's sender: the acquisition's station reader.
class AcquisitionRelaySender final : public RelaySender {
public:
    explicit AcquisitionRelaySender(Acquisition& acquisition) : acquisition_(acquisition) {}
    bool canSend() const override;
    bool sendRelays(HardwareId id, std::uint8_t mask) override;

private:
    Acquisition& acquisition_;
};
