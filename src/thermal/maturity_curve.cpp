/*
 * Turns a station's stored readings into maturity or equivalent-age curves for the curve window.
 * maturitySeries first finds the origin: the pour placement, the station's own pour time, or the
 * chart's first midnight. It then reads the readings from the origin's date to the chart's last
 * day and sorts them. maturityRuns accumulates each sensor separately and splits its points into
 * runs at gaps. The points are finally placed in hours after the chart's first midnight.
 */
#include "thermal/maturity_curve.h"

#include "storage/curve_readings.h"
#include "thermal/pour.h"
#include "thermal/thermal_texts.h"

#include <QDate>

#include <algorithm>
#include <limits>

namespace {

QString minuteText(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// One reading as the store holds it, kept until all are in time order.
struct StoredReading {
    qint64 rowid = 0;
    TimedReading reading;
};

QString noteOf(const MaturityOrigin& origin, const QDateTime& from)
{
    using namespace thermal_texts;
    QString where;
    // Without a placement the note names the chart start. Otherwise it names the pour, or the
    // station's own time when no pour gave one.
    if (!origin.placedAt)
        where = maturityFromChart(minuteText(from));
    else if (!origin.pour.isEmpty())
        where = maturityFromPour(origin.pour, minuteText(*origin.placedAt));
    else
        where = maturityFromStation(minuteText(*origin.placedAt));
    return where +
           maturityParameters(origin.parameters.datumC, origin.parameters.activationKJPerMol);
}

} // namespace

MaturityRuns maturityRuns(const std::vector<TimedReading>& readings, const MaturityParameters& p,
                          MaturityQuantity quantity, qint64 shownFrom)
{
    MaturityRuns runs;
    for (size_t k = 0; k < 8; ++k) {
        // Each sensor has its own accumulator, so a missing value on one sensor does not break the
        // others.
        MaturityAccumulator accumulator(p);
        // The accumulator ignores a repeated time. lastShown also skips it here, so each time
        // gives at most one point.
        qint64 lastShown = std::numeric_limits<qint64>::min();
        for (const TimedReading& r : readings) {
            if (!r.values[k])
                continue;
            const size_t gapsBefore = accumulator.gaps().size();
            accumulator.add(r.seconds, *r.values[k]);
            // Readings before shownFrom still add to the accumulator, so the first shown point
            // already includes the earlier maturity.
            if (r.seconds < shownFrom || r.seconds <= lastShown)
                continue;
            const double value = quantity == MaturityQuantity::TemperatureTimeFactor
                                     ? accumulator.temperatureTimeFactor()
                                     : accumulator.equivalentAgeHours();
            // A gap recorded by this add starts a new run. With readings at 0 h, 1 h and 4 h and a
            // 2 h limit, the 4 h point opens a second run with the value unchanged.
            if (runs[k].empty() || accumulator.gaps().size() > gapsBefore)
                runs[k].emplace_back();
            runs[k].back().emplace_back(r.seconds, value);
            lastShown = r.seconds;
        }
    }
    return runs;
}

MaturityOrigin maturityOrigin(const AppContext& context, int station)
{
    MaturityOrigin origin;
    for (const PourConfig& pour : PourStore(context).load()) {
        if (std::find(pour.stations.begin(), pour.stations.end(), station) == pour.stations.end())
            continue;
        // The first pour listing the station supplies the parameters even when it has no valid
        // placement; later pours are not looked at.
        origin.parameters = pour.maturity();
        if (pour.placedAt.isValid()) {
            origin.placedAt = pour.placedAt;
            origin.pour = pour.name;
        }
        break;
    }
    if (!origin.placedAt) {
        // Otherwise the earliest parseable pour time among the station table's records for this
        // station is used.
        const QDateTime own = newPourDefaults(context, {station}).placedAt;
        if (own.isValid())
            origin.placedAt = own;
    }
    return origin;
}

CurveSeries maturitySeries(const AppContext& context, const CurveGeometry& geometry,
                           MaturityQuantity quantity)
{
    using namespace thermal_texts;
    CurveSeries series;
    const bool age = quantity == MaturityQuantity::EquivalentAge;
    series.title = age ? ageChartTitle() : maturityCurveTitle();
    series.axisCaption = age ? ageAxisCaption() : maturityAxisCaption();
    if (geometry.dayCount < 1)
        return series;

    const MaturityOrigin origin = maturityOrigin(context, geometry.station);
    const QDateTime chartStart(geometry.startDate, QTime(0, 0));
    const QDateTime from = origin.placedAt.value_or(chartStart);
    series.note = noteOf(origin, from);
    const std::optional<qint64> chartSeconds = dateTimeSeconds(chartStart);
    const std::optional<qint64> fromSeconds = dateTimeSeconds(from);
    // An origin after the chart's last day leaves the series without runs, keeping only its titles
    // and note.
    if (!chartSeconds || !fromSeconds || from.date() > geometry.endDate)
        return series;

    std::vector<StoredReading> stored;
    QString error;
    const bool read = visitCurveReadings(
        context, geometry.station, from.date(), geometry.endDate,
        [&](const CurveReading& r) {
            const std::optional<qint64> at = myIdSeconds(r.myId);
            // The readings are visited by whole dates, so those earlier than the origin's time on
            // its first day are filtered out here.
            if (at && *at >= *fromSeconds)
                stored.push_back({r.rowid, {*at, sensorValues(r.t)}});
        },
        &error);
    if (!read) {
        // A failed read replaces the note with the error, so no partial curve is drawn.
        series.note = maturityUnreadable() + error;
        return series;
    }
    // Time order, then the order they were stored in.
    std::sort(stored.begin(), stored.end(), [](const StoredReading& a, const StoredReading& b) {
        return a.reading.seconds < b.reading.seconds ||
               (a.reading.seconds == b.reading.seconds && a.rowid < b.rowid);
    });
    std::vector<TimedReading> readings;
    readings.reserve(stored.size());
    for (const StoredReading& s : stored)
        readings.push_back(s.reading);

    const MaturityRuns runs =
        maturityRuns(readings, origin.parameters, quantity, std::max(*chartSeconds, *fromSeconds));
    for (size_t k = 0; k < 8; ++k) {
        for (const auto& run : runs[k]) {
            std::vector<QPointF> points;
            points.reserve(run.size());
            for (const auto& [at, value] : run)
                points.emplace_back(static_cast<double>(at - *chartSeconds) / 3600.0, value);
            series.runs[k].push_back(std::move(points));
        }
    }
    return series;
}

std::vector<CurveQuantity> maturityCurveQuantities()
{
    auto quantity = [](MaturityQuantity q) {
        return [q](const AppContext& context, const CurveGeometry& geometry) {
            return maturitySeries(context, geometry, q);
        };
    };
    return {{thermal_texts::maturityQuantity(), quantity(MaturityQuantity::TemperatureTimeFactor)},
            {thermal_texts::ageQuantity(), quantity(MaturityQuantity::EquivalentAge)}};
}
