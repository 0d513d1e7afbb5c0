/*
 * Implements the date and time built-ins on serial dates: days since the epoch, with the time of
 * day as the fraction of a day, split and rebuilt with the date_time helpers. The current time
 * comes from the interpreter's clock. Interval functions check their interval code with
 * intervalOf. Month arithmetic goes through calendar parts; day, hour, minute and second
 * arithmetic goes through seconds on a continuous time line, so midnight and dates before the
 * epoch are crossed correctly.
 */
#include "relay/vbscript/builtins.h"

#include "relay/vbscript/convert.h"
#include "relay/vbscript/date_time.h"
#include "relay/vbscript/interpreter.h"
#include "relay/vbscript/script_error.h"

#include "common/clock.h"

#include <cmath>

namespace vbs {

namespace {

double nowSerial(Interpreter& in)
{
    // Now, Date and Time all read the same clock and differ only in which part of the serial they
    // keep.
    return serialFromDateTime(in.clock().now());
}

Value fnNow(Interpreter& in, Args)
{
    return Value::date(nowSerial(in));
}

Value fnDate(Interpreter& in, Args)
{
    return Value::date(datePart(nowSerial(in)));
}

Value fnTime(Interpreter& in, Args)
{
    return Value::date(timePart(nowSerial(in)));
}

Value fnTimer(Interpreter& in, Args)
{
    const QTime t = in.clock().now().time();
    // Seconds since midnight with the milliseconds as a fraction: 08:00:01.500 gives 28801.5, as
    // Single.
    return Value::single(t.msecsSinceStartOfDay() / 1000.0);
}

// The parts of a date argument; Null is reported through `isNull`.
bool partsOf(Args a, std::size_t i, DateParts& p)
{
    // Null leaves `p` untouched and returns false, so the caller can answer Null.
    if (a[i].isNull())
        return false;
    p = splitSerial(toDate(a[i]));
    return true;
}

// The template argument picks the DateParts field, so one function serves Year through Second.
template <int DateParts::*Field> Value partFunction(Interpreter&, Args a)
{
    DateParts p;
    if (!partsOf(a, 0, p))
        return Value::null();
    return Value::integer(static_cast<std::int16_t>(p.*Field));
}

Value fnWeekday(Interpreter&, Args a)
{
    if (a[0].isNull())
        return Value::null();
    // First day of week defaults to 1; 0 is treated as 1, and anything outside 0..7 raises
    // InvalidCall.
    const std::int32_t first = longArg(a, 1, 1);
    if (first < 0 || first > 7)
        raise(err::InvalidCall);
    return Value::integer(
        static_cast<std::int16_t>(weekdayOf(toDate(a[0]), first == 0 ? 1 : first)));
}

Value fnDateSerial(Interpreter&, Args a)
{
    int y = longArg(a, 0, 0);
    // Two-digit years are windowed: 0..29 become 2000..2029 and 30..99 become 1930..1999, so
    // DateSerial(5, 1, 1) is in 2005 and DateSerial(45, 1, 1) in 1945; other years are used as
    // given.
    if (y >= 0 && y < 30)
        y += 2000;
    else if (y >= 30 && y < 100)
        y += 1900;
    return Value::date(serialFromDate(y, longArg(a, 1, 0), longArg(a, 2, 0)));
}

Value fnTimeSerial(Interpreter&, Args a)
{
    const double t = serialFromTime(longArg(a, 0, 0), longArg(a, 1, 0), longArg(a, 2, 0));
    return Value::date(t);
}

Value fnDateValue(Interpreter&, Args a)
{
    if (a[0].isNull())
        return Value::null();
    // Keeps only the day part, dropping the time.
    return Value::date(datePart(toDate(a[0])));
}

Value fnTimeValue(Interpreter&, Args a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::date(timePart(toDate(a[0])));
}

QString intervalOf(Args a)
{
    // Lower-cased first, so "YYYY" and "yyyy" are the same interval; anything else raises
    // InvalidCall.
    const QString i = toStr(a[0]).toLower();
    static const QStringList known = {"yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s"};
    if (!known.contains(i))
        raise(err::InvalidCall);
    return i;
}

double addMonths(double serial, int months)
{
    const DateParts p = splitSerial(serial);
    // Counts months from year 0 so that carries fall out of division: 2024-01-31 plus 1 gives
    // total 24289, year 2024, month 2, and the day is cut from 31 to 29.
    const int total = p.year * 12 + (p.month - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    const int day = std::min(p.day, QDate(year, month, 1).daysInMonth());
    // Checked after the month is built, so the year bounds apply to the result date.
    if (year < 100 || year > 9999)
        raise(err::InvalidCall);
    // The time of day is carried over unchanged.
    return combineSerial(serialFromDate(year, month, day), timePart(serial));
}

Value fnDateAdd(Interpreter&, Args a)
{
    const QString i = intervalOf(a);
    // A Null count cannot be added; a Null date gives Null.
    if (a[1].isNull())
        raise(err::InvalidNull);
    if (a[2].isNull())
        return Value::null();
    // Fractions of the count are dropped: DateAdd("d", 1.9, x) adds one day.
    const double n = std::trunc(toDouble(a[1]));
    const double d = toDate(a[2]);
    if (i == u"yyyy")
        return Value::date(addMonths(d, static_cast<int>(n) * 12));
    if (i == u"q")
        return Value::date(addMonths(d, static_cast<int>(n) * 3));
    if (i == u"m")
        return Value::date(addMonths(d, static_cast<int>(n)));
    double seconds = 0;
    // Day of year and weekday intervals add whole days, like "d".
    if (i == u"d" || i == u"y" || i == u"w")
        seconds = n * 86400;
    else if (i == u"ww")
        seconds = n * 7 * 86400;
    else if (i == u"h")
        seconds = n * 3600;
    else if (i == u"n")
        seconds = n * 60;
    else
        seconds = n;
    // Work on the real time line so that adding crosses midnight correctly.
    const double days = datePart(d);
    // For d = 45000.75 (18:00) and "h" with 8, absolute is 45000 days plus 93600 seconds, so
    // newDays is 45001 and newTime 7200/86400, that is 02:00 the next day.
    const double absolute = days * 86400.0 + timePart(d) * 86400.0 + seconds;
    const double newDays = std::floor(absolute / 86400.0);
    const double newTime = (absolute - newDays * 86400.0) / 86400.0;
    // Days outside the accepted serial range raise InvalidCall.
    if (newDays < -657434.0 || newDays >= 2958466.0)
        raise(err::InvalidCall);
    return Value::date(combineSerial(newDays, newTime));
}

// Seconds since the epoch on the real time line (dates before 1899-12-30 included).
double absoluteSeconds(double serial)
{
    // The time is rounded to whole seconds so that floating error cannot move a value across an
    // hour or minute boundary.
    return datePart(serial) * 86400.0 + std::round(timePart(serial) * 86400.0);
}

Value fnDateDiff(Interpreter&, Args a)
{
    const QString i = intervalOf(a);
    if (a[1].isNull() || a[2].isNull())
        return Value::null();
    const double d1 = toDate(a[1]), d2 = toDate(a[2]);
    const DateParts p1 = splitSerial(d1), p2 = splitSerial(d2);
    double r = 0;
    // Counts calendar boundaries crossed, not elapsed time: Dec 31 to Jan 1 of the next year gives
    // 1.
    if (i == u"yyyy")
        r = p2.year - p1.year;
    else if (i == u"q")
        r = (p2.year * 4 + (p2.month - 1) / 3) - (p1.year * 4 + (p1.month - 1) / 3);
    else if (i == u"m")
        r = (p2.year * 12 + p2.month) - (p1.year * 12 + p1.month);
    else if (i == u"d" || i == u"y")
        r = datePart(d2) - datePart(d1);
    else if (i == u"w")
        r = std::trunc((datePart(d2) - datePart(d1)) / 7);
    else if (i == u"ww") {
        const std::int32_t first = longArg(a, 3, 1);
        auto weekStart = [first](double s) {
            // Moves each date back to the first day of its week, so the difference counts week
            // starts crossed.
            return datePart(s) - (weekdayOf(s, first == 0 ? 1 : first) - 1);
        };
        r = (weekStart(d2) - weekStart(d1)) / 7;
    } else {
        const double unit = i == u"h" ? 3600 : i == u"n" ? 60 : 1;
        // Flooring each side counts unit boundaries: 10:59:59 to 11:00:00 is 1 hour, 11:00 to
        // 11:59 is 0.
        r = std::floor(absoluteSeconds(d2) / unit) - std::floor(absoluteSeconds(d1) / unit);
    }
    // The result must fit a Long.
    if (std::fabs(r) > 2147483647.0)
        raise(err::Overflow);
    return Value::lng(static_cast<std::int32_t>(r));
}

Value fnDatePart(Interpreter&, Args a)
{
    const QString i = intervalOf(a);
    if (a[1].isNull())
        return Value::null();
    const double d = toDate(a[1]);
    const DateParts p = splitSerial(d);
    const std::int32_t first = longArg(a, 2, 1);
    int r = 0;
    if (i == u"yyyy")
        r = p.year;
    else if (i == u"q")
        r = (p.month - 1) / 3 + 1;
    else if (i == u"m")
        r = p.month;
    else if (i == u"y")
        r = QDate(p.year, p.month, p.day).dayOfYear();
    else if (i == u"d")
        r = p.day;
    else if (i == u"w")
        r = weekdayOf(d, first == 0 ? 1 : first);
    else if (i == u"ww") {
        const double jan1 = serialFromDate(p.year, 1, 1);
        const int offset = weekdayOf(jan1, first == 0 ? 1 : first) - 1;
        // offset is how far into its week Jan 1 falls; with offset 2, Jan 5 gives (4 + 2) / 7 = 0
        // and week 1, and Jan 6 gives 7 / 7 = 1 and week 2.
        r = static_cast<int>((datePart(d) - jan1 + offset) / 7) + 1;
    } else if (i == u"h")
        r = p.hour;
    else if (i == u"n")
        r = p.minute;
    else
        r = p.second;
    // Every interval result fits an Integer.
    return Value::integer(static_cast<std::int16_t>(r));
}

Value fnFormatDateTime(Interpreter&, Args a)
{
    if (a[0].isNull())
        return Value::null();
    const double d = toDate(a[0]);
    const std::int32_t format = longArg(a, 1, 0);
    const DateParts p = splitSerial(d);
    // Format 0 uses the general date text, 1 writes year, month and day each followed by a CJK
    // unit character, 2 writes y/m/d unpadded, 3 writes h:mm:ss with an unpadded hour, and 4
    // writes hh:mm; other codes raise InvalidCall.
    switch (format) {
    case 0:
        return Value::string(formatDateValue(d));
    case 1:
        return Value::string(QString::fromUtf8("%1年%2月%3日").arg(p.year).arg(p.month).arg(p.day));
    case 2:
        return Value::string(QStringLiteral("%1/%2/%3").arg(p.year).arg(p.month).arg(p.day));
    case 3:
        return Value::string(QStringLiteral("%1:%2:%3")
                                 .arg(p.hour)
                                 .arg(p.minute, 2, 10, QLatin1Char('0'))
                                 .arg(p.second, 2, 10, QLatin1Char('0')));
    case 4:
        return Value::string(QStringLiteral("%1:%2")
                                 .arg(p.hour, 2, 10, QLatin1Char('0'))
                                 .arg(p.minute, 2, 10, QLatin1Char('0')));
    default:
        raise(err::InvalidCall);
    }
}

Value fnMonthName(Interpreter&, Args a)
{
    const std::int32_t m = longArg(a, 0, 0);
    // Only 1..12 is accepted; the name is names[m - 1].
    if (m < 1 || m > 12)
        raise(err::InvalidCall);
    static const char* names[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                  "七月", "八月", "九月", "十月", "十一月", "十二月"};
    return Value::string(QString::fromUtf8(names[m - 1]));
}

Value fnWeekdayName(Interpreter&, Args a)
{
    const std::int32_t d = longArg(a, 0, 0);
    // Abbreviation is on only when the second argument is given and true.
    const bool abbreviate = hasArg(a, 1) && toBool(a[1]);
    const std::int32_t first = longArg(a, 2, 1);
    if (d < 1 || d > 7 || first < 0 || first > 7)
        raise(err::InvalidCall);
    // Converts the position within the week to a Sunday-first index: d = 1 with first = 2 gives
    // index 1, and d = 7 with first = 2 wraps to index 0.
    const int sundayBased = (d - 1 + (first == 0 ? 1 : first) - 1) % 7;
    static const char* full[] = {"星期日", "星期一", "星期二", "星期三",
                                 "星期四", "星期五", "星期六"};
    static const char* shortNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    return Value::string(QString::fromUtf8((abbreviate ? shortNames : full)[sundayBased]));
}

} // namespace

void addDateBuiltins(std::vector<Builtin>& out)
{
    // dateserial and timeserial need all three parts; datediff and datepart accept the optional
    // first-day arguments read with longArg.
    out.insert(out.end(), {
                              {"now", fnNow, 0, 0},
                              {"date", fnDate, 0, 0},
                              {"time", fnTime, 0, 0},
                              {"timer", fnTimer, 0, 0},
                              {"year", partFunction<&DateParts::year>, 1, 1},
                              {"month", partFunction<&DateParts::month>, 1, 1},
                              {"day", partFunction<&DateParts::day>, 1, 1},
                              {"hour", partFunction<&DateParts::hour>, 1, 1},
                              {"minute", partFunction<&DateParts::minute>, 1, 1},
                              {"second", partFunction<&DateParts::second>, 1, 1},
                              {"weekday", fnWeekday, 1, 2},
                              {"dateserial", fnDateSerial, 3, 3},
                              {"timeserial", fnTimeSerial, 3, 3},
                              {"datevalue", fnDateValue, 1, 1},
                              {"timevalue", fnTimeValue, 1, 1},
                              {"dateadd", fnDateAdd, 3, 3},
                              {"datediff", fnDateDiff, 3, 5},
                              {"datepart", fnDatePart, 2, 4},
                              {"formatdatetime", fnFormatDateTime, 1, 2},
                              {"monthname", fnMonthName, 1, 2},
                              {"weekdayname", fnWeekdayName, 1, 3},
                          });
}

} // namespace vbs
