#pragma once

#include "device/transport.h"

#include <QString>

#include <cstdint>
#include <vector>

// A Transport for the link's tests: it records what is written and delivers
// the reports and plug events a test schedules, through the clock, so they run
// only where events run. Like the backends it announces an attached device with
// a plug event when connected, and drops queued events on disconnect.
class ScriptedTransport final : public Transport {
public:
    struct Write {
        std::int64_t atMs;
        HidPayload payload;
    };

    explicit ScriptedTransport(Clock& clock, bool present = true) : clock_(clock), present_(present)
    {
    }

    void connect(Events events) override
    {
        events_ = std::move(events);
        connected_ = true;
        ++connects;
        if (present_)
            post(0, [this] { events_.plugged(); });
    }
    void disconnect() override
    {
        connected_ = false;
        ++generation_;
    }
    void write(const HidPayload& payload) override
    {
        if (connected_ && present_)
            writes.push_back({clock_.monotonicMs(), payload});
    }
    bool devicePresent() const override { return present_; }

    // A report that arrives `delayMs` from now.
    void deliver(std::int64_t delayMs, const HidPayload& payload)
    {
        post(delayMs, [this, payload] { events_.report(payload); });
    }
    // A report built from a comma text, the rest of the 64 bytes 0.
    void deliver(std::int64_t delayMs, const QString& bytes) { deliver(delayMs, payloadOf(bytes)); }
    void plug(std::int64_t delayMs = 0)
    {
        present_ = true;
        post(delayMs, [this] { events_.plugged(); });
    }
    void unplug(std::int64_t delayMs = 0)
    {
        present_ = false;
        post(delayMs, [this] { events_.unplugged(); });
    }
    // The line goes away without an event reaching anybody (the link is down).
    void removeSilently() { present_ = false; }

    static HidPayload payloadOf(const QString& bytes)
    {
        HidPayload p{};
        std::size_t i = 0;
        for (const QString& f : bytes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (i < p.size())
                p[i++] = static_cast<std::uint8_t>(f.toInt());
        }
        return p;
    }

    std::vector<Write> writes;
    int connects = 0;

private:
    template <typename F> void post(std::int64_t delayMs, F f)
    {
        const std::uint64_t generation = generation_;
        clock_.singleShot(delayMs, [this, generation, f] {
            if (connected_ && generation == generation_)
                f();
        });
    }

    Clock& clock_;
    Events events_;
    bool present_;
    bool connected_ = false;
    std::uint64_t generation_ = 0;
};
