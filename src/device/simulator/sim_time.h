#pragma once

#include <QDate>
#include <QDateTime>

#include <cstdint>

// The simulator counts time in local milliseconds: milliseconds since
// 1970-01-01 00:00 of the site's local calendar, without time zone or daylight
// saving, the way the adapter clock and the collectors' records count.

std::int64_t localMsOf(int year, int month, int day, int hour, int minute, int second = 0);
std::int64_t localMsOf(const QDateTime& localTime);
QDateTime dateTimeOfLocalMs(std::int64_t localMs); // a local QDateTime
QDate dateOfLocalMs(std::int64_t localMs);
// Milliseconds since local midnight.
std::int64_t msOfDay(std::int64_t localMs);
