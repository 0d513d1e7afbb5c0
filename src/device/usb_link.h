#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "device/transport.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The 65-byte report buffer: byte 0 is the report ID (always 0), bytes 1..64 the payload.
using HidReport = std::array<std::uint8_t, 65>;

// What the connection label shows.
enum class LinkState {
    NotConnected, // "未连接": no plug event seen since the program started
    Connected,    // "已连接"
    Disconnected, // "已断开"
};

// The label text of a connection state ("未连接", "已连接", "已断开").
QString linkStateText(LinkState state);
// The status-box text when the line is attached but this user may not open
// its node: names the node and the fix (the device rule).
QString usbAccessDeniedText(const QString& node);
// The colour of the port label: blue while connected, red otherwise.
QColor linkStateColour(LinkState state);

// How the link tells the screens what happened. Every hook has an empty default,
// so a screen overrides only what it shows. Hooks report changes only: a screen
// that attaches later reads connectionState() / connectionText() once. Hooks run on the logic
// thread, inside the event processing of a wait or of the idle loop.
class UsbLinkObserver {
public:
    virtual ~UsbLinkObserver() = default;
    // The connection label and the main screen's port label: text and colour.
    virtual void connectionChanged(LinkState /*state*/, const QString& /*text*/,
                                   const QColor& /*colour*/)
    {
    }
    // The main screen's status box `Text1` ("USB数据通讯器已连接" / "USB数据通讯器已断开").
    virtual void statusText(const QString& /*text*/) {}
    // The hidden diagnostic box `txtDebug`: the whole `myIndt_Str` after every
    // appended report, a keep-alive report alone in the same comma form.
    virtual void debugText(const QString& /*text*/) {}
    // The transport window `Frm_usb` is to be hidden (every Usb_SendReceiveDt).
    virtual void hideTransportWindow() {}
};

// The transport: the logic of the hidden transport window `Frm_usb` and its
// notification module `HIDDLLInterface`. It is the only owner of the shared
// output buffer, of the received text `myIndt_Str` and of ReceivedByteCount.
//
// Device events of the Transport (plug, unplug, change, report) are queued by
// the backend and run only inside Clock::processEvents(), that is inside
// WaitSeconds(), processEvents() or the idle loop of the program.
//
// Connection texts: "未连接" until the first plug event, then "已连接" /
// "已断开". Backends announce a device that is already attached when the link
// starts with a plug event, so the label leaves "未连接" at start-up. The state
// survives StopLink/StartLink: a ReconnectLink while the line stays attached
// re-sends the line's initialisation frame but leaves the labels and the status
// box as they are (nothing changed for the user); a line that went away while the
// link was down is reported as unplugged when the link starts again.
class UsbLink {
public:
    static constexpr int VendorId = 1329; // 0x0531
    static constexpr int ProductId = 1;
    // ReceivedByteCount stops here instead of wrapping (the largest 16-bit value).
    static constexpr int MaxReceivedByteCount = 32767;

    UsbLink(Clock& clock, Transport& transport, const AppContext& context);
    ~UsbLink();
    UsbLink(const UsbLink&) = delete;
    UsbLink& operator=(const UsbLink&) = delete;

    // Load of the transport window: connects the transport so its events arrive.
    void StartLink();
    // Unload of the transport window: no device event runs afterwards.
    void StopLink();
    // StopLink then StartLink. Keeps `myIndt_Str` and ReceivedByteCount.
    void ReconnectLink();
    // Exit and soft restart: StopLink, WaitSeconds(3), the window is unloaded.
    void Usb_Disconnect();
    bool isLinkStarted() const { return started_; }

    // Sends one CommandText ("240,241,242,114,92,1"): CR LF pairs are removed,
    // fewer than 8 fields are padded with eight "0" fields, each field is the
    // leading number of its text rounded to a byte (empty or text fields give 0).
    // A field outside 0..255 or over 64 fields sends nothing. After the write a
    // plain 10-ms sleep (no events run). Returns whether a report was written.
    bool UsbSend(const QString& commandText);

    // Sends `sdNumbs` bytes of `outdata` (1..8 in one report, 9..16 in two; any
    // other count sends nothing; missing elements of `outdata` count as 0), sets
    // ReceivedByteCount to 0 and, unless `rcvNumbs` is 0, waits in one-second
    // steps until ReceivedByteCount reaches `rcvNumbs` or six seconds have passed.
    // Clears `myIndt_Str` first and hides the transport window.
    void Usb_SendReceiveDt(int sdNumbs, const std::vector<std::uint8_t>& outdata, int rcvNumbs);

    // n × 100 rounds of { sleep 10 ms; run pending events }. n ≤ 0 returns at once.
    void WaitSeconds(int n);
    // Runs pending events once (device events, timer ticks).
    void processEvents();

    // The received payloads as decimal text, every number followed by a comma.
    // Callers clear it right before they send; nothing else clears it.
    const QString& myIndt_Str() const { return myIndt_Str_; }
    void setMyIndt_Str(const QString& text) { myIndt_Str_ = text; }
    // Received payload bytes since the last Usb_SendReceiveDt, in steps of 64,
    // saturating at MaxReceivedByteCount.
    int receivedByteCount() const { return receivedByteCount_; }

    LinkState connectionState() const { return state_; }
    // "未连接", "已连接" or "已断开".
    QString connectionText() const { return linkStateText(state_); }

    // The shared output buffer, for the frames that are written directly.
    const HidReport& outputBuffer() const { return output_; }
    // Sets bytes 1..64 to 0 (byte 0 is always 0).
    void clearOutputPayload();
    // Puts `bytes` into the buffer from index `firstIndex` (1..64) on; bytes
    // beyond index 64 are dropped. The other bytes keep what they held.
    void putOutputBytes(int firstIndex, const std::vector<std::uint8_t>& bytes);
    // Writes the buffer as one report (WriteEx), without sleeping.
    void writeOutputBuffer();

    void addObserver(UsbLinkObserver* observer);
    void removeObserver(UsbLinkObserver* observer);

    Clock& clock() const { return clock_; }
    const AppContext& context() const { return context_; }

private:
    void onPlugged();
    void onUnplugged();
    void onReport(const HidPayload& payload);
    void setState(LinkState state);
    void announce(const QString& status);
    void ensureStarted();
    void cancelAbsenceCheck();

    Clock& clock_;
    Transport& transport_;
    const AppContext& context_;
    std::vector<UsbLinkObserver*> observers_;
    HidReport output_{};
    QString myIndt_Str_;
    int receivedByteCount_ = 0;
    LinkState state_ = LinkState::NotConnected;
    bool started_ = false;
    std::uint64_t generation_ = 0; // counts StartLink/StopLink calls
    // The queued check that announces a line gone while the link was down.
    Clock::TimerId absenceCheck_ = 0;
};
