#pragma once

#include <QString>

#include <array>
#include <cstdint>

// How a collector puts a temperature into its two bytes, and the value text the
// PC makes of them again.
//
// Live readings (R1) in the collector's layout:
//   250: integer byte + fraction byte in hundredths. 0..129.99 °C as the
//        integer 0..129 and the hundredths 0..99; -19.99..-1.00 °C as 200 minus
//        the whole degrees (181..199) and the hundredths; readings between -1
//        and 0 are reported as 0; beyond the range they are clamped.
//   55:  (temperature + 55) in tenths: integer byte = the whole part (0..208),
//        fraction byte = the tenths digit (0..9).
//   0:   whole degrees coded as in layout 250, every fraction byte 250.
// Backup records use the coding of layout 55.
//
// Marks: a broken sensor sends 201 (layouts 250 and 0) or 255 (layout 55 and
// backup records), a channel switched off on the collector 200 or 254; the PC
// reads all of them as "E1".

enum class SensorState { Ok, Faulty, SwitchedOff };

struct SensorBytes {
    std::uint8_t integer = 0;
    std::uint8_t fraction = 0;
};

SensorBytes encodeSensor(int layout, double celsius, SensorState state);
SensorBytes encodeBackupSensor(double celsius, SensorState state);

// The eight value texts the PC decodes from a 22-value R1 reply: layout 250 the
// general number ("23.5", "-5.5", "23"), layout 55 "000.00" ("025.25",
// "-024.50"), layout 0 whole degrees ("23") when b13..b15 hold 250, "E1" for the
// marks, empty texts for any other layout.
std::array<QString, 8> decodeReadingTexts(const std::array<std::uint8_t, 22>& reply);

// The value text of one backup sensor: "E1" above 208, otherwise the whole part
// minus 55, a point and the fraction digits, written "000.00".
QString decodeBackupText(std::uint8_t integer, std::uint8_t fraction);

// Number texts of the PC: the shortest decimal form, and the form "000.00".
QString generalNumberText(double value);
QString threeDigitTwoDecimalText(double value);
