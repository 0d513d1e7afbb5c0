#pragma once

#include "common/clock.h"
#include "device/transport.h"

#include <vector>

// Sits between the link and a backend and keeps every report written and
// received, with the time it passed, for the probe's listing.
class TrafficRecorder final : public Transport {
public:
    struct Entry {
        bool written; // true: to the device, false: from the device
        std::int64_t atMs;
        HidPayload bytes;
    };

    TrafficRecorder(Clock& clock, Transport& inner) : clock_(clock), inner_(inner) {}

    void connect(Events events) override
    {
        auto report = events.report;
        events.report = [this, report](const HidPayload& p) {
            entries_.push_back({false, clock_.monotonicMs(), p});
            if (report)
                report(p);
        };
        inner_.connect(std::move(events));
    }
    void disconnect() override { inner_.disconnect(); }
    void write(const HidPayload& payload) override
    {
        entries_.push_back({true, clock_.monotonicMs(), payload});
        inner_.write(payload);
    }
    bool devicePresent() const override { return inner_.devicePresent(); }

    // The entries since the last call.
    std::vector<Entry> take()
    {
        std::vector<Entry> e;
        e.swap(entries_);
        return e;
    }

private:
    Clock& clock_;
    Transport& inner_;
    std::vector<Entry> entries_;
};
