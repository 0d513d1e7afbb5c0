#pragma once

#include "thermal/pour.h"

#include <QString>

#include <array>
#include <optional>
#include <variant>

// The texts of the pour settings window for one pour, and their conversion to
// and from a PourConfig. The window shows and edits only this.
struct PourForm {
    QString name;
    QDateTime placedAt;
    QString stations;             // "1,2,5"
    int coreSensor = 1;           // 1..8
    int surfaceSensor = 0;        // 0..8
    int airStation = 0;           // 0..255
    int airSensor = 0;            // 0..8
    QString placementTemperature; // empty = first reading
    RuleSetId ruleSet = RuleSetId::Gb50496;
    std::array<QString, kThermalRuleCount> limits; // custom limits; empty = not checked
    QString datum;
    QString activation;
    QString calibration; // one "M,S" pair a line

    bool operator==(const PourForm&) const = default;
};

PourForm formOf(const PourConfig& pour);
// The pour the texts describe, or the message that says what is wrong with
// them (nothing is half taken over).
std::variant<PourConfig, QString> pourOf(const PourForm& form);

// The limits a rule set shows in the window: its own for the fixed sets, the
// form's texts for the custom set.
std::array<QString, kThermalRuleCount> shownLimits(const PourForm& form);
