/*
 * Works out which half-hour slots of a day can be listed, builds the 32 dates to choose from
 * together with their text form, and maps stored reading times back to slot numbers. The window
 * uses these to show which slots already hold readings.
 */
#include "backup/backup_slots.h"

#include "backup/backup_texts.h"
#include "device/command_set.h"
#include "storage/measurement_store.h"

namespace {

constexpr int kSlotMinutes = 30;
// The loop lists slot i+1 only once its start lies at least 15 minutes before now. At 08:10 today
// the list ends at slot 07:30-08:00. At 08:15 it also shows slot 08:00-08:30. A day in the future
// lists only slot 0.
constexpr int kListedAfterMinutes = 15;
constexpr int kDateChoices = 32;

// Whole minutes from `from` to `to`, both taken to the minute.
qint64 minutesBetween(const QDateTime& from, const QDateTime& to)
{
    auto minuteOf = [](const QDateTime& t) { return t.toSecsSinceEpoch() / 60; };
    return minuteOf(to) - minuteOf(from);
}

} // namespace

std::vector<BackupSlot> slotsOfDay(const QDate& day, const QDateTime& now, bool factoryLogin)
{
    std::vector<BackupSlot> listed;
    QDateTime t(day, QTime(0, 0));
    for (int i = 0; i < kSlotsPerDay; ++i) {
        BackupSlot slot;
        slot.index = i;
        slot.start = t;
        // A slot with no record address gets address 0.
        slot.address = backupRecordAddress(i, day.day()).value_or(0);
        const QDateTime end = t.addSecs(kSlotMinutes * 60);
        slot.text = backup_texts::slotText(t.toString(backup_texts::slotTimeFormat()),
                                           end.toString(backup_texts::slotTimeFormat()));
        if (factoryLogin)
            slot.text += backup_texts::addressSuffix(slot.address);
        listed.push_back(slot);
        t = end;
        // `t` is now the next slot's start, and the break keeps that slot out of the list.
        if (minutesBetween(t, now) < kListedAfterMinutes)
            break;
    }
    return listed;
}

std::vector<QDate> dateChoices(const QDate& today)
{
    std::vector<QDate> dates;
    for (int back = 0; back < kDateChoices; ++back)
        dates.push_back(today.addDays(-back));
    return dates;
}

QString dateItemText(const QDate& date)
{
    return date.toString(backup_texts::dateItemFormat());
}

QDate dateOfItemText(const QString& text)
{
    return QDate::fromString(text, backup_texts::dateItemFormat());
}

// Only the first eight characters are parsed. "08:45:10" gives 8*2 + 45/30 = 17.
int slotOfTime(const QString& storedTime)
{
    const QTime time = QTime::fromString(storedTime.left(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        return -1;
    return time.hour() * 2 + time.minute() / kSlotMinutes;
}

std::array<bool, kSlotsPerDay> storedSlots(const MeasurementStore& store, int station,
                                           const QDate& day)
{
    std::array<bool, kSlotsPerDay> stored{};
    // Several readings in one half hour simply set the same slot again.
    for (const MeasurementRow& row : store.stationRowsOn(station, day)) {
        const int slot = slotOfTime(row.time);
        if (slot >= 0)
            stored[static_cast<std::size_t>(slot)] = true;
    }
    return stored;
}
