#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What the simulated bus consists of: the UsbLine, the Adapter behind it and the
// devices on its RS-485 side. Built in code (defaultBus()), or read from a bus
// file (see bus_file.h for the format).
//
// Times are "local milliseconds": milliseconds since 1970-01-01 00:00 of the
// site's local calendar (no time zone, no daylight saving), the form in which
// the adapter clock and the collectors' records count.

// Misbehaviour of one answering device (UsbLine, Adapter, collector or relay
// controller). Several may be combined; all default to a well-behaved device.
struct FaultSpec {
    bool silent = false;     // never answers
    int answerOnAttempt = 0; // > 1: answers only every n-th request (n-1 silent, then one answer)
    // Bare "late": after the whole exchange of a reading (6 s window and 2 s more).
    static constexpr int DefaultLateMs = 9000;
    int lateMs = 0;         // > 0: the answer leaves after this delay instead of the latency
    int splitAt = 0;        // > 0: the first report carries only this many bytes of the answer
    int splitGapMs = 100;   //      and the rest follows in a second report this much later
    int corruptPos = -1;    // >= 0: this byte of the answer is replaced
    int corruptValue = -1;  //      by this value (-1: its bits inverted)
    QString foreignId;      // not empty: the answer carries this four-digit ID instead
    int extraReports = 0;   // further copies of the answer, each in its own report
    int noiseReports = 0;   // reports of line noise delivered just before the answer
    bool leadLost = false;  // the first byte of the answer is lost
    bool leadExtra = false; // one stray byte arrives in front of the answer

    bool any() const;
};

// How a collector's eight sensors warm up after the pour (hydration_model.h).
struct PourProfile {
    std::int64_t pourMs = 0;  // placement of the concrete (local ms)
    double placementC = 20.0; // temperature of the fresh concrete
    double ambientC = 15.0;   // mean air temperature
    double swingC = 5.0;      // half the day-to-night range of the air temperature
    double riseC = 30.0;      // hydration rise at the core
    // Depth of sensor 1# .. 8# as a fraction of the pour's half thickness:
    // 1 = core (hottest, peaks last), 0 = surface (near ambient, full daily swing).
    std::array<double, 8> depth{1.0, 0.86, 0.72, 0.58, 0.44, 0.3, 0.15, 0.0};
};

struct CollectorConfig {
    QString id;       // four digits, "1001"
    int layout = 250; // reply layout byte: 250, 55 or 0
    PourProfile pour;
    std::array<bool, 8> faulty{};                  // sensor broken: reports the fault mark
    std::array<bool, 8> switchedOff{};             // sensor channel switched off on the collector
    std::array<std::optional<double>, 8> fixedC{}; // fixed temperatures instead of the curve
    int rate = 24;                                 // uplink baud rate / 100 (24 or 48)
    std::optional<std::int64_t>
        recordingSinceMs; // no backup records before (default: 35 days before start)
    std::vector<std::int64_t> noRecordMs; // start times of half hours kept empty
    std::optional<int> latencyMs;         // overrides the bus latency
    FaultSpec fault;
};

struct RelayConfig {
    QString id;                   // four digits, "0222"
    std::array<bool, 8> relays{}; // relay 1# .. 8# closed at start
    std::optional<int> latencyMs;
    FaultSpec fault;
};

struct AdapterConfig {
    bool present = true;                         // false: nothing behind the UsbLine answers
    std::array<std::uint8_t, 4> id{10, 0, 0, 0}; // eight-digit adapter ID as four digit pairs
    std::array<std::uint8_t, 2> firmware{2, 6};
    std::int64_t clockOffsetS = 0; // adapter clock minus the true time at start
    int latencyMs = 100;           // answers of the adapter itself
    FaultSpec fault;
};

struct UsbLineConfig {
    bool present = true; // attached at start
    std::array<std::uint8_t, 4> version{3, 1, 0, 7};
    int latencyMs = 20;
    // Unplug intervals in ms of the clock's monotonic time after the simulator
    // was created: [from, to); to < 0 = never plugged back.
    std::vector<std::pair<std::int64_t, std::int64_t>> unplugged;
    FaultSpec fault;
};

struct BusConfig {
    std::uint64_t seed = 1;
    int latencyMs = 300;                // answers of collectors and relay controllers
    int pingPeriodMs = 0;               // keep-alive reports of the adapter; 0 = none
    std::size_t frameLogLimit = 100000; // oldest entries of the frame log are dropped beyond this
    UsbLineConfig usbLine;
    AdapterConfig adapter;
    std::vector<CollectorConfig> collectors;
    std::vector<RelayConfig> relays;
};

// The built-in bus: six collectors 1001..1006 (layouts 250, except 1005 with 55
// and 1006 with 0), poured between half a day and ten days before `startMs`, and
// the relay controllers 0222 and 0223. Pings are off.
BusConfig defaultBus(std::int64_t startMs);

// A four-digit ID text ("0222") from the two wire bytes, and back.
QString idText(int hi, int lo);
bool parseIdText(const QString& text, int* hi, int* lo);
