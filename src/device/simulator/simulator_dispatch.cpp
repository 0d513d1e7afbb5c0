// How the simulated devices react to a received frame and how their answers
// travel back, shaped by the faults of the answering device.
#include "device/simulator/simulator_backend.h"

#include "device/simulator/sim_time.h"

#include <algorithm>

namespace {

// Collector rates are compared with this code; a collector on any other rate answers with garbage
// of the same length.
constexpr int UplinkRate = 24; // the adapter listens to the collectors at 2400 baud
// A backup read returns at most two 22-byte records, whatever count the frame asks for.
constexpr int MaxRecordsPerRead = 2;
constexpr int ExtraReportGapMs = 10;

// Copies up to count bytes from `from` into a zeroed 64-byte payload starting at `at`, stopping at
// either end; e.g. from 0, count 5, at 59 fills bytes 59..63.
HidPayload payloadOf(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count,
                     std::size_t at)
{
    HidPayload p{};
    for (std::size_t i = 0; i < count && at + i < p.size() && from + i < bytes.size(); ++i)
        p[at + i] = bytes[from + i];
    return p;
}

std::vector<std::uint8_t> bytesOf(const std::array<std::uint8_t, 22>& a)
{
    return {a.begin(), a.end()};
}

} // namespace

void SimulatorBackend::dispatch(const DeviceFrame& frame, const HidPayload& payload)
{
    // Line frames are handled before the adapter check, so the line answers its version even when
    // no adapter is configured.
    switch (frame.kind) {
    case FrameKind::QueryUsbLine:
        // The line's gate is consulted only for this query, so its request count covers
        // QueryUsbLine alone.
        if (usbLineGate_.admits(config_.usbLine.fault)) {
            const auto& v = config_.usbLine.version;
            // 243, 100 echo the question; the version follows the 254 mark after
            // the line's name "HID" and its hardware revision.
            answer({243, 100, 254, 'H', 'I', 'D', 1, v[0], v[1], v[2], v[3]},
                   config_.usbLine.latencyMs, config_.usbLine.fault, -1);
        }
        return;
    case FrameKind::InitUsbLine:
    case FrameKind::PingAnswer:
    case FrameKind::Unknown:
        return;
    default:
        break;
    }
    // Without an adapter no frame reaches the bus, so collectors and relays stay silent too.
    if (!config_.adapter.present)
        return;
    switch (frame.kind) {
    case FrameKind::ReadCollector:
        readCollector(frame);
        break;
    case FrameKind::SetRelays:
        setRelays(frame);
        break;
    case FrameKind::ReadBackupRecord:
        readBackup(frame);
        break;
    case FrameKind::TestCollector:
    case FrameKind::SetCollectorId:
    case FrameKind::SetCollectorRate:
        handleBroadcast(frame);
        break;
    default:
        handleAdapterFrame(frame, payload);
        break;
    }
}

void SimulatorBackend::handleAdapterFrame(const DeviceFrame& frame, const HidPayload& payload)
{
    const AdapterConfig& a = config_.adapter;
    switch (frame.kind) {
    case FrameKind::KeepAwake:
        adapter_.relayReleased = false;
        break;
    case FrameKind::AdapterRelayOff:
        adapter_.relayReleased = true;
        break;
    case FrameKind::CollectorPower:
        setCollectorPower(frame.value);
        break;
    case FrameKind::BuzzerSwitch:
        adapter_.buzzer = frame.value;
        break;
    case FrameKind::SetAdapterClock:
        setAdapterClock(payload);
        break;
    case FrameKind::WriteAdapterId:
        // Bytes 5..7 are held and the tail armed for the next write within 1000 ms (see write);
        // the fourth ID byte comes from the tail's value.
        adapterIdHead_ = {payload[5], payload[6], payload[7]};
        adapterIdTailExpected_ = true;
        adapterIdHeadMs_ = clock_.monotonicMs();
        break;
    case FrameKind::AdapterIdTail:
        adapter_.id = {adapterIdHead_[0], adapterIdHead_[1], adapterIdHead_[2],
                       std::uint8_t(frame.value)};
        break;
    case FrameKind::QueryAdapter:
        // QueryAdapter and ReadAdapterClock share adapterGate_, so a fault counting requests
        // counts both kinds together.
        if (adapterGate_.admits(a.fault)) {
            const auto& id = adapter_.id;
            answer({246, 247, 248, 99, 96, id[0], id[1], id[2], id[3], a.firmware[0], a.firmware[1],
                    std::uint8_t(adapter_.buzzer), std::uint8_t(adapter_.collectorPower)},
                   a.latencyMs, a.fault, -1);
        }
        break;
    case FrameKind::ReadAdapterClock:
        if (adapterGate_.admits(a.fault)) {
            // The reply carries a two-digit year and Qt's day of week, 1 for Monday to 7 for
            // Sunday; e.g. year 2031 gives 31.
            const QDateTime t = dateTimeOfLocalMs(adapterNowMs());
            const QDate d = t.date();
            answer({246, 247, 248, 114, 117, std::uint8_t(d.year() % 100), std::uint8_t(d.month()),
                    std::uint8_t(d.day()), std::uint8_t(t.time().hour()),
                    std::uint8_t(t.time().minute()), std::uint8_t(t.time().second()),
                    std::uint8_t(d.dayOfWeek())},
                   a.latencyMs, a.fault, -1);
        }
        break;
    default:
        break;
    }
}

void SimulatorBackend::setAdapterClock(const HidPayload& p)
{
    // Bytes 5..10 are yy, mm, dd, hh, nn, ss with yy meaning 20yy; setting only moves
    // clockOffsetMs_, so the adapter clock keeps running with true time from the set value.
    const QDate date(2000 + p[5], p[6], p[7]);
    if (!date.isValid() || p[8] > 23 || p[9] > 59 || p[10] > 59)
        return; // the adapter keeps its clock on an impossible date
    const std::int64_t set = localMsOf(date.year(), date.month(), date.day(), p[8], p[9], p[10]);
    // E.g. true time 12:00:00 and a set time of 12:05:00 give an offset of +300000 ms.
    clockOffsetMs_ = set - trueNowMs();
}

std::vector<SimCollector*> SimulatorBackend::answeringCollectors(int hi, int lo)
{
    std::vector<SimCollector*> out;
    // Every matching collector's gate is consulted, so each counts the request even when several
    // share the ID.
    if (!collectorsPowered())
        return out;
    for (SimCollector& c : collectors_) {
        if (c.hi() == hi && c.lo() == lo && c.gate().admits(c.fault()))
            out.push_back(&c);
    }
    return out;
}

void SimulatorBackend::readCollector(const DeviceFrame& frame)
{
    const std::vector<SimCollector*> answering = answeringCollectors(frame.hi, frame.lo);
    if (answering.empty())
        return;
    // The first collector in bus order supplies the latency and faults that shape the answer.
    SimCollector* c = answering.front();
    const int latency = c->config().latencyMs.value_or(config_.latencyMs);
    if (answering.size() > 1) { // two collectors with one ID: their answers collide
        answer(garbage(22), latency, c->fault(), -1);
        return;
    }
    CollectorReading reading;
    reading.reply = c->reading(trueNowMs(), &reading.temperatureC);
    reading.texts = decodeReadingTexts(reading.reply);
    // The position, not the pointer, is captured for the delivery callback.
    const std::size_t index = std::size_t(c - collectors_.data());
    // A collector on another rate still measures, and its true reading is stored as the last
    // reading; only the bytes sent are garbage.
    std::vector<std::uint8_t> bytes =
        c->rate() == UplinkRate ? bytesOf(reading.reply) : garbage(reading.reply.size());
    // idPos 3 lets a foreignId fault replace b3, b4; the reading is stored when the first report's
    // timer fires.
    answer(std::move(bytes), latency, c->fault(), 3, [this, index, reading]() mutable {
        reading.monotonicMs = clock_.monotonicMs();
        lastReadings_[index] = reading;
    });
}

void SimulatorBackend::setRelays(const DeviceFrame& frame)
{
    SimRelayController* r = findRelay(frame.hi, frame.lo);
    // The mask is applied before the echo is sent, so it takes effect even if the echo is later
    // lost.
    if (!r || !r->gate().admits(r->fault()))
        return;
    const auto echo = r->apply(frame.value);
    answer(bytesOf(echo), r->config().latencyMs.value_or(config_.latencyMs), r->fault(), 3);
}

void SimulatorBackend::readBackup(const DeviceFrame& frame)
{
    const std::vector<SimCollector*> answering = answeringCollectors(frame.hi, frame.lo);
    if (answering.empty())
        return;
    SimCollector* c = answering.front();
    // E.g. a request for 5 records at address 44 reads bytes 44..87, records 2 and 3.
    const int records = std::min(frame.value, MaxRecordsPerRead);
    std::vector<std::uint8_t> bytes{std::uint8_t(c->hi()), std::uint8_t(c->lo())};
    const auto memory = c->memory(frame.address, records * SimCollector::RecordBytes,
                                  adapterNowMs(), clockOffsetMs_, powerOff_);
    bytes.insert(bytes.end(), memory.begin(), memory.end());
    // The reply is the ID then memory; a wrong rate or a shared ID turns all of it to garbage of
    // the same length. idPos 0 lets a foreignId fault replace the leading hi, lo.
    if (c->rate() != UplinkRate || answering.size() > 1)
        bytes = garbage(bytes.size());
    answer(std::move(bytes), c->config().latencyMs.value_or(config_.latencyMs), c->fault(), 0);
}

void SimulatorBackend::handleBroadcast(const DeviceFrame& frame)
{
    if (!collectorsPowered())
        return;
    // SetCollectorRate is silent and reaches every collector regardless of its gate; codes other
    // than 24 and 48 are ignored.
    if (frame.kind == FrameKind::SetCollectorRate) {
        if (frame.value == 24 || frame.value == 48) {
            for (SimCollector& c : collectors_)
                c.setRate(frame.value);
        }
        return;
    }
    // E.g. hi 12 and lo 34 need value 46; the ID 0, 0 is refused.
    if (frame.kind == FrameKind::SetCollectorId &&
        (frame.hi > 99 || frame.lo > 99 || frame.hi + frame.lo != frame.value ||
         frame.hi + frame.lo == 0))
        return; // a damaged frame: the check byte does not match
    std::vector<SimCollector*> answering;
    // Every collector whose gate admits takes the new ID, so after a SetCollectorId broadcast all
    // answering collectors share it; those held silent keep their old ID.
    for (SimCollector& c : collectors_) {
        if (!c.gate().admits(c.fault()))
            continue;
        if (frame.kind == FrameKind::SetCollectorId)
            c.setId(frame.hi, frame.lo);
        answering.push_back(&c);
    }
    if (answering.empty())
        return;
    SimCollector* c = answering.front();
    const auto reply = c->reading(trueNowMs(), nullptr);
    std::vector<std::uint8_t> bytes = answering.size() == 1 && c->rate() == UplinkRate
                                          ? bytesOf(reply)
                                          : garbage(reply.size()); // answers collide on the bus
    answer(std::move(bytes), c->config().latencyMs.value_or(config_.latencyMs), c->fault(), 3);
}

void SimulatorBackend::answer(std::vector<std::uint8_t> reply, int latencyMs,
                              const FaultSpec& fault, int idPos, std::function<void()> onDelivered)
{
    int hi = 0, lo = 0;
    // A foreignId fault overwrites the two ID bytes only when both lie inside the reply and the
    // text parses.
    if (idPos >= 0 && std::size_t(idPos + 1) < reply.size() && !fault.foreignId.isEmpty() &&
        parseIdText(fault.foreignId, &hi, &lo)) {
        reply[std::size_t(idPos)] = std::uint8_t(hi);
        reply[std::size_t(idPos + 1)] = std::uint8_t(lo);
    }
    if (fault.corruptPos >= 0 && std::size_t(fault.corruptPos) < reply.size()) {
        std::uint8_t& b = reply[std::size_t(fault.corruptPos)];
        // A negative corruptValue flips every bit instead; e.g. 0x3C becomes 0xC3.
        b = fault.corruptValue >= 0 ? std::uint8_t(fault.corruptValue) : std::uint8_t(~b);
    }
    // The lead byte is lost or added after the ID and corruption, so fault positions refer to the
    // unshifted reply.
    if (fault.leadLost && !reply.empty())
        reply.erase(reply.begin());
    if (fault.leadExtra)
        reply.insert(reply.begin(), randomByte());

    // lateMs replaces the device latency rather than adding to it.
    const std::int64_t delay = fault.lateMs > 0 ? fault.lateMs : latencyMs;
    // Each noise report is 64 random bytes, scheduled with the same delay as the reply.
    for (int i = 0; i < fault.noiseReports; ++i) {
        const auto noise = garbage(64);
        scheduleReport(delay, payloadOf(noise, 0, 64, 0));
    }
    // Replies longer than 64 bytes are cut to one report's worth.
    const std::size_t size = std::min<std::size_t>(reply.size(), 64);
    std::int64_t last = delay;
    if (fault.splitAt > 0 && std::size_t(fault.splitAt) < size) {
        // The first part ends its report, so the two reports read on as one text.
        const std::size_t first = std::size_t(fault.splitAt);
        // E.g. splitAt 4 on an 11-byte reply puts bytes 0..3 at 60..63 of the first report and
        // bytes 4..10 at 0..6 of the second, sent splitGapMs later, never earlier; onDelivered
        // follows the first part.
        scheduleReport(delay, payloadOf(reply, 0, first, 64 - first), std::move(onDelivered));
        last = delay + std::max(0, fault.splitGapMs);
        scheduleReport(last, payloadOf(reply, first, size - first, 0));
    } else {
        scheduleReport(delay, payloadOf(reply, 0, size, 0), std::move(onDelivered));
    }
    // Extra copies follow the last part in 10 ms steps; e.g. two extras after a delay of 50 come
    // at 60 and 70.
    for (int i = 1; i <= fault.extraReports; ++i)
        scheduleReport(last + i * ExtraReportGapMs, payloadOf(reply, 0, size, 0));
}

std::uint8_t SimulatorBackend::randomByte()
{
    // Each call advances noiseCounter_, so the sequence is fixed by the seed and the number of
    // earlier calls; the top 8 bits of the mixed value are used.
    return std::uint8_t(mixBits(config_.seed * 0x100000001B3ULL + ++noiseCounter_) >> 56);
}

std::vector<std::uint8_t> SimulatorBackend::garbage(std::size_t length)
{
    // Line noise: never a reply mark (246, 248) and never a keep-alive question.
    std::vector<std::uint8_t> bytes(length);
    for (std::uint8_t& b : bytes) {
        do {
            b = randomByte();
        } while (b == 246 || b == 248);
    }
    // Only the first byte is checked: a noise report beginning with 1 could read like the ping
    // report, whose payload starts 1, 2, 3.
    if (!bytes.empty() && bytes[0] == 1)
        bytes[0] = 0;
    return bytes;
}
