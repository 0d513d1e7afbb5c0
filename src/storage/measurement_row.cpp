/*
 * Turns a reading's moment into the three text forms stored in 测量数据 (MyId, date, time) and reads a
 * MyId back into date and time. Both momentOfMyId overloads go through one template, momentOf,
 * which takes characters through a caller-supplied accessor, so a QStringView and a byte buffer
 * share the same digit checks and formatting. momentChars does the checking and fills fixed-width
 * buffers, which momentOf turns into the two strings.
 */
#include "storage/measurement_row.h"

namespace {

constexpr int kMyIdDigits = 14;
constexpr int kMyIdDateLength = 10;
constexpr int kMyIdTimeLength = 8;

// The caller supplies buffers of exactly 10 and 8 chars; no terminator is written. For
// "20240315083005", year 2024, month 3, day 15 and 08:30:05 pass the checks, giving "2024-03-15"
// and "08:30:05".
template <typename CharAt> bool momentChars(int length, CharAt at, char* dateText, char* timeText)
{
    if (length < kMyIdDigits)
        return false;
    int d[kMyIdDigits];
    for (int i = 0; i < kMyIdDigits; ++i) {
        const char c = at(i);
        if (c < '0' || c > '9')
            return false;
        d[i] = c - '0';
    }
    // QDate rejects a month 13, 30 February, or year 0000, since it has no year 0; a second of 60
    // fails the check below.
    const QDate date(d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3], d[4] * 10 + d[5],
                     d[6] * 10 + d[7]);
    if (!date.isValid() || d[8] * 10 + d[9] > 23 || d[10] * 10 + d[11] > 59 ||
        d[12] * 10 + d[13] > 59)
        return false;
    const char* digits = "0123456789";
    const int datePositions[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i)
        dateText[datePositions[i]] = digits[d[i]];
    dateText[4] = dateText[7] = '-';
    const int timePositions[6] = {0, 1, 3, 4, 6, 7};
    for (int i = 0; i < 6; ++i)
        timeText[timePositions[i]] = digits[d[8 + i]];
    timeText[2] = timeText[5] = ':';
    return true;
}

template <typename CharAt> std::optional<MyIdMoment> momentOf(int length, CharAt at)
{
    char dateText[kMyIdDateLength];
    char timeText[kMyIdTimeLength];
    if (!momentChars(length, at, dateText, timeText))
        return std::nullopt;
    return MyIdMoment{QString::fromLatin1(dateText, kMyIdDateLength),
                      QString::fromLatin1(timeText, kMyIdTimeLength)};
}

} // namespace

QString myIdOf(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString storedDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString storedTime(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

MeasurementRow measurementRowAt(const QDateTime& at, const QString& collectorId,
                                const QString& stationNumber, const std::array<QString, 8>& t)
{
    MeasurementRow row;
    row.myId = myIdOf(at);
    row.date = storedDate(at.date());
    row.time = storedTime(at.time());
    row.collectorId = collectorId;
    row.stationNumber = stationNumber;
    row.t = t;
    return row;
}

std::optional<MyIdMoment> momentOfMyId(QStringView myId)
{
    return momentOf(static_cast<int>(myId.size()), [&](int i) {
        const char16_t c = myId[i].unicode();
        // A non-ASCII character becomes '\x01', so it fails the digit test instead of being cut to
        // a byte that could look like a digit.
        return c < 128 ? static_cast<char>(c) : '\x01';
    });
}

std::optional<MyIdMoment> momentOfMyId(const char* utf8, int length)
{
    // length is taken as given: only the first 14 bytes are read, and only after momentChars has
    // checked that length reaches 14.
    if (!utf8)
        return std::nullopt;
    return momentOf(length, [&](int i) { return utf8[i]; });
}
