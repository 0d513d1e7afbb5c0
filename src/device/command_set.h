#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

class UsbLink;

// Every frame the program sends to the UsbLine, the Adapter, the Collectors and
// the relay controllers. A frame is the list of payload bytes after the report
// ID; `commandText()` gives the same bytes as the comma text UsbSend takes.
//
// Prefix 240, 241; third byte 242 = the RS-485 side (fourth byte 114 = the
// Adapter, 252/253/255 = collector broadcasts, anything else = the hi byte of a
// collector or relay-controller ID), 243 = the UsbLine itself.

using Frame = std::vector<std::uint8_t>;

// A collector or relay-controller ID "abcd" (0000..9999) as it travels: hi = ab, lo = cd.
struct HardwareId {
    int hi = 0;
    int lo = 0;
    friend bool operator==(const HardwareId&, const HardwareId&) = default;
};

// The ID from its text: surrounding blanks are ignored, up to four digits are
// taken as the ID written with four digits ("222" -> "0222" -> 2, 22; "1234" ->
// 12, 34). Anything else (empty, a non-digit, more than four digits) is no ID,
// so that a malformed setting never addresses some other device.
std::optional<HardwareId> hardwareIdFromText(QStringView text);
// The ID from its number 0..9999 (1234 -> 12, 34); out of range is no ID.
std::optional<HardwareId> hardwareIdFromNumber(int id);
// The four-digit ID text of the two bytes, each written with two digits ("0222").
QString hardwareIdText(int hi, int lo);
inline QString hardwareIdText(HardwareId id)
{
    return hardwareIdText(id.hi, id.lo);
}

// "240,241,242,2,22,0": the bytes as unpadded decimal numbers joined by ",".
QString commandText(const Frame& frame);

namespace frames {

// Frame bytes used by more than one place.
inline constexpr std::uint8_t Prefix1 = 240;
inline constexpr std::uint8_t Prefix2 = 241;
inline constexpr std::uint8_t BusSide = 242;  // the Adapter and its RS-485 bus
inline constexpr std::uint8_t LineSide = 243; // the UsbLine
inline constexpr std::uint8_t AdapterAddress = 114;

// ReadCollector: 240, 241, 242, hi, lo, 0 (Usb_SendReceiveDt, 6 bytes, 24 awaited).
Frame readCollector(HardwareId id);
// SetRelays: 240, 241, 242, hi, lo, mask; relay n# is bit n-1, 1 = closed.
Frame setRelays(HardwareId id, std::uint8_t relayMask);
// ReadBackupRecord: 240, 241, 242, hi, lo, address high, address low, 1 (UsbSend).
Frame readBackupRecord(HardwareId id, int address);
// KeepAwake: 240, 241, 242, 114, 95, 0, 0, 0 (written directly).
Frame keepAwake();
// AdapterRelayOff: 240, 241, 242, 114, 91, 0 (Usb_SendReceiveDt, 6 bytes).
Frame adapterRelayOff();
// CollectorPower: 240, 241, 242, 114, 92, n (UsbSend pads eight zeros); 1 = on.
Frame collectorPower(std::uint8_t n);
// BuzzerSwitch: 240, 241, 242, 114, 90, n; 0 = silent, 1 = may sound.
Frame buzzerSwitch(std::uint8_t n);
// SetAdapterClock: 240, 241, 242, 114, 116, yy, month, day, hour, minute,
// second, weekday (Monday 1 .. Sunday 7).
Frame setAdapterClock(const QDateTime& time);
// ReadAdapterClock: 240, 241, 242, 114, 117, 0, 0, 0, 0.
Frame readAdapterClock();
// QueryAdapter: 240, 241, 242, 114, 97, 0, 0, 0 (written directly).
Frame queryAdapter();
// WriteAdapterId: 240, 241, 242, 114, 94, b1..b4 (the digit pairs of the
// eight-digit ID), then 7 zeros: 16 bytes, two reports. No frame for an ID that
// is not exactly eight digits.
std::optional<Frame> writeAdapterId(QStringView eightDigitId);
// TestCollector: 240, 241, 242, 255, 255, 0, 0, 0 (broadcast, 16 awaited).
Frame testCollector();
// SetCollectorId: 240, 241, 242, 253, 254, hi, lo, hi + lo; no frame outside 0..9999.
std::optional<Frame> setCollectorId(int id);
// SetCollectorRate: 240, 241, 242, 252, baud / 100, 0, 0, 0 (2400 -> 24, 4800 -> 48);
// no frame when baud / 100 does not fit a byte.
std::optional<Frame> setCollectorRate(int baud);
// InitUsbLine: 240, 241, 243, 102, 24, 0, 0, 0 (sent on every plug-in).
Frame initUsbLine();
// QueryUsbLine: 240, 241, 243, 100, 0, 0, 0, 0.
Frame queryUsbLine();
// PingAnswer: 240, 241, 243, 200, 0, 0, 0, 0 (the answer to the adapter's keep-alive).
Frame pingAnswer();

} // namespace frames

// Where a collector keeps the half-hour record of `slot` (0..47, slot 0 =
// 00:00-00:30) on `day` of the month (1..31): 22 × (slot + 48 × (day − 1)),
// 0..32714. No address outside those ranges.
std::optional<int> backupRecordAddress(int slot, int day);
inline int addressHighByte(int address)
{
    return address / 256;
}
inline int addressLowByte(int address)
{
    return address % 256;
}

// The senders shared by the acquisition, the dialogs and the factory window.
// Each sends once and expects no reply.

// KeepAwake written straight into the shared output buffer (bytes 9..64 keep
// what they held); no sleep, no reconnect.
void SendKeepAwake(UsbLink& link);
// AdapterRelayOff through Usb_SendReceiveDt without waiting for an answer.
void SendAdapterRelayOff(UsbLink& link);
// ReconnectLink, WaitSeconds(1), clear `myIndt_Str`, UsbSend of CollectorPower n.
void SetCollectorPower(UsbLink& link, int n);
// The same sequence with BuzzerSwitch n.
void SetBuzzer(UsbLink& link, int n);
// Runs pending events, ReconnectLink, WaitSeconds(1), then UsbSend of
// SetAdapterClock with the time of the link's clock at that moment.
void SetAdapterClock(UsbLink& link);
// QueryAdapter: output bytes 1..64 cleared, the frame written directly. The
// caller clears `myIndt_Str` before and waits afterwards.
void SendQueryAdapter(UsbLink& link);
