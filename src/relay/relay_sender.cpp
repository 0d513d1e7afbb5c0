/*
 * Hands the sender's calls to the acquisition, which owns the device exchange.
 */
#include "relay/relay_sender.h"

#include "acquisition/acquisition.h"

bool AcquisitionRelaySender::canSend() const
{
    return insideTickRun || !acquisition_.deviceBusy();
}

bool AcquisitionRelaySender::sendRelays(HardwareId id, std::uint8_t mask)
{
    return acquisition_.SendRelays(id, mask);
}
