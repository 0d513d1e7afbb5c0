#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

class MeasurementStore;

// The half-hour slots of one day as the retrieval window lists them.
struct BackupSlot {
    int index = 0;   // 0..47, slot 0 = 00:00-00:30
    QDateTime start; // the slot's start, the moment the collector recorded
    int address = 0; // where the collector keeps the slot's record
    QString text;    // "08时00分～08时30分", "[地址=25696]" after it for the factory login
};

inline constexpr int kSlotsPerDay = 48;

// The slots of `day` that can hold a record at `now`: all 48 for a past day;
// for today slot 0 and every later slot that started at least 15 minutes ago
// (counted in whole minutes).
std::vector<BackupSlot> slotsOfDay(const QDate& day, const QDateTime& now, bool factoryLogin);

// The dates to choose from: today and the 31 days before, newest first.
std::vector<QDate> dateChoices(const QDate& today);
// "2026年03月02日" and back (an invalid date for any other text).
QString dateItemText(const QDate& date);
QDate dateOfItemText(const QString& text);

// The slot of a stored time of day "hh:mm:ss" (0..47), -1 for a text that is
// not a time.
int slotOfTime(const QString& storedTime);

// Which slots of `day` the store already holds a reading of station `station`
// for (any reading whose time lies in the slot's half hour).
std::array<bool, kSlotsPerDay> storedSlots(const MeasurementStore& store, int station,
                                           const QDate& day);
