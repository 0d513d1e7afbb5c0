#pragma once

#include "device/simulator/sim_devices.h"
#include "device/simulator/sim_time.h"
#include "thermal/thermal_evaluator.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

// A collector of the simulator on a pour, read every half hour from its
// placement on, its values as the store keeps them (two decimals).
struct SimulatedPour {
    static constexpr qint64 kStepSeconds = 1800;

    std::int64_t placedMs = localMsOf(2026, 3, 2, 8, 0);
    CollectorConfig config;

    explicit SimulatedPour(double riseC = 60.0)
    {
        config.id = QStringLiteral("1001");
        config.pour.pourMs = placedMs;
        config.pour.placementC = 20.0;
        config.pour.ambientC = 15.0;
        config.pour.swingC = 5.0;
        config.pour.riseC = riseC;
    }

    struct Sample {
        qint64 seconds;
        std::array<std::string, 8> texts;
        SensorValues values;
    };

    // Readings 0..count-1, the i-th at placement + i half hours; `change` may
    // alter the collector before each reading (faults).
    template <typename Change>
    std::vector<Sample> read(int count, Change change)
    {
        SimCollector collector(config, placedMs, 7);
        std::vector<Sample> samples;
        for (int i = 0; i < count; ++i) {
            change(collector.config(), i);
            const std::int64_t ms = placedMs + i * kStepSeconds * 1000;
            Sample s;
            s.seconds = ms / 1000;
            std::array<std::string_view, 8> views;
            for (int k = 0; k < 8; ++k) {
                s.texts[k] = QString::number(collector.temperature(k, ms), 'f', 2).toStdString();
                views[k] = s.texts[k];
            }
            s.values = sensorValues(views);
            samples.push_back(std::move(s));
        }
        return samples;
    }
    std::vector<Sample> read(int count)
    {
        return read(count, [](CollectorConfig&, int) {});
    }

    // The pour of station `station`: core 1#, surface 8# of the same station.
    ResolvedPour pour(int station, RuleSetId rules) const
    {
        ResolvedPour p;
        p.config.name = QStringLiteral("底板一区");
        p.config.placedAt = dateTimeOfLocalMs(placedMs);
        p.config.stations = {station};
        p.config.ruleSet = rules;
        p.stations = {{station, {station, 1}, {station, 8}}};
        return p;
    }
};
