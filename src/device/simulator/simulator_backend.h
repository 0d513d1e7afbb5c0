#pragma once

#include "device/simulator/bus_config.h"
#include "device/simulator/device_frames.h"
#include "device/simulator/sim_devices.h"
#include "device/transport.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A virtual UsbLine with the Adapter and the RS-485 bus behind it, as a
// Transport backend. It reads the 64-byte payloads written to it as the devices
// would, and answers with 64-byte reports that arrive on the Clock after the
// configured latency (clock.singleShot), so they reach the program only inside
// Clock::processEvents(), like the reports of the real line.
//
// The devices:
//  - UsbLine: answers QueryUsbLine with its version (after a 254 mark, read at
//    k+5..k+8); takes InitUsbLine and PingAnswer silently.
//  - Adapter: sends the PingReport (payload 1..8) every `pingPeriodMs`; answers
//    QueryAdapter with its identity (246,247,248,99,96, ID pairs, firmware,
//    buzzer, power) and ReadAdapterClock with its clock (246,247,248,114,117,
//    yy,mm,dd,hh,nn,ss,weekday); its clock runs with the Clock and is set by
//    SetAdapterClock; it remembers buzzer, collector power, relay-off,
//    keep-awake and a written adapter ID (two reports).
//  - Collectors: answer ReadCollector with R1 in their layout, ReadBackupRecord
//    from their half-hour memory (hi, lo, then 22 bytes of memory: 220, yy, mm,
//    dd, hh, nn, eight integer bytes, eight fraction bytes; 255 where no record
//    was kept), TestCollector with their reading and SetCollectorId by taking
//    the new ID and answering with it; SetCollectorRate changes their uplink
//    rate (a rate other than 2400 baud reaches the adapter as garbage). With
//    the collector power off (CollectorPower 0) they answer nothing and keep no
//    records. Several collectors answering one broadcast, or sharing one ID,
//    collide: one report of garbage arrives. A slot of the memory holds the
//    latest past half hour of its day of the month, stamped by the adapter
//    clock; it is empty before `recordingSinceMs`, for the `noRecordMs` half
//    hours and while the collectors had no power.
//  - Relay controllers: answer SetRelays with an R1 echo (246,247,248,hi,lo,
//    relay states 0/1, eight zeros, the mask) and remember their relays.
//
// connect() announces a line that is present with a plugged event (queued like
// every event); unplug/replug post unplugged or plugged, then changed.
// Writes while the UsbLine is unplugged are lost. Reports that fall due while
// the line is unplugged or the Transport is disconnected are lost too.
class SimulatorBackend final : public Transport {
public:
    // One frame as the line received it.
    struct ReceivedFrame {
        FrameKind kind;
        HidPayload bytes;
        std::int64_t monotonicMs; // clock.monotonicMs() at the write
        QDateTime time;           // clock.now() at the write
    };
    // One report as the simulator handed it to the program.
    struct SentReport {
        HidPayload bytes;
        std::int64_t monotonicMs;
    };
    // What a collector last reported in a reading (R1), before any fault was
    // applied to the answer.
    struct CollectorReading {
        std::array<std::uint8_t, 22> reply{}; // b0..b21 as built by the collector
        std::array<QString, 8> texts;         // as the PC decodes them ("23.5", "025.25", "E1")
        std::array<double, 8> temperatureC{}; // the temperatures the collector measured
        std::int64_t monotonicMs = 0;
    };
    // One slot of a collector's half-hour memory.
    struct BackupRecord {
        bool present = false;
        QDateTime time;                        // the record's own date and time
        std::array<std::uint8_t, 22> memory{}; // 220, yy, mm, dd, hh, nn, 8 integer, 8 fraction
        std::array<QString, 8> texts;          // "000.00" forms of the values, "E1"
    };
    struct AdapterState {
        std::array<std::uint8_t, 4> id{};
        int buzzer = 1;             // last BuzzerSwitch value
        int collectorPower = 1;     // last CollectorPower value
        bool relayReleased = false; // AdapterRelayOff seen after the last KeepAwake
        QDateTime clock;            // the adapter clock now
    };

    SimulatorBackend(Clock& clock, BusConfig config);
    ~SimulatorBackend() override;
    SimulatorBackend(const SimulatorBackend&) = delete;
    SimulatorBackend& operator=(const SimulatorBackend&) = delete;

    // Transport
    void connect(Events events) override;
    void disconnect() override;
    void write(const HidPayload& payload) override;
    bool devicePresent() const override;

    // The UsbLine leaves or comes back now.
    void unplug();
    void replug();

    // Faults and sensors at run time. `deviceId` is a collector or relay ID, or
    // "usbline" / "adapter". Return false for an unknown device.
    bool setFault(const QString& deviceId, const FaultSpec& fault);
    bool setSensorFaulty(const QString& collectorId, int sensor, bool faulty); // sensor 1..8
    bool setSensorSwitchedOff(const QString& collectorId, int sensor, bool off);
    bool setFixedTemperature(const QString& collectorId, int sensor, std::optional<double> celsius);

    // What the bus received.
    const std::deque<ReceivedFrame>& receivedFrames() const { return frames_; }
    int frameCount(FrameKind kind) const;
    int lostWrites() const { return lostWrites_; }
    const std::deque<SentReport>& sentReports() const { return sent_; }
    int pingsSent() const { return pingsSent_; }
    void clearLogs();

    // Device state.
    std::vector<QString> collectorIds() const; // current IDs, in bus order
    std::optional<CollectorReading> lastReading(const QString& collectorId) const;
    std::optional<std::array<bool, 8>> relayStates(const QString& relayId) const;
    std::optional<int> collectorRate(const QString& collectorId) const;
    AdapterState adapterState() const;
    // The record a collector holds at this memory slot now (day 1..31, slot 0..47).
    std::optional<BackupRecord> backupRecord(const QString& collectorId, int day, int slot) const;
    // The temperature a collector's sensor (1..8) reads at a moment of the
    // clock's wall time, faults and fixed values not applied.
    std::optional<double> modelTemperature(const QString& collectorId, int sensor,
                                           const QDateTime& at) const;

    const BusConfig& config() const { return config_; }

private:
    struct Reply;
    std::int64_t trueNowMs() const;
    std::int64_t adapterNowMs() const { return trueNowMs() + clockOffsetMs_; }
    SimCollector* findCollector(int hi, int lo);
    SimRelayController* findRelay(int hi, int lo);
    int collectorIndex(const QString& id) const;
    bool collectorsPowered() const { return adapter_.collectorPower != 0; }

    void logFrame(FrameKind kind, const HidPayload& payload);
    void dispatch(const DeviceFrame& frame, const HidPayload& payload);
    void handleAdapterFrame(const DeviceFrame& frame, const HidPayload& payload);
    void handleBroadcast(const DeviceFrame& frame);
    std::vector<SimCollector*> answeringCollectors(int hi, int lo);
    void readCollector(const DeviceFrame& frame);
    void readBackup(const DeviceFrame& frame);
    void setRelays(const DeviceFrame& frame);
    void setCollectorPower(int n);
    void setAdapterClock(const HidPayload& payload);

    // Sends `reply` after `latencyMs`, shaped by the device's faults; `idPos`
    // is the position of the hi byte in the reply (-1: none).
    void answer(std::vector<std::uint8_t> reply, int latencyMs, const FaultSpec& fault, int idPos,
                std::function<void()> onDelivered = {});
    void scheduleReport(std::int64_t delayMs, const HidPayload& payload,
                        std::function<void()> onDelivered = {});
    void deliver(const HidPayload& payload, std::int64_t sentAtMs, std::int64_t dueMs);
    void postEvent(const std::function<void(const Events&)>& call);
    std::vector<std::uint8_t> garbage(std::size_t length);
    std::uint8_t randomByte();
    void schedulePing();

    Clock& clock_;
    BusConfig config_;
    std::shared_ptr<char> alive_;
    std::int64_t startMonoMs_ = 0;
    std::int64_t startLocalMs_ = 0;

    Events events_;
    bool connected_ = false;
    std::uint64_t generation_ = 0;
    std::int64_t connectedSinceMs_ = 0;
    bool present_ = true;
    std::int64_t presentSinceMs_ = 0;

    AdapterState adapter_;           // its clock field is filled on demand
    std::int64_t clockOffsetMs_ = 0; // adapter clock minus true time
    bool adapterIdTailExpected_ = false;
    std::int64_t adapterIdHeadMs_ = 0;
    std::array<std::uint8_t, 3> adapterIdHead_{};
    AnswerGate usbLineGate_;
    AnswerGate adapterGate_;
    PowerOffPeriods powerOff_;

    std::vector<SimCollector> collectors_;
    std::vector<std::optional<CollectorReading>> lastReadings_;
    std::vector<SimRelayController> relays_;

    Clock::TimerId pingTimer_ = 0;
    std::int64_t pingAnchorMs_ = 0;
    std::int64_t pingCount_ = 0;
    std::vector<Clock::TimerId> lineTimers_;
    std::uint64_t noiseCounter_ = 0;

    std::deque<ReceivedFrame> frames_;
    std::deque<SentReport> sent_;
    std::map<FrameKind, int> counts_;
    int lostWrites_ = 0;
    int pingsSent_ = 0;
};
