/*
 * Builds the horizontal limit lines for a station's temperature curve from every stored pour that
 * lists the station, loading the pours afresh on each call. A maximum limit gives a line at its
 * own value. A rise limit gives a line at the placement temperature plus the rise. The placement
 * temperature is the pour's own figure, or else the earliest usable core reading from the
 * placement date through three days later.
 */
#include "thermal/curve_limits.h"

#include "storage/curve_readings.h"
#include "thermal/pour.h"
#include "thermal/thermal_evaluator.h"
#include "thermal/thermal_texts.h"

#include <algorithm>

namespace {

QString lineCaption(const QString& pour, const QString& what, double celsius)
{
    // The temperature always has one decimal, so a limit of 70 is captioned as "70.0℃".
    return QStringLiteral("%1 %2 %3℃").arg(pour, what, QString::number(celsius, 'f', 1));
}

// The first usable core reading of the station at or after the placement.
std::optional<double> firstCoreReading(const AppContext& context, int station,
                                       const PourConfig& pour)
{
    if (!pour.placedAt.isValid())
        return std::nullopt;
    // The placement is turned into fourteen digits so it can be compared with each reading's myId
    // as text.
    const std::string placed = pour.placedAt.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
    std::optional<std::pair<std::string, double>> first;
    visitCurveReadings(context, station, pour.placedAt.date(), pour.placedAt.date().addDays(3),
                       [&](const CurveReading& r) {
                           // coreSensor counts from 1 while the array counts from 0.
                           const std::string_view core = r.t[pour.coreSensor - 1];
                           if (r.myId < placed || !isUsableTemperature(core))
                               return;
                           // Readings may arrive in any order, so the smallest myId is kept, not
                           // the first one visited.
                           if (!first || r.myId < first->first)
                               first = std::make_pair(std::string(r.myId), *wholeNumber(core));
                       });
    return first ? std::optional(first->second) : std::nullopt;
}

} // namespace

std::vector<CurveLimitLine> thermalLimitLines(const AppContext& context, int station)
{
    using namespace thermal_texts;
    std::vector<CurveLimitLine> lines;
    for (const PourConfig& pour : PourStore(context).load()) {
        if (std::find(pour.stations.begin(), pour.stations.end(), station) == pour.stations.end())
            continue;
        const ThermalLimits limits = pour.limits();
        if (limits[ThermalRule::Maximum])
            lines.push_back({*limits[ThermalRule::Maximum],
                             lineCaption(pour.name, maximumLine(), *limits[ThermalRule::Maximum])});
        if (limits[ThermalRule::Rise]) {
            // A placement temperature entered on the pour wins over the measured one; without
            // either, no rise line is drawn.
            const std::optional<double> placement = pour.placementTemperature
                                                        ? pour.placementTemperature
                                                        : firstCoreReading(context, station, pour);
            if (placement) {
                const double at = *placement + *limits[ThermalRule::Rise];
                lines.push_back({at, lineCaption(pour.name, riseLine(), at)});
            }
        }
    }
    return lines;
}
