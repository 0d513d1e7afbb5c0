/*
 * Holds the station records as a vector of optional slots, slot s at index s - 1, so removing a
 * station empties its slot without renumbering the others. load() rebuilds the vector from the
 * table in rowid order, deleting rows that StationRecord::parse rejects; save() writes back only
 * the present slots, so the gaps close and later stations move down a slot at the next load.
 */
#include "config/station_table.h"

#include "common/app_context.h"
#include "storage/database.h"

namespace {

const QString kTable = QStringLiteral("分站设置");

} // namespace

StationTable::LoadOutcome StationTable::load(const AppContext& context)
{
    // Cleared before the file is opened, so a failed or empty load leaves no stations and no
    // selection behind.
    slots_.clear();
    selected_ = 0;
    Database db = Database::open(context.settingsStoreFile());
    if (!db.isOpen()) {
        lastError_ = db.errorText();
        return LoadOutcome::Failed;
    }
    // The rows in the order the table holds them: that order is the slot order.
    Cursor cursor = db.openTable(kTable, QStringLiteral("ORDER BY rowid"));
    if (!cursor.isValid()) {
        lastError_ = cursor.errorText();
        return LoadOutcome::Failed;
    }
    // Told apart from Failed so the caller can show its own message; slots_ stays empty either
    // way.
    if (cursor.recordCount() == 0)
        return LoadOutcome::Empty;
    cursor.moveFirst();
    while (!cursor.atEnd()) {
        if (auto record = StationRecord::parse(cursor.text(0))) {
            slots_.emplace_back(std::move(*record));
            cursor.moveNext();
        } else if (!cursor.deleteCurrent()) {
            // The row stays in the file; it is still not a station.
            lastError_ = cursor.errorText();
            cursor.moveNext();
        }
    }
    return LoadOutcome::Loaded;
}

bool StationTable::save(const AppContext& context) const
{
    Database db = Database::open(context.settingsStoreFile());
    if (!db.isOpen()) {
        lastError_ = db.errorText();
        return false;
    }
    Transaction transaction(db);
    // All old rows are deleted first, so present slots 1 and 3 of three come back as slots 1 and
    // 2.
    bool ok = transaction.isActive() &&
              db.execute(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(kTable)));
    Statement insert = db.prepare(
        QStringLiteral("INSERT INTO %1(setting) VALUES (?)").arg(quoteIdentifier(kTable)));
    ok = ok && insert.isValid();
    for (size_t i = 0; ok && i < slots_.size(); ++i) {
        if (!slots_[i])
            continue;
        ok = insert.bind({slots_[i]->format()}) && insert.step() == Statement::Step::Done;
        if (!ok)
            lastError_ = insert.errorText();
    }
    if (ok && transaction.commit())
        return true;
    // An insert failure has already stored its own text; the database's text is used when none was
    // stored or when every step succeeded and only the commit failed.
    if (lastError_.isEmpty() || ok)
        lastError_ = db.errorText();
    return false;
}

int StationTable::presentCount() const
{
    int n = 0;
    for (const auto& slot : slots_)
        n += slot.has_value() ? 1 : 0;
    return n;
}

bool StationTable::isPresent(int slot) const
{
    // The range is checked before indexing; with three slots and slot 2 removed, isPresent(2) is
    // false while count() stays 3.
    return slot >= 1 && slot <= count() && slots_[static_cast<size_t>(slot - 1)].has_value();
}

std::vector<int> StationTable::presentSlots() const
{
    std::vector<int> present;
    for (int slot = 1; slot <= count(); ++slot) {
        if (isPresent(slot))
            present.push_back(slot);
    }
    return present;
}

std::optional<StationRecord> StationTable::record(int slot) const
{
    if (!isPresent(slot))
        return std::nullopt;
    return slots_[static_cast<size_t>(slot - 1)];
}

bool StationTable::setRecord(int slot, const QString& text)
{
    const auto parsed = StationRecord::parse(text);
    return parsed && setRecord(slot, *parsed);
}

bool StationTable::setRecord(int slot, const StationRecord& record)
{
    if (slot < 1 || slot > count())
        return false;
    slots_[static_cast<size_t>(slot - 1)] = record;
    return true;
}

int StationTable::append(const StationRecord& record)
{
    slots_.emplace_back(record);
    return count();
}

void StationTable::removeSlot(int slot)
{
    if (slot >= 1 && slot <= count())
        slots_[static_cast<size_t>(slot - 1)].reset();
    // The selection is dropped even when the slot was out of range and nothing was emptied.
    if (selected_ == slot)
        selected_ = 0;
}

int StationTable::slotOfStation(int number) const
{
    for (int slot = 1; slot <= count(); ++slot) {
        if (isPresent(slot) && slots_[static_cast<size_t>(slot - 1)]->number() == number)
            return slot;
    }
    return 0;
}
