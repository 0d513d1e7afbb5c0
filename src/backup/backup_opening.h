#pragma once

#include "acquisition/station_source.h"

#include <QString>
#include <QStringList>

// The stations of the retrieval window's station list: "12#" and the
// collector's four-digit ID, in slot order.
struct BackupStationChoice {
    int slot = 0;
    QString item;        // "12#"
    QString collectorId; // "0012"
};

// What opening the retrieval window for the selected station comes to: a
// refusal (message and title) or the window's first contents.
struct BackupOpening {
    QString message; // non-empty: the window does not open
    QString title;
    QString stationNumber; // field 0, trimmed
    QString collectorId;   // four digits
    QString caption;
    std::vector<BackupStationChoice> stations;
    int chosen = -1; // index in `stations` of the selected slot
    bool ok() const { return message.isEmpty(); }
};

BackupOpening openBackupRetrieval(const StationSource& stations, int selectedSlot);
