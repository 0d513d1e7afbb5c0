#pragma once

#include "common/app_context.h"
#include "setup/station_form.h"

#include <QString>
#include <QStringList>

#include <array>

// The settings of ExtraSettings that the folding part of the station parameter
// dialog edits: the sensors measuring air and concrete-surface temperature, and
// per collector the corrections (`adjust`) and the sensor substitution
// (`YingShe_*`). Per-collector sections are keyed by collectorKey().

using EightTexts = std::array<QString, StationRecord::kSensorCount>;

// The choices of the "大气|砼表" tab, as the lists show them.
struct AirSurfaceChoice {
    QString airStation = QStringLiteral("0");
    QString airSensor = QStringLiteral("0");
    QString surfaceStation; // empty when missing
    QString surfaceSensor;
};
AirSurfaceChoice readAirSurface(const AppContext& ctx, int stationNumber);
void writeAirSurface(const AppContext& ctx, int stationNumber, const AirSurfaceChoice& choice);

// Corrections: eight "0" unless the stored text holds a ',' (then its first
// eight parts; parts beyond the stored ones stay "0").
EightTexts readCorrections(const AppContext& ctx, const QString& collector);
// Writes the eight trimmed texts joined by ','; refused (nothing written) with
// the reason when one of them is not a number.
QString writeCorrections(const AppContext& ctx, const QString& collector, const EightTexts& values);

struct Substitution {
    EightTexts offsets;                                   // YingShe_Val
    std::array<bool, StationRecord::kSensorCount> used{}; // YingShe_IsUsed
    EightTexts sources;                                   // YingShe_To, "1#".."8#"
    Substitution();
};
// Offsets start at "0" and sources at "k#"; each of the three keys, when it
// holds a ',', fills its part from its first eight items.
Substitution readSubstitution(const AppContext& ctx, const QString& collector);
// Writes the three keys; refused (nothing written) with the reason when an
// offset is not a number.
QString writeSubstitution(const AppContext& ctx, const QString& collector, const Substitution& s);

// A correction or offset as typed: optional sign, digits, optional fraction.
bool isDecimalText(const QString& text);
// The first of the eight texts that is not a number, as a message; empty when all are.
QString decimalProblem(const QString& what, const EightTexts& values);

// The TrafficLog lines of "确 定" (each line one list of items).
std::vector<QStringList> stationChangeLog(const QString& time, const StationForm& form,
                                          const AirSurfaceChoice& choice,
                                          const EightTexts& corrections);
