#pragma once

#include "thermal/maturity.h"
#include "thermal/pour.h"
#include "thermal/thermal_rules.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

// Seconds of a MyId (yyyymmddhhmmss) counted as plain clock time; nothing for
// a MyId that is not a valid date and time.
std::optional<qint64> myIdSeconds(std::string_view myId);
// The same count for a date and time; nothing for an invalid one.
std::optional<qint64> dateTimeSeconds(const QDateTime& at);
QString secondsText(qint64 seconds); // "yyyy-mm-dd hh:mm:ss"

// The eight values of one stored reading; a value that is not a usable
// temperature ("E1", "---", "202", "201", empty) is none.
using SensorValues = std::array<std::optional<double>, 8>;
SensorValues sensorValues(const std::array<std::string_view, 8>& texts);

// What changed with one reading.
struct ThermalEvent {
    enum class Kind { BreachStarted, BreachEnded, SuspectStarted, SuspectEnded };
    enum class Suspect { Stuck, Jump };
    Kind kind = Kind::BreachStarted;
    qint64 at = 0;
    int station = 0;
    int pour = -1;                          // index of the pour (breaches)
    ThermalRule rule = ThermalRule::Rise;   // breaches
    int sensor = 0;                         // suspects: 1..8
    Suspect suspect = Suspect::Stuck;       // suspects
    double value = 0.0;
    double limit = 0.0;
};

// One breach episode: from its first to its last breaching reading; `ended`
// is 0 while it lasts.
struct BreachEpisode {
    ThermalRule rule = ThermalRule::Rise;
    qint64 started = 0;
    qint64 lastBreach = 0;
    qint64 ended = 0;
    double worst = 0.0;
    double limit = 0.0;
};

// One suspect-sensor episode of a station: a stuck sensor from the reading
// its value stopped changing at, a jump from the reading that jumped; `last`
// is its latest flagged reading, `ended` the reading that cleared it (0 while
// it lasts).
struct SuspectEpisode {
    int sensor = 0; // 1..8
    ThermalEvent::Suspect kind = ThermalEvent::Suspect::Stuck;
    qint64 from = 0;
    qint64 last = 0;
    qint64 ended = 0;
};

// The figures of one station of a pour, from its placement on.
struct StationFigures {
    int station = 0;
    std::optional<double> peak;
    qint64 peakAt = 0;
    std::optional<double> maxCoreSurface;
    qint64 maxCoreSurfaceAt = 0;
    std::optional<double> maxCooling;
    qint64 maxCoolingAt = 0;
    std::optional<double> maxSurfaceAir;
    qint64 maxSurfaceAirAt = 0;
    std::vector<BreachEpisode> episodes;
    MaturityAccumulator coreMaturity;
    // The core's temperature-time factor (°C·h) over time, one point an hour
    // at most: the maturity curve.
    std::vector<std::pair<qint64, double>> maturitySeries;
    qint64 lastCoreAt = 0; // time of the latest core reading
    // The current values of the rules (none when not computable now).
    std::array<std::optional<double>, kThermalRuleCount> current;
};

// Checks every reading against its pour's rules and keeps the suspect-sensor
// watch for every station. Readings are fed in time order, one station at a
// time, as they are stored; the same feed recomputes a whole history.
//
// Rules, for each station of a pour, from the pour's placement time on:
// - rise: core minus the placement temperature (given, or the first core
//   reading after placement);
// - maximum: the core temperature;
// - core-surface: core minus the latest surface reading (at most 2 h old);
// - cooling: the fall of the core temperature from the oldest reading of the
//   last 24 h to this one, scaled to a day; computed only once the stored
//   readings cover at least 20 of those 24 hours;
// - surface-air: latest surface minus latest air reading (at most 2 h old).
// A breach lasts from the first reading above a limit to the first reading
// whose value is at or below it again.
//
// Suspect sensors: a sensor whose value has not changed for 6 h while another
// sensor of the same station changed in that time is "stuck"; a change of more
// than 10 °C between two consecutive readings of a sensor is a "jump".
class ThermalEvaluator {
public:
    static constexpr qint64 kCoolingWindow = 24 * 3600;
    static constexpr qint64 kCoolingMinimumSpan = 20 * 3600;
    static constexpr qint64 kPartnerMaxAge = 2 * 3600;
    static constexpr qint64 kStuckAfter = 6 * 3600;
    static constexpr double kJumpAbove = 10.0;

    explicit ThermalEvaluator(std::vector<ResolvedPour> pours);

    // One stored reading of `station` at `seconds`.
    std::vector<ThermalEvent> add(int station, qint64 seconds, const SensorValues& values);

    const std::vector<ResolvedPour>& pours() const { return pours_; }
    // Figures of a station of a pour (nothing for a station not in that pour).
    const StationFigures* figures(int pour, int station) const;
    // Every suspect-sensor episode of a station, in the order they began.
    const std::vector<SuspectEpisode>& suspects(int station) const;
    // The breaches and suspect sensors of a station that are active now, one
    // line each; empty when none.
    QString activeText(int station) const;

private:
    struct SensorState {
        std::optional<double> last;
        qint64 lastAt = 0;
        qint64 changedAt = 0; // time of the last change of value (first reading counts)
        bool stuck = false;
        bool jump = false;
    };
    struct StationState {
        std::array<SensorState, 8> sensors;
        qint64 lastAt = 0;
        std::vector<SuspectEpisode> suspects;
    };
    struct Member {
        int pour = 0;
        PourStation where;
        std::optional<double> placement;
        std::optional<qint64> placedAt;
        std::deque<std::pair<qint64, double>> coreHistory;
        StationFigures figures;
        std::array<bool, kThermalRuleCount> breaching{};
    };

    void watchSensors(int station, qint64 at, const SensorValues& values,
                      std::vector<ThermalEvent>& events);
    void evaluate(Member& m, qint64 at, const SensorValues& values,
                  std::vector<ThermalEvent>& events);
    std::optional<double> latest(const SensorRef& ref, qint64 at) const;

    std::vector<ResolvedPour> pours_;
    std::vector<Member> members_;
    std::array<std::vector<int>, 256> membersOf_; // station -> indexes into members_
    std::array<StationState, 256> stations_;
};

// The text of one event as the TrafficLog and the main screen show it.
QString eventText(const ThermalEvent& e, const std::vector<ResolvedPour>& pours);
