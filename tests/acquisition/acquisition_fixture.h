#pragma once

// A simulated site for the acquisition tests: a fresh ProgramFolder with both
// store files, a VirtualClock, the SimulatorBackend behind a UsbLink, the main
// screen model, a fake main window and the Acquisition itself.

#include "acquisition/acquisition.h"
#include "acquisition/link_screen_observer.h"
#include "common/virtual_clock.h"
#include "config/ini_file.h"
#include "config/setting_keys.h"
#include "device/simulator/sim_time.h"
#include "device/simulator/simulator_backend.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The main window as the acquisition sees it; records every call.
class FakeHost final : public AcquisitionHost {
public:
    struct Message {
        QString text;
        QString title;
    };
    explicit FakeHost(const Clock& clock) : clock_(clock) {}

    bool CheckRight(int right) override
    {
        rightsAsked.push_back(right);
        if (const std::function<void()> hook =
                whileRightsAsked) // a copy: the hook may clear itself
            hook();
        return grantRights;
    }
    void showMessage(const QString& text, const QString& title) override
    {
        messages.push_back({text, title});
        if (const std::function<void()> hook =
                whileMessageShown) // a copy: the hook may clear itself
            hook();
    }
    void PlayWav(const QString& filePath) override { sounds.push_back(filePath); }
    void AutoRunRelays() override { relayRuns.push_back(clock_.now()); }
    void ResetSoft() override { softResets.push_back(clock_.now()); }
    void PublishReading(const QString& record) override { published.push_back(record); }
    QString ChkConnect() override
    {
        ++connectionChecks;
        return connectionLine;
    }

    bool grantRights = true;
    // Run while the rights dialog or a message box waits for the operator, as
    // the dialog's own event loop would: e.g. let virtual time pass.
    std::function<void()> whileRightsAsked;
    std::function<void()> whileMessageShown;
    QString connectionLine = QString::fromUtf8("site-pc，192.168.1.20，已经联网。");
    std::vector<int> rightsAsked;
    std::vector<Message> messages;
    std::vector<QString> sounds;
    std::vector<QDateTime> relayRuns;
    std::vector<QDateTime> softResets;
    std::vector<QString> published;
    int connectionChecks = 0;

private:
    const Clock& clock_;
};

// Station records by slot, as the main screen would hold them.
class StationList final : public StationSource {
public:
    int slotCount() const override { return static_cast<int>(records.size()); }
    std::optional<QString> recordText(int slot) const override
    {
        if (slot < 1 || slot > slotCount())
            return std::nullopt;
        return records[static_cast<std::size_t>(slot - 1)];
    }
    std::vector<std::optional<QString>> records;
};

// Offsets of sensor substitution handed out in a fixed order (0.1 when empty).
class FixedOffsets final : public SubstitutionOffsets {
public:
    double draw() override
    {
        if (queue.empty())
            return 0.1;
        const double v = queue.front();
        queue.pop_front();
        return v;
    }
    std::deque<double> queue;
};

class AcquisitionFixture : public ::testing::Test {
protected:
    static QDateTime defaultStart() { return QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)); }

    explicit AcquisitionFixture(QDateTime start = defaultStart())
        : clock(start), host(clock), screen(model)
    {
    }

    void SetUp() override { ensureStoreFiles(home.context()); }
    void TearDown() override
    {
        acquisition.reset();
        if (link)
            link->removeObserver(&screen);
        link.reset();
        sim.reset();
    }

    // The default bus: collectors 1001..1006 (1005 layout 55, 1006 layout 0),
    // relay controllers 0222, 0223.
    BusConfig defaultBusConfig() const { return defaultBus(localMsOf(clock.now())); }

    // Starts the simulated bus, the link and the acquisition.
    void startSite(BusConfig bus)
    {
        sim = std::make_unique<SimulatorBackend>(clock, std::move(bus));
        link = std::make_unique<UsbLink>(clock, *sim, home.context());
        link->addObserver(&screen);
        link->StartLink();
        clock.processEvents();
        auto fixed = std::make_unique<FixedOffsets>();
        offsets = fixed.get();
        acquisition = std::make_unique<Acquisition>(clock, *link, home.context(), model, host,
                                                    stations, std::move(fixed));
        model.resetStations(stations.slotCount());
        sim->clearLogs();
    }
    void startSite() { startSite(defaultBusConfig()); }

    // "n;id;100;100;;flags;enabled"
    static QString record(int number, const QString& id, const QString& flags = "11111111",
                          const QString& enabled = "1")
    {
        return QStringLiteral("%1;%2;1200;800;2026-03-01 10:00;%3;%4")
            .arg(number)
            .arg(id, flags, enabled);
    }
    void setStations(const std::vector<QString>& records)
    {
        stations.records.assign(records.begin(), records.end());
        model.resetStations(stations.slotCount());
    }

    void setApp(const SettingKey& key, const QString& value)
    {
        writeSetting(home.context(), key, value);
    }

    std::vector<MeasurementRow> storedRows() const
    {
        return MeasurementStore(home.context()).allRows();
    }
    // The lines of the TrafficLog (without their CR LF).
    QStringList logLines() const
    {
        const QString text = QString::fromUtf8(home.readFile("log/HID_.log"));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    int frames(FrameKind kind) const { return sim->frameCount(kind); }
    // The kinds of frames the bus received, in order, leaving out the ones in `skip`.
    std::vector<FrameKind> frameSequence(std::initializer_list<FrameKind> skip = {}) const
    {
        std::vector<FrameKind> kinds;
        for (const auto& f : sim->receivedFrames()) {
            if (std::find(skip.begin(), skip.end(), f.kind) == skip.end())
                kinds.push_back(f.kind);
        }
        return kinds;
    }
    // ReadCollector frames addressed to one collector.
    int readsOf(const QString& id) const
    {
        int hi = 0, lo = 0;
        parseIdText(id, &hi, &lo);
        int n = 0;
        for (const auto& f : sim->receivedFrames()) {
            if (f.kind == FrameKind::ReadCollector && f.bytes[3] == hi && f.bytes[4] == lo)
                ++n;
        }
        return n;
    }
    // Milliseconds of virtual time `action` took.
    template <typename F> std::int64_t timed(F&& action)
    {
        const std::int64_t before = clock.monotonicMs();
        action();
        return clock.monotonicMs() - before;
    }
    // What the simulated collector last reported, as value texts.
    std::array<QString, 8> collectorTexts(const QString& id) const
    {
        const auto reading = sim->lastReading(id);
        EXPECT_TRUE(reading.has_value()) << "no reading of " << id.toStdString();
        return reading ? reading->texts : std::array<QString, 8>{};
    }

    TempHome home;
    VirtualClock clock;
    MainScreenModel model;
    FakeHost host;
    LinkScreenObserver screen;
    StationList stations;
    std::unique_ptr<SimulatorBackend> sim;
    std::unique_ptr<UsbLink> link;
    FixedOffsets* offsets = nullptr;
    std::unique_ptr<Acquisition> acquisition;
};

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// A device fault set up by `set`: fault([](FaultSpec& f) { f.silent = true; }).
template <typename F> FaultSpec fault(F&& set)
{
    FaultSpec spec;
    set(spec);
    return spec;
}
