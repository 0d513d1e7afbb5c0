#pragma once

#include "device/simulator/bus_config.h"
#include "device/simulator/hydration_model.h"
#include "device/simulator/reading_encoding.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// Whether a device answers this request, by its fault settings: a silent device
// never does, one that answers only every n-th request counts the requests.
class AnswerGate {
public:
    bool admits(const FaultSpec& fault);

private:
    int attempts_ = 0;
};

// Periods (local ms, [from, to)) in which the collectors had no supply.
using PowerOffPeriods = std::vector<std::pair<std::int64_t, std::int64_t>>;

// One collector on the bus: eight sensors on a hydration curve, a reply layout,
// a half-hour memory and an ID that the factory broadcast can change.
class SimCollector {
public:
    static constexpr int RecordBytes = 22;
    static constexpr int RecordsPerDay = 48;
    static constexpr int MemoryBytes = RecordBytes * RecordsPerDay * 31; // 32736
    static constexpr std::uint8_t RecordMark = 220;
    static constexpr std::uint8_t EmptyByte = 255;

    SimCollector(const CollectorConfig& config, std::int64_t startMs, std::uint64_t seed);

    int hi() const { return hi_; }
    int lo() const { return lo_; }
    QString id() const { return idText(hi_, lo_); }
    void setId(int hi, int lo);
    int rate() const { return rate_; }
    void setRate(int rate) { rate_ = rate; }

    FaultSpec& fault() { return config_.fault; }
    AnswerGate& gate() { return gate_; }
    const CollectorConfig& config() const { return config_; }
    CollectorConfig& config() { return config_; }

    // Temperature of sensor 0..7 at a true moment (local ms), fixed values applied.
    double temperature(int sensor, std::int64_t trueMs) const;
    double modelTemperature(int sensor, std::int64_t trueMs) const;

    // The R1 reply b0..b21 for a reading taken now, with the temperatures.
    std::array<std::uint8_t, 22> reading(std::int64_t trueMs, std::array<double, 8>* celsius) const;

    // `length` bytes of memory from `address`, as they are at the adapter time
    // `adapterMs` (adapter clock = true time + `offsetMs`); bytes beyond the
    // memory read as 255.
    std::vector<std::uint8_t> memory(int address, int length, std::int64_t adapterMs,
                                     std::int64_t offsetMs, const PowerOffPeriods& powerOff) const;
    // The 22 bytes of record `index` (day - 1) * 48 + slot; empty: all 255.
    std::array<std::uint8_t, 22> record(int index, std::int64_t adapterMs, std::int64_t offsetMs,
                                        const PowerOffPeriods& powerOff,
                                        std::int64_t* recordMs = nullptr) const;

private:
    SensorState sensorState(int sensor) const;
    bool keptRecord(std::int64_t recordAdapterMs, std::int64_t offsetMs,
                    const PowerOffPeriods& powerOff) const;

    CollectorConfig config_;
    HydrationModel model_;
    int hi_ = 0;
    int lo_ = 0;
    int rate_ = 24;
    std::int64_t recordingSinceMs_ = 0;
    std::set<std::int64_t> noRecord_;
    AnswerGate gate_;
};

// A relay controller: eight relays set by the mask of SetRelays.
class SimRelayController {
public:
    explicit SimRelayController(const RelayConfig& config);

    int hi() const { return hi_; }
    int lo() const { return lo_; }
    QString id() const { return idText(hi_, lo_); }
    const std::array<bool, 8>& relays() const { return relays_; }
    FaultSpec& fault() { return config_.fault; }
    AnswerGate& gate() { return gate_; }
    const RelayConfig& config() const { return config_; }

    // Sets the relays from the mask (relay n# = bit n-1) and returns the echo.
    std::array<std::uint8_t, 22> apply(int mask);

private:
    RelayConfig config_;
    int hi_ = 0;
    int lo_ = 0;
    std::array<bool, 8> relays_{};
    AnswerGate gate_;
};
