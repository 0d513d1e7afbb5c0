/*
 * Computes concrete maturity from temperatures and fits strength to it. MaturityAccumulator
 * remembers only the previous reading. Each later reading adds its interval, at the mean of both
 * temperatures, to the temperature-time factor and the equivalent age, or records a gap instead.
 * fitStrength is separate: a least-squares line of strength on log10 of maturity.
 */
#include "thermal/maturity.h"

#include <cmath>

namespace {
constexpr double kGasConstant = 8.314; // J/(mol·K)
constexpr double kKelvin = 273.15;
constexpr double kReferenceC = 20.0;
} // namespace

double arrheniusFactor(double temperatureC, double activationKJPerMol)
{
    const double e = activationKJPerMol * 1000.0;
    // The factor is 1 at 20 °C. At 30 °C with E = 40 it is exp(4811.2 × 0.0001125) ≈ 1.72, so an
    // hour counts as 1.72 h.
    return std::exp(-e / kGasConstant *
                    (1.0 / (kKelvin + temperatureC) - 1.0 / (kKelvin + kReferenceC)));
}

void MaturityAccumulator::add(qint64 seconds, double temperatureC)
{
    // A reading at the same or an earlier time is dropped and does not become the previous
    // reading.
    if (last_ && seconds <= last_->first)
        return;
    if (last_) {
        const qint64 dt = seconds - last_->first;
        if (dt > p_.maxBridgeSeconds) {
            gaps_.push_back({last_->first, seconds});
        } else {
            const double hours = static_cast<double>(dt) / 3600.0;
            const double mean = (last_->second + temperatureC) / 2.0;
            // Only intervals warmer than the datum add to M, while every bridged interval adds to
            // the equivalent age.
            if (mean > p_.datumC)
                m_ += (mean - p_.datumC) * hours;
            te_ += arrheniusFactor(mean, p_.activationKJPerMol) * hours;
        }
    }
    last_ = std::make_pair(seconds, temperatureC);
}

std::optional<double> StrengthFit::estimate(double maturity) const
{
    if (!(maturity > 0.0))
        return std::nullopt;
    return a + b * std::log10(maturity);
}

std::optional<StrengthFit> fitStrength(const std::vector<std::pair<double, double>>& pairs)
{
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [m, s] : pairs) {
        if (!(m > 0.0) || !std::isfinite(s))
            continue;
        const double x = std::log10(m);
        n += 1;
        sx += x;
        sy += s;
        sxx += x * x;
        sxy += x * s;
    }
    const double denominator = n * sxx - sx * sx;
    // Zero or one usable pair, or pairs that all share one M, make the denominator zero, so no fit
    // is returned.
    if (n < 2 || std::abs(denominator) < 1e-12)
        return std::nullopt;
    StrengthFit fit;
    fit.b = (n * sxy - sx * sy) / denominator;
    fit.a = (sy - fit.b * sx) / n;
    return fit;
}
