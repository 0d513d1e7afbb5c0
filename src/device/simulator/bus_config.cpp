/*
 * Builds the built-in bus and converts four-digit IDs to and from their two wire bytes. The
 * helpers collector() and relay() fill in only the ID and the pour profile and leave every other
 * field at its declared default. FaultSpec::any() reports whether at least one misbehaviour
 * differs from a well-behaved device.
 */
#include "device/simulator/bus_config.h"

namespace {

constexpr std::int64_t MsPerHour = 3600000;

CollectorConfig collector(const char* id, int layout, std::int64_t pourMs, double placement,
                          double ambient, double swing, double rise)
{
    CollectorConfig c;
    c.id = QString::fromLatin1(id);
    c.layout = layout;
    c.pour.pourMs = pourMs;
    c.pour.placementC = placement;
    c.pour.ambientC = ambient;
    c.pour.swingC = swing;
    c.pour.riseC = rise;
    return c;
}

RelayConfig relay(const char* id)
{
    RelayConfig r;
    r.id = QString::fromLatin1(id);
    return r;
}

} // namespace

bool FaultSpec::any() const
{
    // answerOnAttempt of 0 or 1 means every request is answered, so only values above 1 count.
    // corruptPos counts from 0, so -1 is the unset value.
    return silent || answerOnAttempt > 1 || lateMs > 0 || splitAt > 0 || corruptPos >= 0 ||
           !foreignId.isEmpty() || extraReports > 0 || noiseReports > 0 || leadLost || leadExtra;
}

BusConfig defaultBus(std::int64_t startMs)
{
    BusConfig bus;
    // Turns hours before the start into local ms, e.g. 12 h gives startMs - 43,200,000.
    const auto hoursAgo = [startMs](double h) { return startMs - std::int64_t(h * MsPerHour); };
    bus.collectors = {
        collector("1001", 250, hoursAgo(12), 21.0, 14.0, 5.0, 32.0),
        collector("1002", 250, hoursAgo(30), 19.5, 14.0, 5.0, 35.0),
        collector("1003", 250, hoursAgo(54), 22.0, 15.0, 6.0, 38.0),
        collector("1004", 250, hoursAgo(80), 20.0, 13.0, 4.0, 30.0),
        collector("1005", 55, hoursAgo(130), 18.5, 12.0, 5.0, 28.0),
        collector("1006", 0, hoursAgo(240), 17.0, 11.0, 6.0, 26.0),
    };
    bus.relays = {relay("0222"), relay("0223")};
    return bus;
}

QString idText(int hi, int lo)
{
    // Each byte is zero-padded to two digits, e.g. hi 2 and lo 22 give "0222".
    return QStringLiteral("%1%2").arg(hi, 2, 10, QLatin1Char('0')).arg(lo, 2, 10, QLatin1Char('0'));
}

bool parseIdText(const QString& text, int* hi, int* lo)
{
    const QString t = text.trimmed();
    if (t.size() != 4)
        return false;
    for (QChar c : t) {
        // QChar::isDigit also accepts non-ASCII digits, whose code points all lie above '9', so
        // this keeps only 0..9 and toInt reads them.
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    }
    if (hi)
        *hi = t.left(2).toInt();
    if (lo)
        *lo = t.right(2).toInt();
    return true;
}
