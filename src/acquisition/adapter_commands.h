#pragma once

#include "acquisition/acquisition_context.h"

// The checks of the devices behind the USB port: is the UsbLine there, does the
// Adapter answer, what does its clock say, which version has the UsbLine. Every
// outcome ends as a text in the status box.
class AdapterCommands {
public:
    explicit AdapterCommands(const AcquisitionContext& context) : ctx_(context) {}

    // True when the UsbLine answered QueryUsbLine (any report). Otherwise
    // plays "NoFindUsb.wav".
    bool UsbIsOnLineYN();

    // The adapter check: buzzer switch as `Spq_Mute` asks, then QueryAdapter.
    // True when the adapter answered with its identity.
    bool SeeDateJet();

    // Shows the adapter clock (or why it could not be read) in the status box.
    void ChkSpqClock();
    // Menu "检查适配器内的时钟".
    void CheckAdapterClock();
    // Menu "校对适配器时钟": sets the adapter clock to the PC clock, then shows it.
    void SetAndCheckAdapterClock();

    // Menu "查询USB适配线": shows the UsbLine's version.
    void CheckUsbLine();

private:
    AcquisitionContext ctx_;
};
