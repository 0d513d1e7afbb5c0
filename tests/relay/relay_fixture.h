#pragma once

// Relay control on the simulated site of the acquisition tests: the program's
// sender over the acquisition, a RelayControl whose main-screen side is recorded,
// and helpers for the relay frames the bus received.

#include "acquisition/acquisition_fixture.h"

#include "relay/relay_control.h"
#include "relay/relay_sender.h"

#include <utility>
#include <vector>

class RelayTest : public AcquisitionFixture {
protected:
    struct RelayFrame {
        QString id;
        int mask;
        friend bool operator==(const RelayFrame&, const RelayFrame&) = default;
        friend void PrintTo(const RelayFrame& f, std::ostream* os)
        {
            *os << f.id.toStdString() << '/' << f.mask;
        }
    };

    void SetUp() override
    {
        AcquisitionFixture::SetUp();
        startSite();
        sender = std::make_unique<AcquisitionRelaySender>(*acquisition);
        RelayControl::Screen screen;
        screen.stations = [this] { return shown; };
        screen.statusText = [this] { return model.statusText(); };
        screen.setStatusText = [this](const QString& text) { model.setStatusText(text); };
        screen.setLabel = [this](const QString& text) { labels.push_back(text); };
        screen.setOn = [this](bool on) { onStates.push_back(on); };
        control = std::make_unique<RelayControl>(clock, home.context(), *sender, std::move(screen));
    }
    void TearDown() override
    {
        control.reset();
        sender.reset();
        AcquisitionFixture::TearDown();
    }

    // Relay frames the bus received, in order. A mask of 0 to an address where no
    // relay controller is has the bytes of a collector read: every such frame not
    // addressed to a collector counts too.
    std::vector<RelayFrame> relayFrames() const
    {
        const std::vector<QString> collectors = sim->collectorIds();
        std::vector<RelayFrame> out;
        for (const auto& f : sim->receivedFrames()) {
            const QString id = idText(f.bytes[3], f.bytes[4]);
            const bool toCollector =
                std::find(collectors.begin(), collectors.end(), id) != collectors.end();
            if (f.kind == FrameKind::SetRelays ||
                (f.kind == FrameKind::ReadCollector && !toCollector))
                out.push_back({id, f.bytes[5]});
        }
        return out;
    }
    // The relays of a simulated controller as a control word.
    QString relayWord(const QString& id) const
    {
        const auto states = sim->relayStates(id);
        EXPECT_TRUE(states.has_value());
        QString word;
        for (bool closed : states.value_or(std::array<bool, 8>{}))
            word += closed ? u'1' : u'0';
        return word;
    }
    QString used() const { return readSetting(home.context(), keys::RelayControlUsed); }
    // TrafficLog lines that contain `part`.
    QStringList logLinesWith(const QString& part) const { return logLines().filter(part); }

    std::unique_ptr<AcquisitionRelaySender> sender;
    std::unique_ptr<RelayControl> control;
    std::vector<ShownStation> shown;
    std::vector<QString> labels;
    std::vector<bool> onStates;
};

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
