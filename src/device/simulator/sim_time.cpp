/*
 * Converts between calendar fields and local milliseconds through Qt's Julian day numbers, offset
 * by the Julian day of 1970-01-01, so no time zone or daylight saving enters any result.
 */
#include "device/simulator/sim_time.h"

namespace {

constexpr std::int64_t MsPerDay = 86400000;
constexpr std::int64_t UnixEpochJulianDay = 2440588;

std::int64_t dayNumber(std::int64_t localMs)
{
    std::int64_t day = localMs / MsPerDay;
    // Integer division truncates toward zero, so times before the epoch would land a day late;
    // e.g. -1 ms gives quotient 0 and remainder -1, corrected here to day -1.
    if (localMs % MsPerDay < 0)
        --day;
    return day;
}

} // namespace

std::int64_t localMsOf(int year, int month, int day, int hour, int minute, int second)
{
    const std::int64_t days = QDate(year, month, day).toJulianDay() - UnixEpochJulianDay;
    return days * MsPerDay + hour * 3600000LL + minute * 60000LL + second * 1000LL;
}

std::int64_t localMsOf(const QDateTime& localTime)
{
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    return localMsOf(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()) + t.msec();
}

QDate dateOfLocalMs(std::int64_t localMs)
{
    return QDate::fromJulianDay(UnixEpochJulianDay + dayNumber(localMs));
}

std::int64_t msOfDay(std::int64_t localMs)
{
    return localMs - dayNumber(localMs) * MsPerDay;
}

QDateTime dateTimeOfLocalMs(std::int64_t localMs)
{
    return QDateTime(dateOfLocalMs(localMs),
                     QTime::fromMSecsSinceStartOfDay(int(msOfDay(localMs))));
}
