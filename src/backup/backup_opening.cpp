/*
 * Decides whether the retrieval window may open for the selected slot and, if it may, fills its
 * caption and station list. The first failing check gives the refusal: no selection, an unparsable
 * record, or a disabled station.
 */
#include "backup/backup_opening.h"

#include "backup/backup_texts.h"
#include "config/station_record.h"

namespace T = backup_texts;

BackupOpening openBackupRetrieval(const StationSource& stations, int selectedSlot)
{
    BackupOpening opening;
    if (selectedSlot < 1) {
        opening.message = T::selectStationFirst();
        return opening;
    }
    const std::optional<QString> text = stations.recordText(selectedSlot);
    // An unknown slot becomes an empty text and is refused like a bad record.
    const std::optional<StationRecord> record = StationRecord::parse(text.value_or(QString()));
    if (!record) {
        opening.message = T::badStationRecord();
        opening.title = T::promptTitle();
        return opening;
    }
    if (!record->enabled()) {
        opening.message = T::stationDisabled();
        opening.title = T::promptTitle();
        return opening;
    }
    opening.stationNumber = record->field(StationRecord::Number).trimmed();
    opening.collectorId = record->hardwareIdText();
    opening.caption = T::captionOf(opening.stationNumber, opening.collectorId);
    for (int slot = 1; slot <= stations.slotCount(); ++slot) {
        const auto other = StationRecord::parse(stations.recordText(slot).value_or(QString()));
        if (!other)
            continue;
        // chosen is a list index, not a slot, because unparsable slots are skipped: when slots 1,
        // 3 and 4 parse and slot 3 is selected, chosen is 1.
        if (slot == selectedSlot)
            opening.chosen = static_cast<int>(opening.stations.size());
        opening.stations.push_back({slot, QString::number(other->number()) + QStringLiteral("#"),
                                    other->hardwareIdText()});
    }
    return opening;
}
