#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The checks of a pour's thermal control. Every limit is optional: a rule set
// checks only the limits it names.
enum class ThermalRule {
    Rise,        // core temperature above the placement temperature, °C
    Maximum,     // highest concrete temperature, °C
    CoreSurface, // core minus surface temperature, °C
    Cooling,     // fall of the core temperature over the last 24 h, °C/day
    SurfaceAir,  // surface minus air temperature, °C
};
inline constexpr int kThermalRuleCount = 5;
inline constexpr std::array<ThermalRule, kThermalRuleCount> kThermalRules = {
    ThermalRule::Rise, ThermalRule::Maximum, ThermalRule::CoreSurface, ThermalRule::Cooling,
    ThermalRule::SurfaceAir};

struct ThermalLimits {
    std::array<std::optional<double>, kThermalRuleCount> limit;
    std::optional<double>& operator[](ThermalRule r) { return limit[static_cast<int>(r)]; }
    const std::optional<double>& operator[](ThermalRule r) const
    {
        return limit[static_cast<int>(r)];
    }
    bool operator==(const ThermalLimits&) const = default;
};

enum class RuleSetId { Gb50496, Aci, Custom };

// One row of the table of rule sets: its limits and where they come from.
struct RuleSet {
    RuleSetId id;
    QString key;     // stored name: "GB50496", "ACI", "CUSTOM"
    QString caption; // shown in the settings window
    QString source;  // the code and clauses the limits come from
    ThermalLimits limits;
};

// The table of every rule set, in the order the settings window offers them.
const std::vector<RuleSet>& ruleSets();
const RuleSet& ruleSet(RuleSetId id);
// The rule set stored under `key` (case-insensitive); nothing for an unknown key.
std::optional<RuleSetId> ruleSetByKey(const QString& key);

QString ruleCaption(ThermalRule rule);
// The unit of a rule's value ("℃" or "℃/d").
QString ruleUnit(ThermalRule rule);
