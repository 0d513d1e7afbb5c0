/*
 * Adapts StationTable to StationSource by forwarding the count and formatting each existing
 * record.
 */
#include "acquisition/station_source.h"

#include "config/station_table.h"

int StationTableSource::slotCount() const
{
    return table_.count();
}

std::optional<QString> StationTableSource::recordText(int slot) const
{
    const std::optional<StationRecord> record = table_.record(slot);
    if (!record)
        return std::nullopt;
    return record->format();
}
