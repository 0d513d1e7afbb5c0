/*
 * Turns a received 64-byte payload into a DeviceFrame. It first checks the 240, 241 prefix, then
 * branches on the partner byte: usbLineFrame reads the fourth byte, busFrame separates adapter
 * commands, broadcasts and device-addressed reads, and adapterFrame reads the fifth byte. A
 * payload without the prefix counts only as the tail of a WriteAdapterId, and only when the caller
 * says one is expected. Every unmatched case leaves the kind Unknown, and frameKindName maps kinds
 * back to fixed names.
 */
#include "device/simulator/device_frames.h"

namespace {

constexpr int FramePrefix0 = 240;
constexpr int FramePrefix1 = 241;
constexpr int ToBus = 242;
constexpr int ToUsbLine = 243;
constexpr int AdapterAddress = 114;
constexpr int BroadcastTest = 255;
constexpr int BroadcastSetId = 253;
constexpr int BroadcastSetIdSecond = 254;
constexpr int BroadcastRate = 252;

// Any fourth byte other than 100, 102 or 200 leaves the kind Unknown; no parameter bytes are read
// for the UsbLine.
DeviceFrame usbLineFrame(const HidPayload& p)
{
    DeviceFrame f;
    switch (p[3]) {
    case 100:
        f.kind = FrameKind::QueryUsbLine;
        break;
    case 102:
        f.kind = FrameKind::InitUsbLine;
        break;
    case 200:
        f.kind = FrameKind::PingAnswer;
        break;
    default:
        break;
    }
    return f;
}

// Reached only when the fourth byte is 114. Only CollectorPower and BuzzerSwitch take a parameter,
// from the sixth byte; the clock and ID bytes of SetAdapterClock and WriteAdapterId are not read
// here.
DeviceFrame adapterFrame(const HidPayload& p)
{
    DeviceFrame f;
    switch (p[4]) {
    case 95:
        f.kind = FrameKind::KeepAwake;
        break;
    case 91:
        f.kind = FrameKind::AdapterRelayOff;
        break;
    case 92:
        f.kind = FrameKind::CollectorPower;
        f.value = p[5];
        break;
    case 90:
        f.kind = FrameKind::BuzzerSwitch;
        f.value = p[5];
        break;
    case 116:
        f.kind = FrameKind::SetAdapterClock;
        break;
    case 117:
        f.kind = FrameKind::ReadAdapterClock;
        break;
    case 97:
        f.kind = FrameKind::QueryAdapter;
        break;
    case 94:
        f.kind = FrameKind::WriteAdapterId;
        break;
    default:
        break;
    }
    return f;
}

DeviceFrame busFrame(const HidPayload& p)
{
    DeviceFrame f;
    // The adapter address is tested before anything else, so a fourth byte of 114 is never read as
    // the hi byte of a device ID.
    if (p[3] == AdapterAddress)
        return adapterFrame(p);
    if (p[3] == BroadcastTest && p[4] == BroadcastTest) {
        f.kind = FrameKind::TestCollector;
    } else if (p[3] == BroadcastSetId && p[4] == BroadcastSetIdSecond) {
        f.kind = FrameKind::SetCollectorId;
        f.hi = p[5];
        f.lo = p[6];
        f.value = p[7];
    } else if (p[3] == BroadcastRate) {
        f.kind = FrameKind::SetCollectorRate;
        f.value = p[4];
    } else if (p[7] >= 1) {
        f.kind = FrameKind::ReadBackupRecord;
        f.hi = p[3];
        f.lo = p[4];
        f.address = p[5] * 256 + p[6];
        f.value = p[7];
    } else {
        // A count of 0 is a live read; readFrame turns it into SetRelays when the addressed device
        // is a relay controller or the sixth byte is nonzero.
        f.kind = FrameKind::ReadCollector; // SetRelays when the device says so
        f.hi = p[3];
        f.lo = p[4];
        f.value = p[5];
    }
    return f;
}

} // namespace

DeviceFrame readFrameHead(const HidPayload& p, bool idTailExpected)
{
    if (p[0] == FramePrefix0 && p[1] == FramePrefix1) {
        if (p[2] == ToUsbLine)
            return usbLineFrame(p);
        if (p[2] == ToBus)
            return busFrame(p);
        // A prefixed frame addressed to neither partner stays Unknown.
        return {};
    }
    DeviceFrame f;
    // Without the prefix and with no pending WriteAdapterId header the payload stays Unknown; a
    // tail carries the fourth ID byte in its first byte.
    if (idTailExpected) {
        f.kind = FrameKind::AdapterIdTail;
        f.value = p[0];
    }
    return f;
}

const char* frameKindName(FrameKind kind)
{
    switch (kind) {
    case FrameKind::QueryUsbLine:
        return "QueryUsbLine";
    case FrameKind::InitUsbLine:
        return "InitUsbLine";
    case FrameKind::PingAnswer:
        return "PingAnswer";
    case FrameKind::KeepAwake:
        return "KeepAwake";
    case FrameKind::AdapterRelayOff:
        return "AdapterRelayOff";
    case FrameKind::CollectorPower:
        return "CollectorPower";
    case FrameKind::BuzzerSwitch:
        return "BuzzerSwitch";
    case FrameKind::SetAdapterClock:
        return "SetAdapterClock";
    case FrameKind::ReadAdapterClock:
        return "ReadAdapterClock";
    case FrameKind::QueryAdapter:
        return "QueryAdapter";
    case FrameKind::WriteAdapterId:
        return "WriteAdapterId";
    case FrameKind::AdapterIdTail:
        return "AdapterIdTail";
    case FrameKind::ReadCollector:
        return "ReadCollector";
    case FrameKind::SetRelays:
        return "SetRelays";
    case FrameKind::ReadBackupRecord:
        return "ReadBackupRecord";
    case FrameKind::TestCollector:
        return "TestCollector";
    case FrameKind::SetCollectorId:
        return "SetCollectorId";
    case FrameKind::SetCollectorRate:
        return "SetCollectorRate";
    // Unknown breaks out to the same fallback text that any value outside the enumerators gets.
    case FrameKind::Unknown:
        break;
    }
    return "Unknown";
}
