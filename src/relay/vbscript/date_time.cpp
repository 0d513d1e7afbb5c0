/*
 * Converts between calendar dates and times and serial day numbers counted from 1899-12-30, and
 * reads and writes their text forms. serialFromDate carries months into years by floor division,
 * then adds the day offset to the first of that month through QDate, so days out of range roll
 * over. splitSerial goes the other way, rounding the fraction to whole seconds, and
 * formatDateValue and weekdayOf build on it or on the same epoch. parseDateText tries a date
 * piece, then a time piece, then a date and a time split at the first blank, and joins the last
 * case with combineSerial.
 */
#include "relay/vbscript/date_time.h"

#include "relay/vbscript/script_error.h"

#include <QRegularExpression>

#include <cmath>

namespace vbs {

namespace {

// A function-local static, so the epoch date is built once, on first use.
const QDate& epoch()
{
    static const QDate d(1899, 12, 30);
    return d;
}

// Division rounding toward negative infinity for positive b: floorDiv(-1, 12) is -1, where plain
// -1 / 12 gives 0.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

double serialFromDate(int year, int month, int day)
{
    // Normalizes the month to 1..12 and carries whole years. Month 13 of 2025 gives 2026 and month
    // 1; month 0 gives floorDiv(-1, 12) = -1, so the year drops by one and month = -1 + 12 + 1 =
    // 12.
    year += floorDiv(month - 1, 12);
    month = month - 1 - floorDiv(month - 1, 12) * 12 + 1;
    // The year range is checked here, after the month carry, and again below, because the day
    // offset can push the result across a bound.
    if (year < 100 || year > 9999)
        raise(err::InvalidCall);
    const QDate first(year, month, 1);
    // Counting from the first of the month makes day 0 the last day of the month before and day 32
    // a day in the next month.
    const qint64 days = epoch().daysTo(first) + (day - 1);
    const QDate result = epoch().addDays(days);
    if (result.year() < 100 || result.year() > 9999)
        raise(err::InvalidCall);
    return static_cast<double>(days);
}

double serialFromTime(int hour, int minute, int second)
{
    // No range checks, so 25 hours gives 90000 seconds, a fraction above 1, and negative parts
    // give a negative fraction.
    const double secs = hour * 3600.0 + minute * 60.0 + second;
    return secs / 86400.0;
}

double combineSerial(double days, double timeFraction)
{
    // Before the epoch the time still counts forward from midnight, which in magnitude means
    // subtracting: day -1 at 6:00 is -1.25.
    return days < 0 ? days - timeFraction : days + timeFraction;
}

double datePart(double serial)
{
    return std::trunc(serial);
}

double timePart(double serial)
{
    // Takes the magnitude, so a negative serial yields the same forward time that combineSerial
    // put into it.
    return std::fabs(serial - std::trunc(serial));
}

DateParts splitSerial(double serial)
{
    double days = std::trunc(serial);
    // Rounds to whole seconds. A fraction that rounds up to 86400 carries one day away from zero,
    // so 0.9999999999 becomes day 1 at 0:00:00.
    qint64 secs = std::llround(std::fabs(serial - days) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    const QDate d = epoch().addDays(static_cast<qint64>(days));
    DateParts p;
    p.year = d.year();
    p.month = d.month();
    p.day = d.day();
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

double serialFromDateTime(const QDateTime& dt)
{
    const double days = static_cast<double>(epoch().daysTo(dt.date()));
    const QTime t = dt.time();
    return combineSerial(days, serialFromTime(t.hour(), t.minute(), t.second()));
}

QString formatDateValue(double serial)
{
    const DateParts p = splitSerial(serial);
    const QString date = QStringLiteral("%1/%2/%3").arg(p.year).arg(p.month).arg(p.day);
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(p.hour)
                             .arg(p.minute, 2, 10, QLatin1Char('0'))
                             .arg(p.second, 2, 10, QLatin1Char('0'));
    // A value without a day part (TimeSerial, TimeValue, Date 0) is a time, midnight
    // included; a whole day is a date.
    const bool hasDate = std::trunc(serial) != 0;
    // A serial with no day part always counts as a time, so 0 shows as "0:00:00", not as the epoch
    // date.
    const bool hasTime = !hasDate || p.hour || p.minute || p.second;
    if (hasDate && hasTime)
        return date + u' ' + time;
    return hasDate ? date : time;
}

namespace {

bool makeDate(int y, int m, int d, bool twoDigitYear, double& out)
{
    if (twoDigitYear)
        y += y < 30 ? 2000 : 1900;
    if (m < 1 || m > 12 || y < 100 || y > 9999 || !QDate::isValid(y, m, d))
        return false;
    out = static_cast<double>(epoch().daysTo(QDate(y, m, d)));
    return true;
}

bool parseDatePiece(const QString& s, double& out)
{
    // Year first: a 3- or 4-digit year, separated by - / . or the CJK year and month signs, with
    // an optional trailing day sign.
    static const QRegularExpression ymd(
        QStringLiteral(R"(^(\d{3,4})\s*[-/.年]\s*(\d{1,2})\s*[-/.月]\s*(\d{1,2})\s*日?$)"));
    // Month, day, year order; a year of at most two digits goes through the pivot in makeDate.
    static const QRegularExpression mdy(
        QStringLiteral(R"(^(\d{1,2})\s*[-/.]\s*(\d{1,2})\s*[-/.]\s*(\d{1,4})$)"));
    if (auto m = ymd.match(s); m.hasMatch())
        return makeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), false,
                        out);
    if (auto m = mdy.match(s); m.hasMatch()) {
        const QString y = m.captured(3);
        return makeDate(y.toInt(), m.captured(1).toInt(), m.captured(2).toInt(), y.size() <= 2,
                        out);
    }
    return false;
}

bool parseTimePiece(const QString& s, double& out)
{
    static const QRegularExpression re(
        QStringLiteral(
            R"(^(上午|下午)?\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*(AM|PM|A|P|上午|下午)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(s);
    if (!m.hasMatch())
        return false;
    int h = m.captured(2).toInt();
    const int n = m.captured(3).toInt();
    const int sec = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    // A trailing marker wins over a leading one when both are present.
    QString marker = m.captured(5).isEmpty() ? m.captured(1) : m.captured(5);
    marker = marker.toUpper();
    if (!marker.isEmpty()) {
        // With a marker the hour must be 1..12. h % 12 maps 12 AM to 0 and keeps 12 PM at 12; 8 PM
        // gives 8 + 12 = 20.
        if (h < 1 || h > 12)
            return false;
        const bool pm = marker.startsWith(u'P') || marker == QString::fromUtf8("下午");
        h = h % 12 + (pm ? 12 : 0);
    }
    // Without a marker the hour is read as a 24-hour value.
    if (h > 23 || n > 59 || sec > 59)
        return false;
    out = serialFromTime(h, n, sec);
    return true;
}

} // namespace

bool parseDateText(QStringView text, double& serial)
{
    const QString s = text.trimmed().toString();
    if (s.isEmpty())
        return false;
    double d = 0, t = 0;
    if (parseDatePiece(s, d)) {
        serial = d;
        return true;
    }
    if (parseTimePiece(s, t)) {
        serial = t;
        return true;
    }
    // Date and time separated by blanks; the time may carry an AM/PM marker.
    const qsizetype space = s.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (space > 0 && parseDatePiece(s.left(space), d) &&
        parseTimePiece(s.mid(space).trimmed(), t)) {
        serial = combineSerial(d, t);
        return true;
    }
    return false;
}

int weekdayOf(double serial, int firstDay)
{
    const QDate d = epoch().addDays(static_cast<qint64>(std::trunc(serial)));
    // Maps Qt's Monday = 1 ... Sunday = 7 to Sunday = 1 ... Saturday = 7: Sunday gives 7 % 7 + 1 =
    // 1, Monday 2.
    const int sundayBased = d.dayOfWeek() % 7 + 1; // Qt: Monday = 1 ... Sunday = 7
    // Shifts so that firstDay counts as 1: a Monday (2) with firstDay 2 gives (2 - 2 + 7) % 7 + 1
    // = 1.
    return (sundayBased - firstDay + 7) % 7 + 1;
}

} // namespace vbs
