/*
 * Implements the Transport side of the simulator: line events, timers, logs and the run-time
 * accessors and setters for device state. A write is classified by readFrame, logged and handed to
 * dispatch, and answers come back through scheduleReport, which hands them to deliver on a Clock
 * timer only if the line and the link are still up. Every deferred callback captures a weak copy
 * of alive_, so a timer or posted call that runs after the destructor has reset it does nothing.
 * True time is local ms advanced by the Clock's monotonic counter from one anchor, and the adapter
 * clock is true time plus clockOffsetMs_.
 */
#include "device/simulator/simulator_backend.h"

#include "device/simulator/sim_time.h"

#include <limits>

namespace {

constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();

} // namespace

SimulatorBackend::SimulatorBackend(Clock& clock, BusConfig config)
    : clock_(clock), config_(std::move(config)), alive_(std::make_shared<char>(0))
{
    // The monotonic and wall readings are paired once here; afterwards trueNowMs advances only
    // with the monotonic counter.
    startMonoMs_ = clock_.monotonicMs();
    startLocalMs_ = localMsOf(clock_.now());
    // Starting at the minimum value means deliver never drops a report for predating the line's
    // arrival until a replug sets a real time.
    presentSinceMs_ = std::numeric_limits<std::int64_t>::min();
    present_ = config_.usbLine.present;
    // The configured offset is in seconds; e.g. -3600 starts the adapter clock one hour behind
    // true time.
    clockOffsetMs_ = config_.adapter.clockOffsetS * 1000;
    adapter_.id = config_.adapter.id;

    collectors_.reserve(config_.collectors.size());
    for (const CollectorConfig& c : config_.collectors)
        collectors_.emplace_back(c, startLocalMs_, config_.seed);
    // lastReadings_ has one slot per collector, so a collector's position in collectors_ also
    // indexes its last reading; readCollector stores by that position.
    lastReadings_.resize(collectors_.size());
    for (const RelayConfig& r : config_.relays)
        relays_.emplace_back(r);

    std::weak_ptr<char> alive = alive_;
    // Each unplug window schedules an unplug after `from` ms and, unless `to` is negative, a
    // replug after `to` ms, both counted from construction; the IDs are kept so the destructor can
    // cancel them.
    for (const auto& [from, to] : config_.usbLine.unplugged) {
        lineTimers_.push_back(clock_.singleShot(from, [this, alive] {
            if (!alive.expired())
                unplug();
        }));
        if (to >= 0) {
            lineTimers_.push_back(clock_.singleShot(to, [this, alive] {
                if (!alive.expired())
                    replug();
            }));
        }
    }
    // Pings are counted from this anchor, so the n-th falls at startMonoMs_ + n * pingPeriodMs.
    pingAnchorMs_ = startMonoMs_;
    schedulePing();
}

SimulatorBackend::~SimulatorBackend()
{
    // alive_ is reset before cancelling, so any callback the Clock still runs sees an expired
    // pointer; report timers from scheduleReport are not tracked by ID and rely on that check
    // alone.
    alive_.reset();
    if (pingTimer_)
        clock_.cancel(pingTimer_);
    for (Clock::TimerId id : lineTimers_)
        clock_.cancel(id);
}

std::int64_t SimulatorBackend::trueNowMs() const
{
    // Example: started at local 10:00:00.000 with monotonic 5000, true time at monotonic 65000 is
    // 10:01:00.000.
    return startLocalMs_ + (clock_.monotonicMs() - startMonoMs_);
}

// ---- Transport -------------------------------------------------------------

void SimulatorBackend::connect(Events events)
{
    events_ = std::move(events);
    connected_ = true;
    // A new generation makes events posted under an earlier connection drop themselves in
    // postEvent, even if a disconnect and connect happened before they ran.
    ++generation_;
    // deliver drops reports that fell due before this moment.
    connectedSinceMs_ = clock_.monotonicMs();
    if (present_)
        postEvent([](const Events& e) {
            if (e.plugged)
                e.plugged();
        });
}

void SimulatorBackend::disconnect()
{
    connected_ = false;
    // events_ is kept; posted calls and deliver check connected_ and the generation, so the old
    // handlers receive nothing further.
    ++generation_;
}

bool SimulatorBackend::devicePresent() const
{
    return present_;
}

void SimulatorBackend::postEvent(const std::function<void(const Events&)>& call)
{
    // Without a link the event is dropped at once; otherwise it runs later on the Clock only if
    // the backend lives, the link is up and no connect or disconnect happened in between.
    if (!connected_)
        return;
    std::weak_ptr<char> alive = alive_;
    const std::uint64_t generation = generation_;
    clock_.post([this, alive, generation, call] {
        if (alive.expired() || !connected_ || generation != generation_)
            return;
        call(events_);
    });
}

void SimulatorBackend::write(const HidPayload& payload)
{
    if (!present_) {
        // Writes to an absent line are only counted, never logged as frames or dispatched.
        ++lostWrites_;
        return;
    }
    const std::int64_t now = clock_.monotonicMs();
    // The second report of an adapter-ID write is recognised only within 1000 ms of the head; e.g.
    // a head at 5000 and a write at 6200 are read without the tail. The flag is cleared on every
    // write, so only the very next write can be the tail.
    const bool tailExpected = adapterIdTailExpected_ && now - adapterIdHeadMs_ <= 1000;
    adapterIdTailExpected_ = false;
    // The lambda lets readFrame ask whether a relay controller answers to a given hi, lo.
    const DeviceFrame frame = readFrame(
        payload, tailExpected, [this](int hi, int lo) { return findRelay(hi, lo) != nullptr; });
    logFrame(frame.kind, payload);
    dispatch(frame, payload);
}

// ---- The line --------------------------------------------------------------

void SimulatorBackend::unplug()
{
    // A repeated unplug posts no second event.
    if (!present_)
        return;
    present_ = false;
    // A pending adapter-ID head is forgotten and the ping chain is stopped while the line is away.
    adapterIdTailExpected_ = false;
    if (pingTimer_) {
        clock_.cancel(pingTimer_);
        pingTimer_ = 0;
    }
    postEvent([](const Events& e) {
        if (e.unplugged)
            e.unplugged();
        if (e.changed)
            e.changed();
    });
}

void SimulatorBackend::replug()
{
    if (present_)
        return;
    present_ = true;
    // deliver discards any report sent before this moment, even one that falls due after the
    // replug.
    presentSinceMs_ = clock_.monotonicMs();
    postEvent([](const Events& e) {
        if (e.plugged)
            e.plugged();
        if (e.changed)
            e.changed();
    });
    // Pinging restarts from now, so the first ping comes one period after the replug rather than
    // on the old schedule.
    pingAnchorMs_ = clock_.monotonicMs();
    pingCount_ = 0;
    schedulePing();
}

void SimulatorBackend::schedulePing()
{
    if (config_.pingPeriodMs <= 0 || !present_ || !config_.adapter.present)
        return;
    // Due times come from the anchor and count, not from the previous firing, so late timers add
    // no drift; e.g. anchor 0, period 1000 and count 2 give due 3000.
    const std::int64_t due = pingAnchorMs_ + (pingCount_ + 1) * config_.pingPeriodMs;
    std::weak_ptr<char> alive = alive_;
    pingTimer_ = clock_.singleShot(due - clock_.monotonicMs(), [this, alive, due] {
        if (alive.expired())
            return;
        pingTimer_ = 0;
        ++pingCount_;
        HidPayload ping{};
        for (std::uint8_t i = 0; i < 8; ++i)
            ping[i] = std::uint8_t(i + 1);
        ++pingsSent_;
        // A ping is sent and due at the same moment, so deliver drops it only if the line returned
        // or the link connected after that moment.
        deliver(ping, due, due);
        // Each ping schedules the next; the chain ends once schedulePing finds the line away, the
        // period non-positive or no adapter.
        schedulePing();
    });
}

void SimulatorBackend::scheduleReport(std::int64_t delayMs, const HidPayload& payload,
                                      std::function<void()> onDelivered)
{
    std::weak_ptr<char> alive = alive_;
    const std::int64_t sentAt = clock_.monotonicMs();
    // Negative delays are clamped to zero for the due time, so deliver compares against a moment
    // not before sentAt.
    const std::int64_t due = sentAt + std::max<std::int64_t>(0, delayMs);
    clock_.singleShot(delayMs, [this, alive, payload, sentAt, due, done = std::move(onDelivered)] {
        if (alive.expired())
            return;
        // onDelivered runs before deliver's checks, so it fires even for a report that deliver
        // then drops.
        if (done)
            done();
        deliver(payload, sentAt, due);
    });
}

void SimulatorBackend::deliver(const HidPayload& payload, std::int64_t sentAtMs, std::int64_t dueMs)
{
    // A report is lost when the line was away since it left the device, or the
    // program's link was down when it arrived.
    if (!present_ || presentSinceMs_ > sentAtMs)
        return;
    if (!connected_ || connectedSinceMs_ > dueMs)
        return;
    // Only reports that pass the checks are logged; the log keeps the latest frameLogLimit
    // entries.
    sent_.push_back({payload, clock_.monotonicMs()});
    if (sent_.size() > config_.frameLogLimit)
        sent_.pop_front();
    if (events_.report)
        events_.report(payload);
}

// ---- Logs and state --------------------------------------------------------

void SimulatorBackend::logFrame(FrameKind kind, const HidPayload& payload)
{
    // Totals per kind survive the trimming of frames_, so frameCount still counts frames pushed
    // out of the bounded log.
    ++counts_[kind];
    frames_.push_back({kind, payload, clock_.monotonicMs(), clock_.now()});
    if (frames_.size() > config_.frameLogLimit)
        frames_.pop_front();
}

int SimulatorBackend::frameCount(FrameKind kind) const
{
    const auto it = counts_.find(kind);
    return it == counts_.end() ? 0 : it->second;
}

void SimulatorBackend::clearLogs()
{
    frames_.clear();
    sent_.clear();
    counts_.clear();
    // Only logs and counters are reset; device state, timers and connection stay as they are.
    lostWrites_ = 0;
    pingsSent_ = 0;
}

SimCollector* SimulatorBackend::findCollector(int hi, int lo)
{
    for (SimCollector& c : collectors_) {
        if (c.hi() == hi && c.lo() == lo)
            return &c;
    }
    return nullptr;
}

SimRelayController* SimulatorBackend::findRelay(int hi, int lo)
{
    for (SimRelayController& r : relays_) {
        if (r.hi() == hi && r.lo() == lo)
            return &r;
    }
    return nullptr;
}

// IDs are compared as text against current IDs, so lookups follow SetCollectorId changes; with
// duplicate IDs the first in bus order is found.
int SimulatorBackend::collectorIndex(const QString& id) const
{
    for (std::size_t i = 0; i < collectors_.size(); ++i) {
        if (collectors_[i].id() == id)
            return int(i);
    }
    return -1;
}

std::vector<QString> SimulatorBackend::collectorIds() const
{
    std::vector<QString> ids;
    for (const SimCollector& c : collectors_)
        ids.push_back(c.id());
    return ids;
}

std::optional<SimulatorBackend::CollectorReading>
SimulatorBackend::lastReading(const QString& collectorId) const
{
    const int i = collectorIndex(collectorId);
    if (i < 0)
        return std::nullopt;
    // The slot holds nullopt until a reading has been delivered, so a known collector can still
    // yield an empty optional.
    return lastReadings_[std::size_t(i)];
}

std::optional<std::array<bool, 8>> SimulatorBackend::relayStates(const QString& relayId) const
{
    for (const SimRelayController& r : relays_) {
        if (r.id() == relayId)
            return r.relays();
    }
    return std::nullopt;
}

std::optional<int> SimulatorBackend::collectorRate(const QString& collectorId) const
{
    const int i = collectorIndex(collectorId);
    if (i < 0)
        return std::nullopt;
    return collectors_[std::size_t(i)].rate();
}

SimulatorBackend::AdapterState SimulatorBackend::adapterState() const
{
    // The clock field is filled from the adapter clock at each call.
    AdapterState s = adapter_;
    s.clock = dateTimeOfLocalMs(adapterNowMs());
    return s;
}

std::optional<SimulatorBackend::BackupRecord>
SimulatorBackend::backupRecord(const QString& collectorId, int day, int slot) const
{
    const int i = collectorIndex(collectorId);
    // Day and slot map to record (day - 1) * 48 + slot; e.g. day 2, slot 5 is record 53.
    if (i < 0 || day < 1 || day > 31 || slot < 0 || slot >= SimCollector::RecordsPerDay)
        return std::nullopt;
    BackupRecord r;
    std::int64_t at = 0;
    r.memory = collectors_[std::size_t(i)].record((day - 1) * SimCollector::RecordsPerDay + slot,
                                                  adapterNowMs(), clockOffsetMs_, powerOff_, &at);
    // A slot counts as present only when its first byte is the record mark 220; otherwise time and
    // texts stay empty.
    r.present = r.memory[0] == SimCollector::RecordMark;
    if (r.present) {
        r.time = dateTimeOfLocalMs(at);
        for (int k = 0; k < 8; ++k)
            r.texts[std::size_t(k)] =
                decodeBackupText(r.memory[std::size_t(6 + k)], r.memory[std::size_t(14 + k)]);
    }
    return r;
}

std::optional<double> SimulatorBackend::modelTemperature(const QString& collectorId, int sensor,
                                                         const QDateTime& at) const
{
    const int i = collectorIndex(collectorId);
    if (i < 0 || sensor < 1 || sensor > 8)
        return std::nullopt;
    // Sensors are 1-based here and 0-based in SimCollector; the wall time is read as local ms
    // without time zone.
    return collectors_[std::size_t(i)].modelTemperature(sensor - 1, localMsOf(at));
}

// ---- Run-time changes ------------------------------------------------------

bool SimulatorBackend::setFault(const QString& deviceId, const FaultSpec& fault)
{
    // Fixed names are matched first, then collector IDs, then relay IDs; the first match takes the
    // fault.
    if (deviceId == QLatin1String("usbline")) {
        config_.usbLine.fault = fault;
        return true;
    }
    if (deviceId == QLatin1String("adapter")) {
        config_.adapter.fault = fault;
        return true;
    }
    const int i = collectorIndex(deviceId);
    if (i >= 0) {
        collectors_[std::size_t(i)].fault() = fault;
        return true;
    }
    for (SimRelayController& r : relays_) {
        if (r.id() == deviceId) {
            r.fault() = fault;
            return true;
        }
    }
    return false;
}

bool SimulatorBackend::setSensorFaulty(const QString& collectorId, int sensor, bool faulty)
{
    const int i = collectorIndex(collectorId);
    if (i < 0 || sensor < 1 || sensor > 8)
        return false;
    // The change goes to the collector's own config copy, not to config_.
    collectors_[std::size_t(i)].config().faulty[std::size_t(sensor - 1)] = faulty;
    return true;
}

bool SimulatorBackend::setSensorSwitchedOff(const QString& collectorId, int sensor, bool off)
{
    const int i = collectorIndex(collectorId);
    if (i < 0 || sensor < 1 || sensor > 8)
        return false;
    collectors_[std::size_t(i)].config().switchedOff[std::size_t(sensor - 1)] = off;
    return true;
}

bool SimulatorBackend::setFixedTemperature(const QString& collectorId, int sensor,
                                           std::optional<double> celsius)
{
    const int i = collectorIndex(collectorId);
    if (i < 0 || sensor < 1 || sensor > 8)
        return false;
    collectors_[std::size_t(i)].config().fixedC[std::size_t(sensor - 1)] = celsius;
    return true;
}

void SimulatorBackend::setCollectorPower(int n)
{
    // Any nonzero n counts as on and only on/off transitions touch the periods: turning off opens
    // a period ending at Never, turning on closes the last one at true now; e.g. off at T and on
    // at T + 60000 give [T, T + 60000).
    const bool wasOn = adapter_.collectorPower != 0;
    adapter_.collectorPower = n;
    const bool on = n != 0;
    if (wasOn && !on)
        powerOff_.push_back({trueNowMs(), Never});
    else if (!wasOn && on && !powerOff_.empty())
        powerOff_.back().second = trueNowMs();
}
