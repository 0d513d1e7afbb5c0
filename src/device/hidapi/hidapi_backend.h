#pragma once

#include "common/clock.h"
#include "common/process_lock.h"
#include "device/hidapi/device_monitor.h"
#include "device/transport.h"

#include <memory>
#include <string>
#include <vector>

struct hid_device_;

// The real UsbLine, the HID device 0531:0001, through hidapi (hidraw). This is
// the only code that calls hidapi.
//
// - connect() opens the device when it is attached and then announces it with a
//   plug event, so the connection label leaves "未连接" at start-up; every
//   ReconnectLink therefore announces an attached line again.
// - Plug and unplug come from the device monitor (udev); a device of another
//   vendor or product changes nothing but the "changed" event. A device that is
//   listed but cannot be opened yet (its permissions still being set) is tried
//   again every second. When the open is refused for lack of permission (no
//   device rule grants this user the hidraw node), the accessDenied event says
//   so once, until the device opens or leaves.
// - Received reports are read by a poll on the clock (every 10 ms, all waiting
//   reports at once, in arrival order), so they are taken in only where events
//   run; the kernel keeps the reports that arrive in between. A short report is
//   filled up with zeros; a read error means the device has gone (unplug); if
//   it is still listed a second later (it came straight back), it is opened and
//   announced again.
// - write() sends report ID 0 and the 64 payload bytes as one report; a write
//   while the device is absent is lost.
// - One program drives one line: the device is opened only under a lock named
//   after its device path (see ProcessLock), so a second copy of the program
//   (on another ProgramFolder) leaves a line in use alone and tries again every
//   second; lineInUseElsewhere() tells why the line stays closed.
// Events queued when disconnect() is called are dropped (taken off the clock).
class HidapiBackend final : public Transport {
public:
    static constexpr unsigned short VendorId = 0x0531;
    static constexpr unsigned short ProductId = 0x0001;
    static constexpr int PollIntervalMs = 10;
    static constexpr int OpenRetryMs = 1000;

    HidapiBackend(Clock& clock, std::unique_ptr<DeviceMonitor> monitor);
    explicit HidapiBackend(Clock& clock);
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    void connect(Events events) override;
    void disconnect() override;
    void write(const HidPayload& payload) override;
    bool devicePresent() const override;

    // True while an attached line is held by another process.
    bool lineInUseElsewhere() const { return lineInUseElsewhere_; }
    // Where the line locks are made (tests use a folder of their own).
    void setLockFolder(const QString& folder) { lockFolder_ = folder; }

private:
    // Opens a newly listed device, closes one that left, queues the events.
    void rescan();
    // rescan() after OpenRetryMs, unless one is already due.
    void rescanLater();
    void poll();
    void closeDevice();
    // Takes the lock of the line at `path`; false when another process has it.
    bool lockLine(const std::string& path);
    void post(std::function<void(const Events&)> event);
    void stopTimers();

    Clock& clock_;
    std::unique_ptr<DeviceMonitor> monitor_;
    hid_device_* device_ = nullptr;
    Events events_;
    bool connected_ = false;
    std::uint64_t generation_ = 0;
    Clock::TimerId pollTimer_ = 0;
    Clock::TimerId retryTimer_ = 0;
    std::vector<Clock::TimerId> postedEvents_; // queued events not yet run
    std::string deniedPath_; // the node whose refused open was last told
    QString lockFolder_ = ProcessLock::lockFolder();
    std::unique_ptr<ProcessLock> lineLock_;
    bool lineInUseElsewhere_ = false;
};
