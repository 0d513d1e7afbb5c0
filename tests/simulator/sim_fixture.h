#pragma once

#include "common/virtual_clock.h"
#include "device/simulator/simulator_backend.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

// A simulated bus on a virtual clock, driven through the Transport interface
// with raw payloads, recording every event the program would see.
class SimBus {
public:
    struct Received {
        HidPayload bytes;
        std::int64_t atMs; // monotonic ms since the bus was built
    };

    explicit SimBus(BusConfig config,
                    QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)))
        : clock(start), sim(std::make_unique<SimulatorBackend>(clock, std::move(config)))
    {
        connect();
    }
    SimBus(const SimBus&) = delete;
    SimBus& operator=(const SimBus&) = delete;

    void connect()
    {
        Transport::Events e;
        e.plugged = [this] { events.push_back("plugged@" + std::to_string(clock.monotonicMs())); };
        e.unplugged = [this] {
            events.push_back("unplugged@" + std::to_string(clock.monotonicMs()));
        };
        e.changed = [this] { events.push_back("changed"); };
        e.report = [this](const HidPayload& p) { reports.push_back({p, clock.monotonicMs()}); };
        sim->connect(e);
    }

    // Writes a payload: the given bytes, then zeros.
    void send(std::initializer_list<int> bytes) { sim->write(payload(bytes)); }

    static HidPayload payload(std::initializer_list<int> bytes)
    {
        HidPayload p{};
        std::size_t i = 0;
        for (int b : bytes)
            p[i++] = std::uint8_t(b);
        return p;
    }

    // Every received value as the PC's decimal text would list them, reports
    // concatenated in arrival order.
    std::vector<int> values() const
    {
        std::vector<int> v;
        for (const Received& r : reports)
            v.insert(v.end(), r.bytes.begin(), r.bytes.end());
        return v;
    }

    static std::vector<int> head(const HidPayload& p, std::size_t n)
    {
        return std::vector<int>(p.begin(), p.begin() + std::ptrdiff_t(n));
    }

    VirtualClock clock;
    std::unique_ptr<SimulatorBackend> sim;
    std::vector<Received> reports;
    std::vector<std::string> events;
};

// One collector "1234" with fixed temperatures on the given layout.
inline CollectorConfig fixedCollector(const char* id, int layout,
                                      std::array<std::optional<double>, 8> fixed)
{
    CollectorConfig c;
    c.id = QString::fromLatin1(id);
    c.layout = layout;
    c.fixedC = fixed;
    return c;
}

inline RelayConfig relayController(const char* id, std::array<bool, 8> relays = {})
{
    RelayConfig r;
    r.id = QString::fromLatin1(id);
    r.relays = relays;
    return r;
}

// A bus without pings, latency 300 ms, with the given devices.
inline BusConfig busWith(std::vector<CollectorConfig> collectors,
                         std::vector<RelayConfig> relays = {})
{
    BusConfig b;
    b.collectors = std::move(collectors);
    b.relays = std::move(relays);
    return b;
}
