#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <random>

// Decoding of a collector's reading reply and the normalisation of its values.
//
// A reply (found in the received text by recogniseCollectorReply) holds 22 values b0..b21: 246,
// 247, 248, the collector's hi and lo, the integer bytes of sensors 1#..8# (b5..b12), their
// fraction bytes (b13..b20) and the layout byte b21 (250, 55 or 0). The result is a Reading: eight
// value texts, each a decimal text, "E1" (sensor fault), "------" (sensor switched off) or ""
// (unknown layout).

using ReplyValues = std::array<std::uint8_t, 22>;
using Reading = std::array<QString, 8>;

// The collector ID text of a reply: b3 and b4 each written with two digits ("0222").
QString replyCollectorId(const ReplyValues& b);

// The diagnostic view of the reply values: one line "k,bk" per value, then
// "整理后：" and every value followed by ",".
QString replyDiagnosticText(const ReplyValues& b);

// Turns the sensor bytes into eight value texts by the layout byte.
Reading decodeReading(const ReplyValues& b);

// Adds the per-collector corrections (the `adjust` setting: comma-separated
// numbers, sensor 1# first) to every value without an "E"; corrected values are
// written "00.00". A text without a comma changes nothing.
void applyCorrections(Reading& reading, const QString& adjust);

// The three per-collector substitution settings, as stored.
struct SubstitutionSettings {
    QString to;     // `YingShe_To`: source sensors "1#".."8#"
    QString val;    // `YingShe_Val`: offsets
    QString isUsed; // `YingShe_IsUsed`: "1" = substitute this sensor
};

// The small random offset (0.1, 0.2 or 0.3, equally likely) added to a
// substituted value, so that a substituted sensor does not trace its source exactly.
class SubstitutionOffsets {
public:
    virtual ~SubstitutionOffsets() = default;
    virtual double draw() = 0;
};

// A Mersenne-twister draw; production seeds it from the clock, tests with a constant.
class SeededSubstitutionOffsets final : public SubstitutionOffsets {
public:
    explicit SeededSubstitutionOffsets(std::uint64_t seed) : engine_(seed) {}
    double draw() override { return pick_(engine_) / 10.0; }

private:
    std::mt19937_64 engine_;
    std::uniform_int_distribution<int> pick_{1, 3};
};

// Replaces each sensor whose `isUsed` field reads exactly 1 by its source
// sensor's value + offset + a random 0.1/0.2/0.3 ("000.00" when the sum is not
// negative, "00.00" otherwise); a source holding "E" is copied as it is. Sensors
// are processed 1# to 8#, so an earlier substitute serves as a later source. A
// sensor whose settings are incomplete or name no sensor 1..8 is left alone.
void applySubstitutions(Reading& reading, const SubstitutionSettings& settings,
                        SubstitutionOffsets& offsets);

// Blanks ("------") every sensor whose flag character (after trimming) is "0",
// missing, or not a digit.
void applySensorFlags(Reading& reading, const QString& sensorFlags);
