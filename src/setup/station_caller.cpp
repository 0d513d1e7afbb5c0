/*
 * Forwards the station dialog's calls to the main screen's station table. The table is held by
 * reference, so each record the dialog writes goes straight into that table.
 */
#include "setup/station_caller.h"

#include "config/station_table.h"

std::optional<StationRecord> StationTableCaller::slotRecord(int slot) const
{
    return table_.record(slot);
}

void StationTableCaller::setSlotRecord(int slot, const StationRecord& record)
{
    table_.setRecord(slot, record);
}

std::vector<int> StationTableCaller::otherStationNumbers(int slot) const
{
    std::vector<int> numbers;
    for (int other : table_.presentSlots()) {
        if (other != slot)
            numbers.push_back(table_.record(other)->number());
    }
    return numbers;
}

int StationTableCaller::mainScreenStationCount() const
{
    // Counts every slot of the table, including slots that hold no record.
    return table_.count();
}
