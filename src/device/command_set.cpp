/*
 * Builds the byte frames sent to the line, the adapter and the collectors from three prefix
 * builders: busFrame for the RS-485 side, adapterFrame for the adapter's address on that side, and
 * lineFrame for the line itself, each followed by the command bytes. Helpers also turn four-digit
 * IDs into their two bytes and back into text, and compute where a collector keeps a half-hour
 * record. Functions that can be handed bad input return no frame instead of addressing some other
 * device.
 */
#include "device/command_set.h"

#include <QDate>
#include <QTime>

namespace {

constexpr std::uint8_t ReadValues = 0;
constexpr std::uint8_t ReadBackupCount = 1;

constexpr std::uint8_t BuzzerCommand = 90;
constexpr std::uint8_t RelayOffCommand = 91;
constexpr std::uint8_t PowerCommand = 92;
constexpr std::uint8_t WriteIdCommand = 94;
constexpr std::uint8_t KeepAwakeCommand = 95;
constexpr std::uint8_t QueryAdapterCommand = 97;
constexpr std::uint8_t SetClockCommand = 116;
constexpr std::uint8_t ReadClockCommand = 117;

constexpr std::uint8_t BroadcastRate = 252;
constexpr std::uint8_t BroadcastSetId = 253;
constexpr std::uint8_t BroadcastTest = 255;

constexpr std::uint8_t LineQuery = 100;
constexpr std::uint8_t LineInit = 102;
constexpr std::uint8_t LinePingAnswer = 200;

constexpr int BackupSlotsPerDay = 48;
constexpr int BackupRecordBytes = 22;

// Keeps the low eight bits, so a value past 255 wraps: 300 becomes 44.
std::uint8_t byteOf(int v)
{
    return static_cast<std::uint8_t>(v);
}

Frame busFrame(std::initializer_list<std::uint8_t> rest)
{
    Frame f{frames::Prefix1, frames::Prefix2, frames::BusSide};
    f.insert(f.end(), rest);
    return f;
}

Frame adapterFrame(std::initializer_list<std::uint8_t> rest)
{
    Frame f = busFrame({frames::AdapterAddress});
    f.insert(f.end(), rest);
    return f;
}

Frame lineFrame(std::initializer_list<std::uint8_t> rest)
{
    Frame f{frames::Prefix1, frames::Prefix2, frames::LineSide};
    f.insert(f.end(), rest);
    return f;
}

// Only ASCII 0-9 count; an empty view passes, so callers test for emptiness themselves.
bool allDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

std::optional<HardwareId> hardwareIdFromText(QStringView text)
{
    const QStringView t = text.trimmed();
    // The four-digit limit keeps the number within 0..9999; e.g. " 0042 " trims to "0042" and
    // gives 0, 42.
    if (t.isEmpty() || t.size() > 4 || !allDigits(t))
        return std::nullopt;
    return hardwareIdFromNumber(t.toInt());
}

std::optional<HardwareId> hardwareIdFromNumber(int id)
{
    if (id < 0 || id > 9999)
        return std::nullopt;
    return HardwareId{id / 100, id % 100};
}

QString hardwareIdText(int hi, int lo)
{
    // Two zero-padded two-digit fields: 5, 7 gives "0507".
    return QStringLiteral("%1%2").arg(hi, 2, 10, QLatin1Char('0')).arg(lo, 2, 10, QLatin1Char('0'));
}

QString commandText(const Frame& frame)
{
    QString text;
    // At most three digits and a comma per byte.
    text.reserve(static_cast<qsizetype>(frame.size() * 4));
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(frame[i]);
    }
    return text;
}

namespace frames {

Frame readCollector(HardwareId id)
{
    return busFrame({byteOf(id.hi), byteOf(id.lo), ReadValues});
}

Frame setRelays(HardwareId id, std::uint8_t relayMask)
{
    return busFrame({byteOf(id.hi), byteOf(id.lo), relayMask});
}

Frame readBackupRecord(HardwareId id, int address)
{
    return busFrame({byteOf(id.hi), byteOf(id.lo), byteOf(addressHighByte(address)),
                     byteOf(addressLowByte(address)), ReadBackupCount});
}

Frame keepAwake()
{
    return adapterFrame({KeepAwakeCommand, 0, 0, 0});
}

Frame adapterRelayOff()
{
    return adapterFrame({RelayOffCommand, 0});
}

Frame collectorPower(std::uint8_t n)
{
    return adapterFrame({PowerCommand, n});
}

Frame buzzerSwitch(std::uint8_t n)
{
    return adapterFrame({BuzzerCommand, n});
}

Frame setAdapterClock(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    // Only the two low digits of the year are sent, from year % 100.
    return adapterFrame({SetClockCommand, byteOf(d.year() % 100), byteOf(d.month()),
                         byteOf(d.day()), byteOf(t.hour()), byteOf(t.minute()), byteOf(t.second()),
                         byteOf(d.dayOfWeek())});
}

Frame readAdapterClock()
{
    return adapterFrame({ReadClockCommand, 0, 0, 0, 0});
}

Frame queryAdapter()
{
    return adapterFrame({QueryAdapterCommand, 0, 0, 0});
}

std::optional<Frame> writeAdapterId(QStringView eightDigitId)
{
    const QStringView id = eightDigitId.trimmed();
    if (id.size() != 8 || !allDigits(id))
        return std::nullopt;
    Frame f = adapterFrame({WriteIdCommand});
    // The eight digits go as four two-digit bytes: "12345678" gives 12, 34, 56, 78 after the five
    // header bytes.
    for (int i = 0; i < 8; i += 2)
        f.push_back(byteOf(id.mid(i, 2).toInt()));
    // Nine bytes so far; seven zeros pad the frame to 16.
    f.resize(16, 0);
    return f;
}

Frame testCollector()
{
    return busFrame({BroadcastTest, 255, 0, 0, 0});
}

std::optional<Frame> setCollectorId(int id)
{
    const std::optional<HardwareId> hw = hardwareIdFromNumber(id);
    if (!hw)
        return std::nullopt;
    // The last byte is hi + lo, so 1234 gives 12, 34, 46; it always fits a byte because each half
    // is at most 99.
    return busFrame({BroadcastSetId, 254, byteOf(hw->hi), byteOf(hw->lo), byteOf(hw->hi + hw->lo)});
}

std::optional<Frame> setCollectorRate(int baud)
{
    // Integer division: 9600 gives 96, while 30000 gives 300, which gets no frame.
    const int rate = baud / 100;
    if (rate < 0 || rate > 255)
        return std::nullopt;
    return busFrame({BroadcastRate, byteOf(rate), 0, 0, 0});
}

Frame initUsbLine()
{
    return lineFrame({LineInit, 24, 0, 0, 0});
}

Frame queryUsbLine()
{
    return lineFrame({LineQuery, 0, 0, 0, 0});
}

Frame pingAnswer()
{
    return lineFrame({LinePingAnswer, 0, 0, 0, 0});
}

} // namespace frames

std::optional<int> backupRecordAddress(int slot, int day)
{
    if (slot < 0 || slot >= BackupSlotsPerDay || day < 1 || day > 31)
        return std::nullopt;
    // Records are 22 bytes, 48 per day: slot 3 of day 2 is 22 × 51 = 1122, sent as high byte 4 and
    // low byte 98.
    return BackupRecordBytes * (slot + BackupSlotsPerDay * (day - 1));
}
