#pragma once

#include "thermal/maturity.h"
#include "thermal/thermal_rules.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class AppContext;

// A sensor of a station: station number and sensor 1..8 (0 = none).
struct SensorRef {
    int station = 0;
    int sensor = 0;
    bool isSet() const { return station > 0 && sensor >= 1 && sensor <= 8; }
    bool operator==(const SensorRef&) const = default;
};

// One pour: the stations placed together, which of their sensors are core and
// surface, where the air temperature comes from, and the rules it is held to.
struct PourConfig {
    QString name;
    QDateTime placedAt;        // readings before it are not evaluated
    std::vector<int> stations; // station numbers
    int coreSensor = 1;        // 1..8, the same for every station of the pour
    int surfaceSensor = 0;     // 1..8 of the same station; 0 = the station's surface setting
    SensorRef air;             // none = no air temperature
    std::optional<double> placementTemperature; // none = the first core reading
    RuleSetId ruleSet = RuleSetId::Gb50496;
    ThermalLimits customLimits; // used by the custom rule set
    double datumC = 0.0;
    double activationKJPerMol = 40.0;
    std::vector<std::pair<double, double>> calibration; // (M °C·h, strength MPa)

    // The limits in force: the rule set's, or the custom ones.
    ThermalLimits limits() const;
    MaturityParameters maturity() const;
    bool operator==(const PourConfig&) const = default;
};

// A pour with the sensor of every station resolved.
struct PourStation {
    int station = 0;
    SensorRef core;
    SensorRef surface; // may be unset
};
struct ResolvedPour {
    PourConfig config;
    std::vector<PourStation> stations;
    SensorRef air;
};

// The pours as kept in the settings store "setting2K.mdb", table 温控分区 (one
// row per pour, its fields as a JSON text). A store without the table has no
// pours; the table is created on the first save.
class PourStore {
public:
    explicit PourStore(const AppContext& context);

    std::vector<PourConfig> load() const;
    // Replaces every pour, in one transaction.
    bool save(const std::vector<PourConfig>& pours);
    QString lastError() const { return lastError_; }

private:
    QString path_;
    mutable QString lastError_;
};

QString pourToJson(const PourConfig& pour);
std::optional<PourConfig> pourFromJson(const QString& text);

// Fills in what a new pour takes from the site's settings: the air sensor of
// the section GAS (A, B) and the placement time from the stations' pour-time
// field (the earliest that reads as a date and time).
PourConfig newPourDefaults(const AppContext& context, const std::vector<int>& stations);

// Resolves core, surface and air sensors: a pour's surface sensor 0 takes the
// station's surface setting (its section's keys C and D), an unset air sensor
// the site's (GAS A and B).
std::vector<ResolvedPour> resolvePours(const AppContext& context,
                                       const std::vector<PourConfig>& pours);

// Station numbers from a text like "1, 2,5"; nothing when a part is not a
// station number 1..255.
std::optional<std::vector<int>> parseStationList(const QString& text);
QString stationListText(const std::vector<int>& stations);
