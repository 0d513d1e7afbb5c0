#include "storage/measurement_row.h"

namespace {

constexpr int kMyIdDigits = 14;

template <typename CharAt> std::optional<MyIdMoment> momentOf(int length, CharAt at)
{
    if (length < kMyIdDigits)
        return std::nullopt;
    int d[kMyIdDigits];
    for (int i = 0; i < kMyIdDigits; ++i) {
        const char c = at(i);
        if (c < '0' || c > '9')
            return std::nullopt;
        d[i] = c - '0';
    }
    const int year = d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3];
    const int month = d[4] * 10 + d[5];
    const int day = d[6] * 10 + d[7];
    const int hour = d[8] * 10 + d[9];
    const int minute = d[10] * 10 + d[11];
    const int second = d[12] * 10 + d[13];
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    char dateText[10] = {char('0' + d[0]),
                         char('0' + d[1]),
                         char('0' + d[2]),
                         char('0' + d[3]),
                         '-',
                         char('0' + d[4]),
                         char('0' + d[5]),
                         '-',
                         char('0' + d[6]),
                         char('0' + d[7])};
    char timeText[8] = {char('0' + d[8]),  char('0' + d[9]),  ':',
                        char('0' + d[10]), char('0' + d[11]), ':',
                        char('0' + d[12]), char('0' + d[13])};
    return MyIdMoment{QString::fromLatin1(dateText, 10), QString::fromLatin1(timeText, 8)};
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
        return c < 128 ? static_cast<char>(c) : '\x01';
    });
}

std::optional<MyIdMoment> momentOfMyId(const char* utf8, int length)
{
    if (!utf8)
        return std::nullopt;
    return momentOf(length, [&](int i) { return utf8[i]; });
}
