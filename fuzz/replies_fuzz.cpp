// The recognisers of device replies: the received text is whatever the bus
// delivered (noise, foreign devices, cut-off frames).
#include "device/replies.h"
#include "fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the collector the reply is meant for.
    const HardwareId id{data[0] % 100, data[1] % 100};
    const QString received = fuzzText(data + 2, size - 2);
    (void)receivedValues(received);
    (void)receivedValueCount(received);
    (void)recogniseCollectorReply(received, id);
    (void)recogniseBackupReply(received, id);
    (void)recogniseAdapterClockReply(received);
    (void)recogniseAdapterReply(received);
    (void)recogniseUsbLineReply(received);
    (void)recogniseBroadcastAnswer(received);
    return 0;
}
