#pragma once

#include "device/transport.h"

#include <cstdint>

// How the devices behind the UsbLine read a received 64-byte payload.
//
// Every frame starts 240, 241; the third byte names the partner: 243 the
// UsbLine, 242 the RS-485 side. On the RS-485 side a fourth byte 114 addresses
// the Adapter (the fifth byte is its command), 255/253/252 are collector
// broadcasts, anything else is the hi byte of a device ID followed by lo.
enum class FrameKind {
    QueryUsbLine,     // 240,241,243,100
    InitUsbLine,      // 240,241,243,102
    PingAnswer,       // 240,241,243,200
    KeepAwake,        // 240,241,242,114,95
    AdapterRelayOff,  // 240,241,242,114,91
    CollectorPower,   // 240,241,242,114,92,n
    BuzzerSwitch,     // 240,241,242,114,90,n
    SetAdapterClock,  // 240,241,242,114,116,yy,mm,dd,hh,nn,ss,weekday
    ReadAdapterClock, // 240,241,242,114,117
    QueryAdapter,     // 240,241,242,114,97
    WriteAdapterId,   // 240,241,242,114,94,b1,b2,b3 (b4 in the next report)
    AdapterIdTail,    // the second report of WriteAdapterId: b4, then zeros
    ReadCollector,    // 240,241,242,hi,lo,0 to a collector
    SetRelays,        // 240,241,242,hi,lo,mask to a relay controller
    ReadBackupRecord, // 240,241,242,hi,lo,address high,address low,count (count >= 1)
    TestCollector,    // 240,241,242,255,255
    SetCollectorId,   // 240,241,242,253,254,hi,lo,hi+lo
    SetCollectorRate, // 240,241,242,252,rate/100
    Unknown,          // anything else (logged, not answered)
};

// A stable English name of a kind ("ReadCollector"), for logs and tools.
const char* frameKindName(FrameKind kind);

// A payload read by the devices. `hi`, `lo` are set for device-addressed frames
// (and for SetCollectorId: the new ID); `value` is the command's parameter:
// CollectorPower/BuzzerSwitch n, SetRelays mask, SetCollectorRate rate,
// ReadBackupRecord record count, SetCollectorId check byte.
struct DeviceFrame {
    FrameKind kind = FrameKind::Unknown;
    int hi = 0;
    int lo = 0;
    int value = 0;
    int address = 0; // ReadBackupRecord: memory address
};

// Reads a payload. `idTailExpected`: the previous payload was a WriteAdapterId
// header, so a payload that is no frame of its own is its tail.
// `isRelayController(hi, lo)` decides whether a device command is SetRelays or
// ReadCollector (the bytes are the same; the addressed device tells them apart).
template <class IsRelay>
DeviceFrame readFrame(const HidPayload& p, bool idTailExpected, IsRelay isRelayController);

DeviceFrame readFrameHead(const HidPayload& p, bool idTailExpected);

template <class IsRelay>
DeviceFrame readFrame(const HidPayload& p, bool idTailExpected, IsRelay isRelayController)
{
    DeviceFrame f = readFrameHead(p, idTailExpected);
    if (f.kind == FrameKind::ReadCollector && (isRelayController(f.hi, f.lo) || f.value != 0))
        f.kind = FrameKind::SetRelays;
    return f;
}
