/*
 * Converts between a PourConfig and the editable texts of a PourForm. formOf writes every number
 * as text, including the custom limits and the calibration pairs. pourOf reads the texts back
 * field by field and stops at the first bad one, returning a message built from thermal_texts, so
 * a form that fails yields no PourConfig at all. shownLimits picks what the limit boxes display:
 * the form's own texts for the custom rule set, the fixed set's limits for any other.
 */
#include "thermal/pour_form.h"

#include "thermal/thermal_texts.h"

#include <algorithm>
#include <cmath>

namespace {

QString numberText(double v)
{
    // Ten significant digits in 'g' form, so 12.5 shows as "12.5" with no padding zeros; a value
    // that needs more digits is rounded in the text.
    return QString::number(v, 'g', 10);
}

// A decimal number (a full-width comma or point is not accepted); nothing for
// anything else.
std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    // Trimmed first so surrounding spaces pass; the isfinite check rejects infinities and NaN even
    // when the conversion reports success.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

PourForm formOf(const PourConfig& pour)
{
    PourForm f;
    f.name = pour.name;
    f.placedAt = pour.placedAt;
    f.stations = stationListText(pour.stations);
    f.coreSensor = pour.coreSensor;
    f.surfaceSensor = pour.surfaceSensor;
    f.airStation = pour.air.station;
    f.airSensor = pour.air.sensor;
    // A missing placement temperature becomes an empty text, which pourOf reads back as none, that
    // is, the first core reading.
    f.placementTemperature =
        pour.placementTemperature ? numberText(*pour.placementTemperature) : QString();
    f.ruleSet = pour.ruleSet;
    // Each rule's limit sits at the index of its enum value; an unset limit becomes an empty text,
    // meaning not checked.
    for (ThermalRule r : kThermalRules) {
        const auto& l = pour.customLimits[r];
        f.limits[static_cast<int>(r)] = l ? numberText(*l) : QString();
    }
    f.datum = numberText(pour.datumC);
    f.activation = numberText(pour.activationKJPerMol);
    QStringList lines;
    // One "M,S" line per pair, e.g. (100, 2.5) gives "100,2.5", joined by newlines.
    for (const auto& [m, s] : pour.calibration)
        lines << numberText(m) + QLatin1Char(',') + numberText(s);
    f.calibration = lines.join(QLatin1Char('\n'));
    return f;
}

std::variant<PourConfig, QString> pourOf(const PourForm& form)
{
    using namespace thermal_texts;
    PourConfig p;
    p.name = form.name.trimmed();
    p.placedAt = form.placedAt;
    const auto stations = parseStationList(form.stations);
    // The message ends with the raw text, e.g. "1,,x", so the user sees what was rejected.
    if (!stations)
        return badStations() + form.stations;
    p.stations = *stations;
    // Sensor numbers are clamped rather than rejected: a core sensor 0 becomes 1 and an air
    // station 300 becomes 255.
    p.coreSensor = std::clamp(form.coreSensor, 1, 8);
    p.surfaceSensor = std::clamp(form.surfaceSensor, 0, 8);
    p.air = {std::clamp(form.airStation, 0, 255), std::clamp(form.airSensor, 0, 8)};
    if (!form.placementTemperature.trimmed().isEmpty()) {
        p.placementTemperature = parseNumber(form.placementTemperature);
        if (!p.placementTemperature)
            return badNumber() + placementTemperature() + QLatin1Char(' ') + form.placementTemperature;
    }
    p.ruleSet = form.ruleSet;
    // Only non-empty texts are parsed, so a blank limit stays unset. The custom limits are read
    // whatever the rule set is.
    for (ThermalRule r : kThermalRules) {
        const QString& text = form.limits[static_cast<int>(r)];
        if (text.trimmed().isEmpty())
            continue;
        p.customLimits[r] = parseNumber(text);
        if (!p.customLimits[r])
            return badNumber() + ruleCaption(r) + QLatin1Char(' ') + text;
    }
    // An empty datum fails, because parseNumber rejects an empty text.
    const auto datum = parseNumber(form.datum);
    if (!datum)
        return badNumber() + datumTemperature() + QLatin1Char(' ') + form.datum;
    p.datumC = *datum;
    const auto activation = parseNumber(form.activation);
    // Zero is accepted; only negative or unreadable energies fail.
    if (!activation || *activation < 0)
        return badNumber() + activationEnergy() + QLatin1Char(' ') + form.activation;
    p.activationKJPerMol = *activation;
    // SkipEmptyParts drops empty lines and the trimmed check drops lines of only spaces. A
    // full-width comma is turned into ',' so "100，2.5" is accepted. Each line must have exactly
    // two numbers, so "100,2.5,3" fails. M must be above zero, while the strength may be any
    // finite value.
    for (const QString& line : form.calibration.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList parts = QString(line).replace(QChar(0xFF0C), QLatin1Char(',')).split(QLatin1Char(','));
        const auto m = parts.size() == 2 ? parseNumber(parts[0]) : std::nullopt;
        const auto s = parts.size() == 2 ? parseNumber(parts[1]) : std::nullopt;
        if (!m || !s || *m <= 0)
            return badCalibration() + line.trimmed();
        p.calibration.emplace_back(*m, *s);
    }
    return p;
}

std::array<QString, kThermalRuleCount> shownLimits(const PourForm& form)
{
    // For the custom set the texts are returned unchanged; for a fixed set its limits are
    // formatted, and the rules it does not check show empty.
    if (form.ruleSet == RuleSetId::Custom)
        return form.limits;
    std::array<QString, kThermalRuleCount> shown;
    const ThermalLimits& l = ruleSet(form.ruleSet).limits;
    for (ThermalRule r : kThermalRules)
        shown[static_cast<int>(r)] = l[r] ? numberText(*l[r]) : QString();
    return shown;
}
