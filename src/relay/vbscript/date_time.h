#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace vbs {

// Dates are serial numbers of days since 1899-12-30; the fraction is the time of
// day (for days before that the fraction still counts forward from midnight).
struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// The serial of year/month/day; months and days out of range roll over (month 13 is
// January of the next year, day 0 the last day of the month before). Error 5 when
// the result lies outside the years 100 to 9999.
double serialFromDate(int year, int month, int day);
// Fraction of a day, rolling over past 24 hours (may exceed one day or be negative).
double serialFromTime(int hour, int minute, int second);
// Combines a whole-day serial and a time fraction (0 <= time < 1).
double combineSerial(double days, double timeFraction);
DateParts splitSerial(double serial);
double serialFromDateTime(const QDateTime& dt);
// Whole-day part and time part of a serial.
double datePart(double serial);
double timePart(double serial);

// General form: "2026/3/2 8:05:09", date alone "2026/3/2", time alone "8:05:09".
QString formatDateValue(double serial);
// Reads "2026-03-02", "2026/3/2", "3/2/2026", "2026年3月2日", "8:05", "8:05:09 PM" and
// date-and-time combinations. False when the text is no date.
bool parseDateText(QStringView text, double& serial);

// 1 = Sunday ... 7 = Saturday, counted from `firstDay` (1 = Sunday).
int weekdayOf(double serial, int firstDay = 1);

} // namespace vbs
