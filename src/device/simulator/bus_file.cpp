/*
 * Turns the text of a bus file into a BusConfig. parseBusText walks the lines, skips blank and
 * comment lines, and passes each "[section]" header and "key = value" line to a BusFileReader. The
 * reader starts from a default BusConfig with no collectors or relays and fills in whichever part
 * the current section names. Every helper reports bad input by throwing a ParseError through
 * fail(). parseBusText catches it at the line that caused it, turns it into "line N: text" and
 * returns nothing. Relative times count from the start time converted to local ms, and
 * parseFaultSpec reuses the same fault grammar for a single fault text.
 */
#include "device/simulator/bus_file.h"

#include "device/simulator/sim_time.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Carries only the message. It is caught in parseBusText and parseFaultSpec, which add the line
// number or pass the message on.
struct ParseError {
    QString text;
};

[[noreturn]] void fail(const QString& text)
{
    throw ParseError{text};
}

// The value must be a whole number within [min, max], bounds included. "1.5", "" and out-of-range
// numbers all fail with the range in the message.
std::int64_t toInt(const QString& value, std::int64_t min, std::int64_t max)
{
    bool ok = false;
    const qlonglong v = value.trimmed().toLongLong(&ok);
    if (!ok || v < min || v > max)
        fail(QStringLiteral("\"%1\" is not a whole number from %2 to %3")
                 .arg(value)
                 .arg(min)
                 .arg(max));
    return v;
}

double toDouble(const QString& value)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok)
        fail(QStringLiteral("\"%1\" is not a number").arg(value));
    return v;
}

// Only "0" and "1" are accepted, so "true" or "yes" fails.
bool toFlag(const QString& value)
{
    return toInt(value, 0, 1) == 1;
}

// An empty value still gives one empty item, and "1,,3" gives an empty middle item, so callers
// skip or handle empty items themselves.
QStringList listOf(const QString& value)
{
    QStringList items = value.split(QLatin1Char(','));
    for (QString& s : items)
        s = s.trimmed();
    return items;
}

// A relative time ("-36h", "+2d", "90m", "-30s") or "yyyy-mm-dd hh:mm[:ss]", in local ms.
std::int64_t toTime(const QString& value, std::int64_t startMs)
{
    const QString v = value.trimmed();
    // Accepts an optional sign and decimals, e.g. "-36h" gives -36 × 3,600,000 = -129,600,000 ms
    // added to startMs, and "1.5d" gives 129,600,000 ms.
    static const QRegularExpression relative(QStringLiteral("^([+-]?\\d+(?:\\.\\d+)?)([smhd])$"));
    if (const auto m = relative.match(v); m.hasMatch()) {
        const double n = m.captured(1).toDouble();
        const QChar unit = m.captured(2).at(0);
        const double unitMs = unit == QLatin1Char('s')   ? 1000.0
                              : unit == QLatin1Char('m') ? 60000.0
                              : unit == QLatin1Char('h') ? 3600000.0
                                                         : 86400000.0;
        // A simulated bus spans days or months, never centuries.
        const double offsetMs = n * unitMs;
        // The limit is about 3.16e12 ms, which keeps the conversion to int64 and the sum with
        // startMs well in range.
        constexpr double kLimitMs = 100.0 * 366 * 86400000.0;
        if (!(offsetMs > -kLimitMs && offsetMs < kLimitMs))
            fail(QStringLiteral("\"%1\" is more than 100 years away").arg(value));
        return startMs + std::int64_t(offsetMs);
    }
    // The form with seconds is tried first. A valid date is converted to local ms independently of
    // startMs.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const QDateTime t = QDateTime::fromString(v, QLatin1String(format));
        if (t.isValid())
            return localMsOf(t);
    }
    // fail never returns, so no return value is needed after it.
    fail(
        QStringLiteral("\"%1\" is neither a relative time (-36h) nor yyyy-mm-dd hh:mm").arg(value));
}

// Takes sensor numbers 1..8, e.g. "1,3" marks sensors 1 and 3. Repeats are harmless, and an empty
// value leaves all eight unmarked.
std::array<bool, 8> sensorSet(const QString& value)
{
    std::array<bool, 8> set{};
    for (const QString& item : listOf(value)) {
        if (!item.isEmpty())
            set[std::size_t(toInt(item, 1, 8) - 1)] = true;
    }
    return set;
}

// Items beyond the given ones keep their value-initialised state (0.0 or no value). An empty value
// still passes one empty item to convert.
template <class T, class F> std::array<T, 8> eightValues(const QString& value, F convert)
{
    const QStringList items = listOf(value);
    if (items.size() > 8)
        fail(QStringLiteral("more than eight values"));
    std::array<T, 8> out{};
    for (int i = 0; i < items.size(); ++i)
        out[std::size_t(i)] = convert(items[i]);
    return out;
}

template <std::size_t N> std::array<std::uint8_t, N> dottedBytes(const QString& value)
{
    const QStringList parts = value.trimmed().split(QLatin1Char('.'));
    if (parts.size() != int(N))
        fail(QStringLiteral("\"%1\" needs %2 numbers joined by \".\"").arg(value).arg(N));
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = std::uint8_t(toInt(parts[int(i)], 0, 255));
    return out;
}

// The eight digits are split into four pairs, e.g. "10000000" gives {10, 0, 0, 0}.
std::array<std::uint8_t, 4> adapterId(const QString& value)
{
    const QString v = value.trimmed();
    if (v.size() != 8 || !QRegularExpression(QStringLiteral("^\\d{8}$")).match(v).hasMatch())
        fail(QStringLiteral("the adapter ID \"%1\" needs eight digits").arg(value));
    return {std::uint8_t(v.mid(0, 2).toInt()), std::uint8_t(v.mid(2, 2).toInt()),
            std::uint8_t(v.mid(4, 2).toInt()), std::uint8_t(v.mid(6, 2).toInt())};
}

// Items are "FROM-TO" in ms, and an open end means never plugged back, e.g. "1000-5000, 20000-"
// gives (1000, 5000) and (20000, -1). Because dash <= 0 is rejected, FROM cannot be negative or
// missing. TO must be greater than FROM.
std::vector<std::pair<std::int64_t, std::int64_t>> unplugPeriods(const QString& value)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const QString& item : listOf(value)) {
        if (item.isEmpty())
            continue;
        const int dash = item.indexOf(QLatin1Char('-'));
        if (dash <= 0)
            fail(QStringLiteral("\"%1\" is no period FROM-TO").arg(item));
        const std::int64_t from = toInt(item.left(dash), 0, std::int64_t(1) << 50);
        const QString rest = item.mid(dash + 1).trimmed();
        const std::int64_t to = rest.isEmpty() ? -1 : toInt(rest, 0, std::int64_t(1) << 50);
        if (!rest.isEmpty() && to <= from)
            fail(QStringLiteral("the period %1 ends before it starts").arg(item));
        out.emplace_back(from, to);
    }
    return out;
}

// An item is "name" or "name:value[:value]", with the name case-insensitive. maxArgs counts the
// name too: split and corrupt take up to two values, silent and lead-* take none, and the others
// take one. arg(i) fails when a required value is missing.
void applyFaultItem(const QString& item, FaultSpec& f)
{
    const QStringList p = item.split(QLatin1Char(':'));
    const QString name = p[0].trimmed().toLower();
    const auto arg = [&](int i) -> QString {
        if (i >= p.size())
            fail(QStringLiteral("the fault \"%1\" needs a value").arg(item));
        return p[i];
    };
    const int maxArgs = name == QLatin1String("split") || name == QLatin1String("corrupt") ? 3
                        : name == QLatin1String("silent") || name.startsWith(QLatin1String("lead-"))
                            ? 1
                            : 2;
    if (p.size() > maxArgs)
        fail(QStringLiteral("too many values in the fault \"%1\"").arg(item));
    if (name == QLatin1String("silent")) {
        f.silent = true;
    } else if (name == QLatin1String("attempt")) {
        // A value of 1 is accepted but answers every request, the same as the default.
        f.answerOnAttempt = int(toInt(arg(1), 1, 1000));
    } else if (name == QLatin1String("late")) {
        // A bare "late" uses DefaultLateMs (9000 ms). "late:2500" delays the answer by 2500 ms.
        f.lateMs = p.size() > 1 ? int(toInt(p[1], 1, 3600000)) : FaultSpec::DefaultLateMs;
    } else if (name == QLatin1String("split")) {
        // "split:5:200" sends 5 bytes first and the rest 200 ms later. Without a third value the
        // gap stays at its default.
        f.splitAt = int(toInt(arg(1), 1, 63));
        if (p.size() > 2)
            f.splitGapMs = int(toInt(p[2], 0, 3600000));
    } else if (name == QLatin1String("corrupt")) {
        // Without a replacement value, corruptValue stays -1, which inverts the bits of that byte.
        f.corruptPos = int(toInt(arg(1), 0, 63));
        if (p.size() > 2)
            f.corruptValue = int(toInt(p[2], 0, 255));
    } else if (name == QLatin1String("foreign")) {
        if (!parseIdText(arg(1), nullptr, nullptr))
            fail(QStringLiteral("\"%1\" is no four-digit ID").arg(p[1]));
        // The ID was checked by parseIdText above, and it is stored trimmed, e.g. " 0223" becomes
        // "0223".
        f.foreignId = p[1].trimmed();
    } else if (name == QLatin1String("extra")) {
        f.extraReports = int(toInt(arg(1), 1, 100));
    } else if (name == QLatin1String("noise")) {
        f.noiseReports = int(toInt(arg(1), 1, 100));
    } else if (name == QLatin1String("lead-lost")) {
        f.leadLost = true;
    } else if (name == QLatin1String("lead-extra")) {
        f.leadExtra = true;
    } else {
        fail(QStringLiteral("unknown fault \"%1\"").arg(p[0].trimmed()));
    }
}

// Items apply in order to one FaultSpec that starts well-behaved, so a later item of the same kind
// overrides an earlier one. An empty value gives a well-behaved device.
FaultSpec faultOf(const QString& value)
{
    FaultSpec f;
    for (const QString& item : listOf(value)) {
        if (!item.isEmpty())
            applyFaultItem(item, f);
    }
    return f;
}

// Fails unless the text is four ASCII digits, and returns it without surrounding spaces.
QString checkedId(const QString& text)
{
    if (!parseIdText(text, nullptr, nullptr))
        fail(QStringLiteral("\"%1\" is no four-digit ID").arg(text));
    return text.trimmed();
}

// section_ tells which part of bus_ the following keys fill. index_ holds the position of the
// current collector or relay instead of a reference, because a later push_back into the same
// vector can reallocate it.
class BusFileReader {
public:
    explicit BusFileReader(std::int64_t startMs) : startMs_(startMs) {}

    void section(const QString& header);
    void key(const QString& name, const QString& value);
    BusConfig finish();

private:
    enum class Section { None, Bus, UsbLine, Adapter, Collector, Relay };

    void busKey(const QString& k, const QString& v);
    void usbLineKey(const QString& k, const QString& v);
    void adapterKey(const QString& k, const QString& v);
    void collectorKey(CollectorConfig& c, const QString& k, const QString& v);
    void relayKey(RelayConfig& r, const QString& k, const QString& v);
    [[noreturn]] static void unknownKey(const QString& k)
    {
        fail(QStringLiteral("unknown key \"%1\"").arg(k));
    }

    std::int64_t startMs_;
    BusConfig bus_;
    Section section_ = Section::None;
    // Only meaningful while section_ is Collector or Relay.
    std::size_t index_ = 0;
};

void BusFileReader::section(const QString& header)
{
    // simplified() collapses runs of spaces, so "Collector   1001" gives the words "collector" and
    // "1001". Device sections need exactly one ID, and the other sections need none.
    const QStringList words = header.simplified().split(QLatin1Char(' '));
    const QString kind = words[0].toLower();
    const bool device = kind == QLatin1String("collector") || kind == QLatin1String("relay");
    if (words.size() != (device ? 2 : 1))
        fail(QStringLiteral("unknown section [%1]").arg(header));
    if (kind == QLatin1String("bus")) {
        section_ = Section::Bus;
    } else if (kind == QLatin1String("usbline")) {
        section_ = Section::UsbLine;
    } else if (kind == QLatin1String("adapter")) {
        section_ = Section::Adapter;
    } else if (device) {
        const QString id = checkedId(words[1]);
        const bool collector = kind == QLatin1String("collector");
        auto& list = bus_.collectors;
        auto& relays = bus_.relays;
        const auto sameCollector = [&](const CollectorConfig& c) { return c.id == id; };
        const auto sameRelay = [&](const RelayConfig& r) { return r.id == id; };
        const auto c = std::find_if(list.begin(), list.end(), sameCollector);
        const auto r = std::find_if(relays.begin(), relays.end(), sameRelay);
        // An ID can be a collector or a relay controller but not both. Repeating a section of the
        // same kind reopens the existing entry, and later keys change it.
        if ((collector && r != relays.end()) || (!collector && c != list.end()))
            fail(QStringLiteral("the ID %1 names a collector and a relay controller").arg(id));
        if (collector) {
            if (c == list.end()) {
                CollectorConfig fresh;
                fresh.id = id;
                // A new collector is poured at the start time unless a pour key says otherwise.
                fresh.pour.pourMs = startMs_;
                list.push_back(fresh);
            }
            // The search is repeated because push_back may invalidate the iterator c. The same
            // applies to relays below.
            index_ =
                std::size_t(std::find_if(list.begin(), list.end(), sameCollector) - list.begin());
            section_ = Section::Collector;
        } else {
            if (r == relays.end()) {
                RelayConfig fresh;
                fresh.id = id;
                relays.push_back(fresh);
            }
            index_ =
                std::size_t(std::find_if(relays.begin(), relays.end(), sameRelay) - relays.begin());
            section_ = Section::Relay;
        }
    } else {
        fail(QStringLiteral("unknown section [%1]").arg(header));
    }
}

void BusFileReader::key(const QString& name, const QString& value)
{
    // Key names are matched trimmed and in lower case, so "Latency_MS" works.
    const QString k = name.trimmed().toLower();
    switch (section_) {
    case Section::None:
        // fail never returns, so this case does not fall through.
        fail(QStringLiteral("\"%1\" stands before the first section").arg(k));
    case Section::Bus:
        return busKey(k, value);
    case Section::UsbLine:
        return usbLineKey(k, value);
    case Section::Adapter:
        return adapterKey(k, value);
    case Section::Collector:
        return collectorKey(bus_.collectors[index_], k, value);
    case Section::Relay:
        return relayKey(bus_.relays[index_], k, value);
    }
}

void BusFileReader::busKey(const QString& k, const QString& v)
{
    if (k == QLatin1String("seed")) {
        bool ok = false;
        // Accepts any unsigned 64-bit number.
        bus_.seed = v.trimmed().toULongLong(&ok);
        if (!ok)
            fail(QStringLiteral("\"%1\" is no seed").arg(v));
    } else if (k == QLatin1String("latency_ms")) {
        bus_.latencyMs = int(toInt(v, 0, 3600000));
    } else if (k == QLatin1String("ping_period_ms")) {
        bus_.pingPeriodMs = int(toInt(v, 0, 3600000));
    } else if (k == QLatin1String("frame_log_limit")) {
        // At least one entry is kept.
        bus_.frameLogLimit = std::size_t(toInt(v, 1, 100000000));
    } else if (k == QLatin1String("devices")) {
        // This replaces both device lists with those of defaultBus or with empty ones, dropping
        // any collector or relay sections read before it. It should therefore come before them,
        // and a later "[collector 1001]" then edits the default 1001.
        const QString which = v.trimmed().toLower();
        if (which != QLatin1String("default") && which != QLatin1String("none"))
            fail(QStringLiteral("devices is \"default\" or \"none\""));
        const BusConfig d = which == QLatin1String("default") ? defaultBus(startMs_) : BusConfig{};
        bus_.collectors = d.collectors;
        bus_.relays = d.relays;
    } else {
        unknownKey(k);
    }
}

void BusFileReader::usbLineKey(const QString& k, const QString& v)
{
    UsbLineConfig& u = bus_.usbLine;
    if (k == QLatin1String("present"))
        u.present = toFlag(v);
    else if (k == QLatin1String("version"))
        u.version = dottedBytes<4>(v);
    else if (k == QLatin1String("latency_ms"))
        u.latencyMs = int(toInt(v, 0, 3600000));
    else if (k == QLatin1String("unplug"))
        u.unplugged = unplugPeriods(v);
    else if (k == QLatin1String("fault"))
        u.fault = faultOf(v);
    else
        unknownKey(k);
}

void BusFileReader::adapterKey(const QString& k, const QString& v)
{
    AdapterConfig& a = bus_.adapter;
    if (k == QLatin1String("present"))
        a.present = toFlag(v);
    else if (k == QLatin1String("id"))
        a.id = adapterId(v);
    else if (k == QLatin1String("firmware"))
        a.firmware = dottedBytes<2>(v);
    else if (k == QLatin1String("clock_offset_s"))
        a.clockOffsetS = toInt(v, -(std::int64_t(1) << 40), std::int64_t(1) << 40);
    else if (k == QLatin1String("latency_ms"))
        a.latencyMs = int(toInt(v, 0, 3600000));
    else if (k == QLatin1String("fault"))
        a.fault = faultOf(v);
    else
        unknownKey(k);
}

void BusFileReader::collectorKey(CollectorConfig& c, const QString& k, const QString& v)
{
    if (k == QLatin1String("layout")) {
        c.layout = int(toInt(v, 0, 255));
        // A number in 0..255 that is not one of the three layouts fails here.
        if (c.layout != 250 && c.layout != 55 && c.layout != 0)
            fail(QStringLiteral("the layout is 250, 55 or 0"));
    } else if (k == QLatin1String("pour")) {
        c.pour.pourMs = toTime(v, startMs_);
    } else if (k == QLatin1String("placement")) {
        c.pour.placementC = toDouble(v);
    } else if (k == QLatin1String("ambient")) {
        c.pour.ambientC = toDouble(v);
    } else if (k == QLatin1String("swing")) {
        c.pour.swingC = toDouble(v);
    } else if (k == QLatin1String("rise")) {
        c.pour.riseC = toDouble(v);
    } else if (k == QLatin1String("depth")) {
        // Unlike fixed, depth needs all eight values, because a missing depth would silently
        // become 0.0 (surface).
        if (listOf(v).size() != 8)
            fail(QStringLiteral("depth needs eight values"));
        c.pour.depth = eightValues<double>(v, toDouble);
    } else if (k == QLatin1String("faulty")) {
        c.faulty = sensorSet(v);
    } else if (k == QLatin1String("off")) {
        c.switchedOff = sensorSet(v);
    } else if (k == QLatin1String("fixed")) {
        // Empty items leave a sensor on its curve, e.g. "20,,22" fixes sensors 1 and 3 only, and
        // sensors not listed stay on their curves too.
        c.fixedC = eightValues<std::optional<double>>(v, [](const QString& s) {
            return s.isEmpty() ? std::optional<double>() : std::optional<double>(toDouble(s));
        });
    } else if (k == QLatin1String("rate")) {
        // The rate is given in baud and stored divided by 100, e.g. 4800 gives 48.
        const std::int64_t baud = toInt(v, 0, 100000);
        if (baud != 2400 && baud != 4800)
            fail(QStringLiteral("the rate is 2400 or 4800"));
        c.rate = int(baud / 100);
    } else if (k == QLatin1String("recording_since")) {
        c.recordingSinceMs = toTime(v, startMs_);
    } else if (k == QLatin1String("no_record")) {
        // Each no_record key replaces the earlier list instead of adding to it.
        c.noRecordMs.clear();
        for (const QString& item : listOf(v)) {
            if (!item.isEmpty())
                c.noRecordMs.push_back(toTime(item, startMs_));
        }
    } else if (k == QLatin1String("latency_ms")) {
        c.latencyMs = int(toInt(v, 0, 3600000));
    } else if (k == QLatin1String("fault")) {
        c.fault = faultOf(v);
    } else {
        unknownKey(k);
    }
}

void BusFileReader::relayKey(RelayConfig& r, const QString& k, const QString& v)
{
    if (k == QLatin1String("relays")) {
        const QString bits = v.trimmed();
        // Character i sets relay i+1, e.g. "10000001" closes relays 1 and 8.
        if (bits.size() != 8 || bits.contains(QRegularExpression(QStringLiteral("[^01]"))))
            fail(QStringLiteral("relays needs eight characters 0 or 1"));
        for (int i = 0; i < 8; ++i)
            r.relays[std::size_t(i)] = bits[i] == QLatin1Char('1');
    } else if (k == QLatin1String("latency_ms")) {
        r.latencyMs = int(toInt(v, 0, 3600000));
    } else if (k == QLatin1String("fault")) {
        r.fault = faultOf(v);
    } else {
        unknownKey(k);
    }
}

BusConfig BusFileReader::finish()
{
    // Returns a copy, so the reader can be discarded afterwards.
    return bus_;
}

} // namespace

std::optional<BusConfig> parseBusText(const QString& text, const QDateTime& start, QString* error)
{
    BusFileReader reader(localMsOf(start));
    // Lines of CRLF text keep a '\r', which the trim below removes.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        try {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
                line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('['))) {
                if (!line.endsWith(QLatin1Char(']')))
                    fail(QStringLiteral("a section header ends with \"]\""));
                // Only the text between the brackets is passed on, e.g. "[ collector 1001 ]" gives
                // "collector 1001".
                reader.section(line.mid(1, line.size() - 2).trimmed());
                continue;
            }
            const int eq = line.indexOf(QLatin1Char('='));
            // Rejects lines without '=' as well as lines that start with it and so have no key.
            if (eq <= 0)
                fail(QStringLiteral("expected key = value"));
            QString value = line.mid(eq + 1);
            // A comment may follow the value.
            static const QRegularExpression trailingComment(QStringLiteral("\\s[;#].*$"));
            value.remove(trailingComment);
            reader.key(line.left(eq), value.trimmed());
        } catch (const ParseError& e) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(e.text);
            return std::nullopt;
        }
    }
    return reader.finish();
}

std::optional<BusConfig> loadBusFile(const QString& path, const QDateTime& start, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    // The whole file is decoded as UTF-8 and then parsed like any other text.
    return parseBusText(QString::fromUtf8(file.readAll()), start, error);
}

bool parseFaultSpec(const QString& text, FaultSpec* fault, QString* error)
{
    try {
        const FaultSpec f = faultOf(text);
        // The output is written only when the whole text parsed, so on error the caller's
        // FaultSpec is unchanged.
        if (fault)
            *fault = f;
        return true;
    } catch (const ParseError& e) {
        if (error)
            *error = e.text;
        return false;
    }
}
