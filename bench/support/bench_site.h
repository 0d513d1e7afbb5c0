#pragma once

// The site the patrol benchmarks run on: a number of collectors on the simulated
// bus (the default bus's kinds in turn, IDs 1001, 1002, ...) and the station
// rows that name them.
#include "acquisition/station_source.h"
#include "device/simulator/bus_config.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class StationTexts final : public StationSource {
public:
    int slotCount() const override { return static_cast<int>(records.size()); }
    std::optional<QString> recordText(int slot) const override
    {
        return records.at(static_cast<std::size_t>(slot - 1));
    }
    std::vector<QString> records;
};

// A bus of `count` collectors starting at `startMs`; their station rows are
// added to `stations`.
inline BusConfig benchSiteBus(std::int64_t startMs, int count, StationTexts& stations)
{
    BusConfig bus = defaultBus(startMs);
    const std::vector<CollectorConfig> kinds = bus.collectors;
    bus.collectors.clear();
    for (int n = 1; n <= count; ++n) {
        CollectorConfig c = kinds[static_cast<std::size_t>(n) % kinds.size()];
        c.id = QString::number(1000 + n);
        bus.collectors.push_back(c);
        stations.records.push_back(QStringLiteral("%1;%2;100;100;;11111111;1").arg(n).arg(c.id));
    }
    return bus;
}
