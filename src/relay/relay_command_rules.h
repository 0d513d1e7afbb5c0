#pragma once

#include "device/command_set.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What a relay command must look like before it is put on the bus: a controller ID
// of exactly four decimal digits (hi = the first two, lo = the last two) and a
// control word of exactly eight characters "0" or "1", relay 1# first.

// The address of a controller ID (surrounding blanks ignored); nothing when the ID
// is not four decimal digits.
std::optional<HardwareId> relayControllerAddress(const QString& idText);

// True when the word is eight characters, each "0" or "1".
bool isControlWord(const QString& word);

// The eight relay states of a control word (relay 1# first); a character other
// than "1" reads as open.
std::array<bool, 8> relayStates(const QString& word);

// RelayMask: relay n# in bit n-1, set = closed.
std::uint8_t relayMask(const std::array<bool, 8>& closed);

// The message refusing a command, or empty when the ID and word are sound.
QString relayCommandProblem(const QString& idText, const QString& word);
