#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

// One row of the table 测量数据: the eight sensor values of one collector at one
// moment, every column as text.
struct MeasurementRow {
    QString myId;             // MyId: yyyymmddhhmmss of the reading's time
    QString date;             // 接收日期: yyyy-mm-dd
    QString time;             // 接收时间: hh:mm:ss
    QString collectorId;      // 主地址: hardware ID, four digits
    QString stationNumber;    // 站点编号: station number as decimal text
    std::array<QString, 8> t; // t1..t8: temperature text or a stored code

    bool operator==(const MeasurementRow&) const = default;
};

// The stored codes of a sensor value.
inline const QString kErrorCode201 = QStringLiteral("201"); // sensor fault (raw mark "E1")
inline const QString kErrorCode202 = QStringLiteral("202"); // no data (raw mark "---")
inline const QString kRawSensorFault = QStringLiteral("E1");
inline const QString kRawNoData = QStringLiteral("---");

// The value forms of the reading's time.
QString myIdOf(const QDateTime& at);   // "20240315083005"
QString storedDate(const QDate& date); // "2024-03-15"
QString storedTime(const QTime& time); // "08:30:05"

// A row for a reading taken at `at`: MyId, date and time from that moment.
MeasurementRow measurementRowAt(const QDateTime& at, const QString& collectorId,
                                const QString& stationNumber, const std::array<QString, 8>& t);

// The date and time a MyId stands for, as the repair pass rebuilds them: the
// first 14 characters must be digits that make a valid calendar date and time
// of day (characters after the 14th are ignored). Nothing for an unusable MyId.
struct MyIdMoment {
    QString date; // yyyy-mm-dd
    QString time; // hh:mm:ss
};
std::optional<MyIdMoment> momentOfMyId(QStringView myId);
std::optional<MyIdMoment> momentOfMyId(const char* utf8, int length);
