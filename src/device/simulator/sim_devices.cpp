/*
 * Implements the simulated bus devices. AnswerGate decides per request whether a device answers
 * under its fault spec. SimCollector builds live R1 readings and backup-memory bytes from its
 * HydrationModel and config, and SimRelayController keeps a relay mask and echoes it. Backup
 * memory is a run of fixed-size records, one per half-hour slot of a day of the month; memory maps
 * byte addresses to record indices, and record finds the moment a slot stands for and whether it
 * was kept. Record slots use adapter time, while temperatures and power-off periods use true time,
 * which is adapter time minus the offset.
 */
#include "device/simulator/sim_devices.h"

#include "device/simulator/sim_time.h"

#include <algorithm>

namespace {

constexpr std::int64_t MsPerDay = 86400000;
constexpr std::int64_t MsPerHalfHour = 1800000;
constexpr std::int64_t DefaultRecordingDays = 35;

std::uint64_t deviceKeyOf(int hi, int lo)
{
    // Example: hi 10 and lo 1 give key 1001.
    return std::uint64_t(hi) * 100 + std::uint64_t(lo);
}

} // namespace

// attempts_ counts refused requests; with answerOnAttempt N, every N-th call answers and resets
// the count, e.g. N = 3 answers calls 3, 6 and 9. silent overrides everything, and N of 0 or 1
// always answers.
bool AnswerGate::admits(const FaultSpec& fault)
{
    if (fault.silent)
        return false;
    if (fault.answerOnAttempt <= 1)
        return true;
    if (++attempts_ < fault.answerOnAttempt)
        return false;
    attempts_ = 0;
    return true;
}

SimCollector::SimCollector(const CollectorConfig& config, std::int64_t startMs, std::uint64_t seed)
    : config_(config), model_(config.pour, seed, 0), rate_(config.rate)
{
    parseIdText(config.id, &hi_, &lo_);
    // model_ is first built with key 0 because hi_ and lo_ are known only after parseIdText; here
    // it is rebuilt with the device's own key. setId later changes only the reported ID, not this
    // key.
    model_ = HydrationModel(config.pour, seed, deviceKeyOf(hi_, lo_));
    // Without a configured start, backup records exist from 35 days before the bus start.
    recordingSinceMs_ = config.recordingSinceMs.value_or(startMs - DefaultRecordingDays * MsPerDay);
    for (std::int64_t t : config.noRecordMs)
        noRecord_.insert(t - (t % MsPerHalfHour + MsPerHalfHour) % MsPerHalfHour);
}

void SimCollector::setId(int hi, int lo)
{
    hi_ = hi;
    lo_ = lo;
}

SensorState SimCollector::sensorState(int sensor) const
{
    if (config_.faulty[std::size_t(sensor)])
        return SensorState::Faulty;
    if (config_.switchedOff[std::size_t(sensor)])
        return SensorState::SwitchedOff;
    return SensorState::Ok;
}

// This ignores fixed values, unlike temperature below.
double SimCollector::modelTemperature(int sensor, std::int64_t trueMs) const
{
    return model_.temperature(sensor, trueMs);
}

double SimCollector::temperature(int sensor, std::int64_t trueMs) const
{
    // A fixed value replaces both the curve and the noise for that sensor.
    if (const auto& fixed = config_.fixedC[std::size_t(sensor)])
        return *fixed;
    return model_.temperature(sensor, trueMs);
}

std::array<std::uint8_t, 22> SimCollector::reading(std::int64_t trueMs,
                                                   std::array<double, 8>* celsius) const
{
    std::array<std::uint8_t, 22> r{};
    // The reply starts 246, 247, 248 and the ID; when celsius is given it receives the unencoded
    // values, fixed ones included.
    r[0] = 246;
    r[1] = 247;
    r[2] = 248;
    r[3] = std::uint8_t(hi_);
    r[4] = std::uint8_t(lo_);
    for (int k = 0; k < 8; ++k) {
        const double t = temperature(k, trueMs);
        if (celsius)
            (*celsius)[std::size_t(k)] = t;
        const SensorBytes b = encodeSensor(config_.layout, t, sensorState(k));
        r[std::size_t(5 + k)] = b.integer;
        r[std::size_t(13 + k)] = b.fraction;
    }
    r[21] = std::uint8_t(config_.layout);
    return r;
}

bool SimCollector::keptRecord(std::int64_t recordAdapterMs, std::int64_t offsetMs,
                              const PowerOffPeriods& powerOff) const
{
    // noRecord_ is matched against adapter time, while the recording start and power-off periods
    // are compared in true time.
    const std::int64_t trueMs = recordAdapterMs - offsetMs;
    if (trueMs < recordingSinceMs_ || noRecord_.count(recordAdapterMs))
        return false;
    return std::none_of(powerOff.begin(), powerOff.end(),
                        [trueMs](const auto& p) { return trueMs >= p.first && trueMs < p.second; });
}

std::array<std::uint8_t, 22> SimCollector::record(int index, std::int64_t adapterMs,
                                                  std::int64_t offsetMs,
                                                  const PowerOffPeriods& powerOff,
                                                  std::int64_t* recordMs) const
{
    std::array<std::uint8_t, 22> bytes;
    bytes.fill(EmptyByte);
    // index / RecordsPerDay + 1 is the day of the month, and the remainder is the half-hour slot
    // within that day.
    const int day = index / RecordsPerDay + 1;
    const int slot = index % RecordsPerDay;
    // The slot holds the latest past half hour of this day of the month.
    QDate month = dateOfLocalMs(adapterMs);
    month = QDate(month.year(), month.month(), 1);
    std::int64_t at = -1;
    // Walks back at most 13 months, skipping months too short for the day, until the slot time is
    // not after the adapter time; e.g. day 31 in a 30-day month falls to an earlier month.
    for (int back = 0; back < 13 && at < 0; ++back, month = month.addMonths(-1)) {
        if (day > month.daysInMonth())
            continue;
        const std::int64_t t =
            localMsOf(month.year(), month.month(), day, 0, 0) + slot * MsPerHalfHour;
        if (t <= adapterMs)
            at = t;
    }
    // A slot with no time found, or one that was not kept, stays filled with EmptyByte and leaves
    // recordMs unchanged.
    if (at < 0 || !keptRecord(at, offsetMs, powerOff))
        return bytes;
    if (recordMs)
        *recordMs = at;
    const QDate date = dateOfLocalMs(at);
    const std::int64_t sinceMidnight = msOfDay(at);
    bytes[0] = RecordMark;
    bytes[1] = std::uint8_t(date.year() % 100);
    bytes[2] = std::uint8_t(date.month());
    bytes[3] = std::uint8_t(date.day());
    bytes[4] = std::uint8_t(sinceMidnight / 3600000);
    bytes[5] = std::uint8_t(sinceMidnight / 60000 % 60);
    for (int k = 0; k < 8; ++k) {
        // Temperatures are taken at true time, so fixed values and marks match the live reading
        // but use the layout 55 coding.
        const SensorBytes b = encodeBackupSensor(temperature(k, at - offsetMs), sensorState(k));
        bytes[std::size_t(6 + k)] = b.integer;
        bytes[std::size_t(14 + k)] = b.fraction;
    }
    return bytes;
}

std::vector<std::uint8_t> SimCollector::memory(int address, int length, std::int64_t adapterMs,
                                               std::int64_t offsetMs,
                                               const PowerOffPeriods& powerOff) const
{
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(std::max(0, length)));
    int cachedIndex = -1;
    std::array<std::uint8_t, 22> cached{};
    for (int a = address; a < address + length; ++a) {
        // Addresses outside the memory read as EmptyByte, and a length of zero or less gives an
        // empty result.
        if (a < 0 || a >= MemoryBytes) {
            out.push_back(EmptyByte);
            continue;
        }
        const int index = a / RecordBytes;
        // Consecutive bytes of one record reuse the built record, so each record is computed once
        // per call.
        if (index != cachedIndex) {
            cached = record(index, adapterMs, offsetMs, powerOff);
            cachedIndex = index;
        }
        out.push_back(cached[std::size_t(a % RecordBytes)]);
    }
    return out;
}

SimRelayController::SimRelayController(const RelayConfig& config)
    : config_(config), relays_(config.relays)
{
    parseIdText(config.id, &hi_, &lo_);
}

std::array<std::uint8_t, 22> SimRelayController::apply(int mask)
{
    std::array<std::uint8_t, 22> echo{};
    echo[0] = 246;
    echo[1] = 247;
    echo[2] = 248;
    echo[3] = std::uint8_t(hi_);
    echo[4] = std::uint8_t(lo_);
    for (int n = 0; n < 8; ++n) {
        // Bit n of the mask sets relay n+1#; the echo reports each relay as 0 or 1 and carries the
        // whole mask in byte 21.
        relays_[std::size_t(n)] = (mask >> n) & 1;
        echo[std::size_t(5 + n)] = relays_[std::size_t(n)] ? 1 : 0;
    }
    echo[21] = std::uint8_t(mask);
    return echo;
}
