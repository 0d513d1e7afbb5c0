#pragma once

#include "device/command_set.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Recognising the replies in the received text `myIndt_Str` (every received
// number followed by a comma). Pure functions: they never wait and never look at
// the clock. Garbage or truncated text gives the "no reply" outcome of each
// reply, never a crash.

// The received numbers, in order: the text split on ",", the empty piece after
// the last comma left out, each piece read by its leading number ("" and text
// read as 0).
std::vector<int> receivedValues(QStringView text);
// How many numbers the text holds (the pieces before the last comma).
int receivedValueCount(QStringView text);

// R1, a collector reading (also the echo of a relay controller): 22 values
// 246, 247, 248, hi, lo, eight integer bytes, eight fraction bytes, layout byte.
struct CollectorReply {
    static constexpr int Length = 22;
    enum class Outcome {
        Valid,        // found, long enough, address matches
        NotFound,     // the search text does not occur
        TooShort,     // found with fewer than 22 values
        WrongAddress, // positions 3 and 4 name another ID
    };
    Outcome outcome = Outcome::NotFound;
    // The search text plus everything up to the next occurrence of it (empty when not found).
    QString replyText;
    // Positions 0..21, each the leading number of its field as a byte; a number
    // that does not fit a byte gives 0.
    std::array<std::uint8_t, Length> values{};

    bool valid() const { return outcome == Outcome::Valid; }
    int layout() const { return values[21]; }
    // Sensor k (1..8): integer byte at 4 + k, fraction byte at 12 + k.
    int integerByte(int sensor) const { return values[4 + sensor]; }
    int fractionByte(int sensor) const { return values[12 + sensor]; }
};

// "246,247,248,2,22" for ID 0222: hi and lo unpadded, no comma at the end.
QString collectorSearchText(HardwareId id);
// Finds the first reply of `id`: the search text followed by the rest up to the
// next occurrence of the same search text. The search text of 0202 also occurs
// inside a reply of 0222; the address check rejects that one.
CollectorReply recogniseCollectorReply(QStringView received, HardwareId id);

// R2, a backup record (24 values from the first received value on): hi, lo,
// 220, year (2000 + value), month, day, hour, minute, eight integer bytes
// (temperature + 55, above 208 = sensor fault), eight fraction bytes.
struct BackupReply {
    static constexpr int RecordMark = 220;
    static constexpr int Length = 24;
    enum class Outcome {
        Record,             // hi, lo, 220 and at least 24 values
        NoRecord,           // position 2 is not 220: the slot holds no record
        CommunicationError, // no or too short an answer, or another collector's
    };
    Outcome outcome = Outcome::CommunicationError;
    // The received values after the repairs (a lost first value put back, one
    // extra value in front dropped).
    std::vector<int> values;
};
BackupReply recogniseBackupReply(QStringView received, HardwareId id);

// R3, the adapter clock: 246, 247 first, at least 16 values; the first 117 from
// position 1 on is followed by year (two digits), month, day, hour, minute, second.
struct AdapterClockReply {
    enum class Outcome {
        Valid,
        WrongData, // not 246, 247 first, fewer than 16 values, or the 117 too near the end
        NoAnswer,  // no 117 after position 0
    };
    Outcome outcome = Outcome::WrongData;
    int year = 0; // two digits as received
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // "20yy-mm-dd hh:mm:ss", every value with at least two digits.
    QString text() const;
};
AdapterClockReply recogniseAdapterClockReply(QStringView received);

// R4, the adapter identity: "246,247,248,99,96" followed by at least five more
// values (ten from the 246 on), cut at the next occurrence of the mark.
struct AdapterReply {
    enum class Outcome { Valid, NotFound, TooShort };
    Outcome outcome = Outcome::NotFound;
    QString answerText; // the mark and the rest up to the next mark
    bool valid() const { return outcome == Outcome::Valid; }
};
inline constexpr char AdapterReplyMark[] = "246,247,248,99,96";
AdapterReply recogniseAdapterReply(QStringView received);

// R5, the UsbLine answer: any report. The version is the four values after the
// first 254 (positions k+5..k+8 with the 254 at k; positions 4..7 without one).
struct UsbLineReply {
    bool answered = false;                     // at least one value received
    std::optional<std::array<int, 4>> version; // absent when the text is too short
    // "a.b.c.d", empty without a version.
    QString versionText() const;
};
UsbLineReply recogniseUsbLineReply(QStringView received);

// R6, the answer to a collector broadcast: any received value 248.
bool recogniseBroadcastAnswer(QStringView received);
