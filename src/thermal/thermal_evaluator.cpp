/*
 * Turns stored readings into rule breaches and suspect-sensor flags. MyId timestamps become
 * zone-less second counts, and the eight sensor texts become optional temperatures.
 * ThermalEvaluator keeps per-station sensor state in stations_, shared by every pour, and per
 * pour-and-station state in members_, reached through membersOf_. Each add call first updates the
 * station's sensor watch and then evaluates every member on that station, returning that reading's
 * start and end events. Readings must arrive in time order, since changes are measured against the
 * previous reading.
 */
#include "thermal/thermal_evaluator.h"

#include "storage/curve_readings.h"
#include "storage/measurement_row.h"
#include "thermal/thermal_texts.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Years are counted from March so the leap day falls at the end; e.g. 1970-01-01 gives y=1969,
    // era 4, yoe 369, doy 306, doe 135080, and 4*146097+135080-719468 = 0.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

// Reads `count` decimal digits starting at `from`, or -1 if any is not a digit; the caller must
// keep the range inside s.
int digits(std::string_view s, size_t from, size_t count)
{
    int v = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

QString number(double v)
{
    return QString::number(v, 'f', 1);
}

} // namespace

std::optional<qint64> dateTimeSeconds(const QDateTime& at)
{
    if (!at.isValid())
        return std::nullopt;
    return myIdSeconds(myIdOf(at).toStdString());
}

std::optional<qint64> myIdSeconds(std::string_view id)
{
    if (id.size() < 14)
        return std::nullopt;
    const int y = digits(id, 0, 4), mo = digits(id, 4, 2), d = digits(id, 6, 2);
    const int h = digits(id, 8, 2), mi = digits(id, 10, 2), s = digits(id, 12, 2);
    // A non-digit makes its field -1, which each of these range checks rejects; characters past
    // the first 14 are ignored.
    if (y < 0 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return std::nullopt;
    // Catches a day past the end of its month, such as day 31 in a 30-day month, which the d < 1
    // check lets through.
    if (!QDate::isValid(y, mo, d))
        return std::nullopt;
    // Counted as if the clock time were UTC, with no zone offset: 19700102000000 gives 86400.
    return daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
           h * 3600 + mi * 60 + s;
}

QString secondsText(qint64 seconds)
{
    // Reads the count back as UTC, the inverse of myIdSeconds, so the text shows the same clock
    // time the MyId held.
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

SensorValues sensorValues(const std::array<std::string_view, 8>& texts)
{
    SensorValues v;
    for (size_t k = 0; k < 8; ++k) {
        if (isUsableTemperature(texts[k]))
            v[k] = wholeNumber(texts[k]);
    }
    return v;
}

ThermalEvaluator::ThermalEvaluator(std::vector<ResolvedPour> pours) : pours_(std::move(pours))
{
    for (int p = 0; p < static_cast<int>(pours_.size()); ++p) {
        for (const PourStation& ps : pours_[p].stations) {
            // Stations outside 1..255 are dropped, since membersOf_ and stations_ hold 256 entries
            // indexed by station number.
            if (ps.station < 1 || ps.station > 255)
                continue;
            Member m;
            m.pour = p;
            m.where = ps;
            // A placement temperature the configuration leaves empty is filled later from the
            // first core reading at or after placement.
            m.placement = pours_[p].config.placementTemperature;
            m.placedAt = dateTimeSeconds(pours_[p].config.placedAt);
            m.figures.station = ps.station;
            m.figures.coreMaturity = MaturityAccumulator(pours_[p].config.maturity());
            members_.push_back(std::move(m));
            // Indexes rather than pointers are kept because members_ reallocates as it grows; a
            // station in two pours gets two members.
            membersOf_[ps.station].push_back(static_cast<int>(members_.size()) - 1);
        }
    }
}

std::vector<ThermalEvent> ThermalEvaluator::add(int station, qint64 seconds,
                                                const SensorValues& values)
{
    std::vector<ThermalEvent> events;
    if (station < 1 || station > 255)
        return events;
    // The sensor watch must run first: latest() reads the state it updates, so a surface or air
    // sensor on this same station is seen with this reading's value.
    watchSensors(station, seconds, values, events);
    for (int i : membersOf_[station])
        evaluate(members_[i], seconds, values, events);
    return events;
}

void ThermalEvaluator::watchSensors(int station, qint64 at, const SensorValues& values,
                                    std::vector<ThermalEvent>& events)
{
    StationState& st = stations_[station];
    st.lastAt = at;
    // The episode of sensor k+1 of this kind that has not ended, if any.
    auto openEpisode = [&st](ThermalEvent::Suspect suspect, int k) -> SuspectEpisode* {
        for (auto it = st.suspects.rbegin(); it != st.suspects.rend(); ++it) {
            if (it->sensor == k + 1 && it->kind == suspect && !it->ended)
                return &*it;
        }
        return nullptr;
    };
    auto event = [&](ThermalEvent::Kind kind, ThermalEvent::Suspect suspect, int k, double value,
                     qint64 since) {
        ThermalEvent e;
        e.kind = kind;
        e.at = at;
        e.station = station;
        e.sensor = k + 1;
        e.suspect = suspect;
        e.value = value;
        events.push_back(e);
        if (kind == ThermalEvent::Kind::SuspectStarted) {
            // A new episode starts with ended 0; `since` is the reading time for a jump and the
            // last change of value for a stuck sensor.
            st.suspects.push_back({k + 1, suspect, since, at, 0});
            return;
        }
        if (SuspectEpisode* open = openEpisode(suspect, k))
            open->ended = at;
    };
    // The latest flagged reading of an episode that goes on.
    auto stillFlagged = [&](ThermalEvent::Suspect suspect, int k) {
        if (SuspectEpisode* open = openEpisode(suspect, k))
            open->last = at;
    };
    for (int k = 0; k < 8; ++k) {
        SensorState& s = st.sensors[k];
        // A missing value leaves the sensor's state untouched, so a jump is judged against the
        // last usable value even across gaps.
        if (!values[k])
            continue;
        const double v = *values[k];
        // The first reading and any change above 1e-6 restart the unchanged period.
        if (!s.last || std::abs(v - *s.last) > 1e-6)
            s.changedAt = at;
        // E.g. readings 20 then 35 differ by 15 > 10 and start a jump; a next reading of 35.5
        // changes by 0.5 and ends it.
        const bool jump = s.last && std::abs(v - *s.last) > kJumpAbove;
        if (jump != s.jump)
            event(jump ? ThermalEvent::Kind::SuspectStarted : ThermalEvent::Kind::SuspectEnded,
                  ThermalEvent::Suspect::Jump, k, v, at);
        else if (jump)
            stillFlagged(ThermalEvent::Suspect::Jump, k);
        s.jump = jump;
        s.last = v;
        s.lastAt = at;
    }
    // A second pass, so every sensor's changedAt already reflects this reading when neighbours are
    // compared.
    for (int k = 0; k < 8; ++k) {
        SensorState& s = st.sensors[k];
        if (!values[k])
            continue;
        bool neighbourMoved = false;
        for (int j = 0; j < 8 && !neighbourMoved; ++j) {
            // A neighbour counts only if it has a value now, changed after this sensor last did,
            // and did so within the last 6 h.
            neighbourMoved = j != k && values[j] && st.sensors[j].changedAt > s.changedAt &&
                             st.sensors[j].changedAt > at - kStuckAfter;
        }
        // E.g. sensor 3 last changed at 0 and sensor 1 at 21000; at 21600 sensor 3 has been still
        // for 6 h and is flagged, its episode dated from 0.
        const bool stuck = at - s.changedAt >= kStuckAfter && neighbourMoved;
        // A stuck sensor stays flagged until its own value changes again.
        const bool flagged = s.stuck ? s.changedAt != at : stuck;
        if (flagged != s.stuck)
            event(flagged ? ThermalEvent::Kind::SuspectStarted : ThermalEvent::Kind::SuspectEnded,
                  ThermalEvent::Suspect::Stuck, k, *values[k], s.changedAt);
        else if (flagged)
            stillFlagged(ThermalEvent::Suspect::Stuck, k);
        s.stuck = flagged;
    }
}

std::optional<double> ThermalEvaluator::latest(const SensorRef& ref, qint64 at) const
{
    if (!ref.isSet())
        return std::nullopt;
    const SensorState& s = stations_[ref.station].sensors[ref.sensor - 1];
    // A value stamped after `at` is also treated as absent.
    if (!s.last || at - s.lastAt > kPartnerMaxAge || s.lastAt > at)
        return std::nullopt;
    return s.last;
}

void ThermalEvaluator::evaluate(Member& m, qint64 at, const SensorValues& values,
                                std::vector<ThermalEvent>& events)
{
    const PourConfig& pour = pours_[m.pour].config;
    if (m.placedAt && at < *m.placedAt)
        return;
    StationFigures& f = m.figures;
    // Cleared on every reading so a rule that cannot be computed now has no value, rather than one
    // left over from an earlier reading.
    f.current = {};
    // The core comes from this reading itself, so core-based rules are computed only when this
    // station's reading holds a core value.
    const std::optional<double> core = values[m.where.core.sensor - 1];
    const std::optional<double> surface = latest(m.where.surface, at);
    const std::optional<double> air = latest(pours_[m.pour].air, at);
    auto keepMax = [at](std::optional<double>& max, qint64& when, std::optional<double> v) {
        if (v && (!max || *v > *max)) {
            max = v;
            when = at;
        }
    };

    if (core) {
        f.coreMaturity.add(at, *core);
        f.lastCoreAt = at;
        if (f.maturitySeries.empty() || at - f.maturitySeries.back().first >= 3600)
            f.maturitySeries.emplace_back(at, f.coreMaturity.temperatureTimeFactor());
        if (!m.placement)
            m.placement = core;
        f.current[static_cast<int>(ThermalRule::Rise)] = *core - *m.placement;
        f.current[static_cast<int>(ThermalRule::Maximum)] = core;
        keepMax(f.peak, f.peakAt, core);
        m.coreHistory.emplace_back(at, *core);
        while (!m.coreHistory.empty() && m.coreHistory.front().first < at - kCoolingWindow)
            m.coreHistory.pop_front();
        const qint64 span = at - m.coreHistory.front().first;
        if (span >= kCoolingMinimumSpan) {
            // Fall from the oldest kept reading to now, scaled to a day; e.g. 60 at 20 h ago and
            // 50 now give 10 × 86400 / 72000 = 12 per day, while a rising core gives a negative
            // value.
            const double perDay = (m.coreHistory.front().second - *core) *
                                  static_cast<double>(kCoolingWindow) / static_cast<double>(span);
            f.current[static_cast<int>(ThermalRule::Cooling)] = perDay;
            keepMax(f.maxCooling, f.maxCoolingAt, perDay);
        }
        if (surface) {
            f.current[static_cast<int>(ThermalRule::CoreSurface)] = *core - *surface;
            keepMax(f.maxCoreSurface, f.maxCoreSurfaceAt, *core - *surface);
        }
    }
    // Surface minus air needs no core value, but it is still checked only when a reading of this
    // member's own station arrives.
    if (surface && air) {
        f.current[static_cast<int>(ThermalRule::SurfaceAir)] = *surface - *air;
        keepMax(f.maxSurfaceAir, f.maxSurfaceAirAt, *surface - *air);
    }

    const ThermalLimits limits = pour.limits();
    for (ThermalRule rule : kThermalRules) {
        const int r = static_cast<int>(rule);
        const std::optional<double> value = f.current[r];
        // No value or no limit skips the rule without touching breaching[r], so an open episode
        // stays open until a computable reading ends it.
        if (!value || !limits[rule])
            continue;
        // A value equal to its limit, within 1e-9, is not a breach.
        const bool breach = *value > *limits[rule] + 1e-9;
        ThermalEvent e;
        e.at = at;
        e.station = m.where.station;
        e.pour = m.pour;
        e.rule = rule;
        e.value = *value;
        e.limit = *limits[rule];
        if (breach && !m.breaching[r]) {
            e.kind = ThermalEvent::Kind::BreachStarted;
            events.push_back(e);
            f.episodes.push_back({rule, at, at, 0, *value, *limits[rule]});
        } else if (breach) {
            for (auto it = f.episodes.rbegin(); it != f.episodes.rend(); ++it) {
                if (it->rule == rule) {
                    it->lastBreach = at;
                    it->worst = std::max(it->worst, *value);
                    break;
                }
            }
        } else if (m.breaching[r]) {
            e.kind = ThermalEvent::Kind::BreachEnded;
            events.push_back(e);
            for (auto it = f.episodes.rbegin(); it != f.episodes.rend(); ++it) {
                if (it->rule == rule) {
                    it->ended = at;
                    break;
                }
            }
        }
        m.breaching[r] = breach;
    }
}

const StationFigures* ThermalEvaluator::figures(int pour, int station) const
{
    if (station < 1 || station > 255)
        return nullptr;
    for (int i : membersOf_[station]) {
        if (members_[i].pour == pour)
            return &members_[i].figures;
    }
    return nullptr;
}

const std::vector<SuspectEpisode>& ThermalEvaluator::suspects(int station) const
{
    static const std::vector<SuspectEpisode> none;
    return station >= 1 && station <= 255 ? stations_[station].suspects : none;
}

QString ThermalEvaluator::activeText(int station) const
{
    if (station < 1 || station > 255)
        return {};
    QStringList lines;
    for (int i : membersOf_[station]) {
        const Member& m = members_[i];
        const ThermalLimits limits = pours_[m.pour].config.limits();
        for (ThermalRule rule : kThermalRules) {
            const int r = static_cast<int>(rule);
            if (m.breaching[r] && m.figures.current[r] && limits[rule]) {
                // %4 appears twice so both the current value and the limit carry the unit.
                lines << QStringLiteral("%1 %2%4 > %3%4")
                             .arg(ruleCaption(rule), number(*m.figures.current[r]),
                                  number(*limits[rule]), ruleUnit(rule));
            }
        }
    }
    for (int k = 0; k < 8; ++k) {
        const SensorState& s = stations_[station].sensors[k];
        if (s.stuck)
            lines << QStringLiteral("%1# %2").arg(k + 1).arg(thermal_texts::suspectStuck());
        if (s.jump)
            lines << QStringLiteral("%1# %2").arg(k + 1).arg(thermal_texts::suspectJump());
    }
    // Lines are joined with CRLF; when nothing is active the result is empty.
    return lines.join(QStringLiteral("\r\n"));
}

QString eventText(const ThermalEvent& e, const std::vector<ResolvedPour>& pours)
{
    using namespace thermal_texts;
    const QString station = QString::number(e.station) + stationSuffix();
    switch (e.kind) {
    case ThermalEvent::Kind::BreachStarted:
    case ThermalEvent::Kind::BreachEnded: {
        const QString pour =
            e.pour >= 0 && e.pour < static_cast<int>(pours.size()) ? pours[e.pour].config.name : QString();
        // Fields are joined by one separator character in the order log word, pour, station, rule,
        // value with unit, and limit with unit.
        return QStringList{e.kind == ThermalEvent::Kind::BreachStarted ? breachLog() : breachEndLog(),
                           pour, station, ruleCaption(e.rule),
                           number(e.value) + ruleUnit(e.rule),
                           limitWord() + number(e.limit) + ruleUnit(e.rule)}
            .join(QChar(0xFF0C));
    }
    case ThermalEvent::Kind::SuspectStarted:
    case ThermalEvent::Kind::SuspectEnded:
        return QStringList{e.kind == ThermalEvent::Kind::SuspectStarted ? suspectLog() : suspectEndLog(),
                           station, QString::number(e.sensor) + QLatin1Char('#'),
                           e.suspect == ThermalEvent::Suspect::Stuck ? suspectStuck() : suspectJump(),
                           number(e.value) + QString::fromUtf8("℃")}
            .join(QChar(0xFF0C));
    }
    return {};
}
