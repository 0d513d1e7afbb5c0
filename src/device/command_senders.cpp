#include "device/command_set.h"
#include "device/usb_link.h"

namespace {

// The common sequence of the adapter switches: a fresh link, one second for the
// line to settle, an empty received text, the frame with its switch value `n`
// as text, so that a value that does not fit a byte sends nothing.
void sendAdapterSwitch(UsbLink& link, Frame frame, int n)
{
    link.ReconnectLink();
    link.WaitSeconds(1);
    link.setMyIndt_Str(QString());
    frame.pop_back();
    link.UsbSend(commandText(frame) + QLatin1Char(',') + QString::number(n));
}

} // namespace

void SendKeepAwake(UsbLink& link)
{
    link.putOutputBytes(1, frames::keepAwake());
    link.writeOutputBuffer();
}

void SendAdapterRelayOff(UsbLink& link)
{
    const Frame frame = frames::adapterRelayOff();
    link.Usb_SendReceiveDt(static_cast<int>(frame.size()), frame, 0);
}

void SetCollectorPower(UsbLink& link, int n)
{
    sendAdapterSwitch(link, frames::collectorPower(0), n);
}

void SetBuzzer(UsbLink& link, int n)
{
    sendAdapterSwitch(link, frames::buzzerSwitch(0), n);
}

void SetAdapterClock(UsbLink& link)
{
    link.processEvents();
    link.ReconnectLink();
    link.WaitSeconds(1);
    link.UsbSend(commandText(frames::setAdapterClock(link.clock().now())));
}

void SendQueryAdapter(UsbLink& link)
{
    link.clearOutputPayload();
    link.putOutputBytes(1, frames::queryAdapter());
    link.writeOutputBuffer();
}
