#pragma once

#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

// Maturity of concrete from its temperature history:
// - temperature-time factor (Nurse-Saul): M = sum of (Ta - T0) * dt over the
//   intervals, in °C·h, where Ta is the mean temperature of an interval and
//   intervals colder than the datum T0 add nothing;
// - equivalent age at 20 °C (Arrhenius): te = sum of
//   exp(-E/R * (1/(273.15 + Ta) - 1/293.15)) * dt, in hours.
// An interval between two usable readings longer than the bridging limit
// (2 h) is not filled in: it adds nothing and is kept as a gap so that the
// result can say it is incomplete.
struct MaturityParameters {
    double datumC = 0.0;               // T0, °C
    double activationKJPerMol = 40.0;  // apparent activation energy E
    qint64 maxBridgeSeconds = 2 * 3600; // longest interval that is bridged
};

struct MaturityGap {
    qint64 fromSeconds = 0; // last usable reading before the gap
    qint64 toSeconds = 0;   // first usable reading after it
};

class MaturityAccumulator {
public:
    explicit MaturityAccumulator(MaturityParameters p = {}) : p_(p) {}

    // One usable temperature at `seconds` (a reading in time order; one that is
    // not later than the previous is ignored).
    void add(qint64 seconds, double temperatureC);

    double temperatureTimeFactor() const { return m_; } // °C·h
    double equivalentAgeHours() const { return te_; }   // h at 20 °C
    const std::vector<MaturityGap>& gaps() const { return gaps_; }
    bool hasReadings() const { return last_.has_value(); }

private:
    MaturityParameters p_;
    std::optional<std::pair<qint64, double>> last_;
    double m_ = 0.0;
    double te_ = 0.0;
    std::vector<MaturityGap> gaps_;
};

// The Arrhenius age factor of a temperature against 20 °C.
double arrheniusFactor(double temperatureC, double activationKJPerMol);

// Strength from maturity, S = a + b * log10(M), fitted by least squares to the
// pairs (M in °C·h, S in MPa) the engineer measured.
struct StrengthFit {
    double a = 0.0;
    double b = 0.0;
    // The estimate for a maturity; nothing for M <= 0.
    std::optional<double> estimate(double maturity) const;
};
// Nothing when fewer than two pairs with M > 0 and different M are given.
std::optional<StrengthFit> fitStrength(const std::vector<std::pair<double, double>>& pairs);
