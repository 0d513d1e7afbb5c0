/*
 * Builds the table of thermal rule sets, with their limits and sources, once on the first call of
 * ruleSets. It also looks up a row by id or by stored key, and gives each rule's caption and unit.
 * The lookups return references into that static table.
 */
#include "thermal/thermal_rules.h"

#include "thermal/thermal_texts.h"

namespace {

// Fills the limits in ThermalRule order. std::nullopt leaves that rule unchecked for the set.
ThermalLimits limitsOf(std::optional<double> rise, std::optional<double> maximum,
                       std::optional<double> coreSurface, std::optional<double> cooling,
                       std::optional<double> surfaceAir)
{
    ThermalLimits l;
    l[ThermalRule::Rise] = rise;
    l[ThermalRule::Maximum] = maximum;
    l[ThermalRule::CoreSurface] = coreSurface;
    l[ThermalRule::Cooling] = cooling;
    l[ThermalRule::SurfaceAir] = surfaceAir;
    return l;
}

} // namespace

const std::vector<RuleSet>& ruleSets()
{
    using namespace thermal_texts;
    // Function-local static, initialised once on first use. Every reference handed out by ruleSet
    // points into it for the rest of the program.
    static const std::vector<RuleSet> sets = {
        {RuleSetId::Gb50496, QStringLiteral("GB50496"), ruleSetGb(),
         QStringLiteral("GB 50496-2018, 3.0.4"),
         // rise above placement 50, core-surface 25, cooling 2.0 per day, surface-air 20
         limitsOf(50.0, std::nullopt, 25.0, 2.0, 20.0)},
        {RuleSetId::Aci, QStringLiteral("ACI"), ruleSetAci(),
         QStringLiteral("ACI 301-20 35.3.2; ACI 207.1R"),
         // maximum 70 °C (158 °F), core-surface 19 °C (35 °F)
         limitsOf(std::nullopt, 70.0, 19.0, std::nullopt, std::nullopt)},
        {RuleSetId::Custom, QStringLiteral("CUSTOM"), ruleSetCustom(), QString(),
         limitsOf(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt)},
    };
    return sets;
}

const RuleSet& ruleSet(RuleSetId id)
{
    for (const RuleSet& s : ruleSets()) {
        if (s.id == id)
            return s;
    }
    // An id missing from the table falls back to the last row, Custom, whose limits are all empty.
    return ruleSets().back();
}

std::optional<RuleSetId> ruleSetByKey(const QString& key)
{
    for (const RuleSet& s : ruleSets()) {
        // The key is trimmed and compared without case, so " aci " finds Aci.
        if (s.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return s.id;
    }
    return std::nullopt;
}

QString ruleCaption(ThermalRule rule)
{
    using namespace thermal_texts;
    switch (rule) {
    case ThermalRule::Rise: return ruleRise();
    case ThermalRule::Maximum: return ruleMaximum();
    case ThermalRule::CoreSurface: return ruleCoreSurface();
    case ThermalRule::Cooling: return ruleCooling();
    case ThermalRule::SurfaceAir: return ruleSurfaceAir();
    }
    // Reached only for a value outside the enumerators, which gets an empty caption.
    return {};
}

QString ruleUnit(ThermalRule rule)
{
    return rule == ThermalRule::Cooling ? QString::fromUtf8("℃/d") : QString::fromUtf8("℃");
}
