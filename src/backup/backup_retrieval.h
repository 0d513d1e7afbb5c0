#pragma once

#include "acquisition/acquisition_context.h"
#include "acquisition/patrol.h"
#include "device/command_set.h"
#include "storage/measurement_row.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// What one FetchBackupRecord came to.
enum class BackupFetch {
    Stored,             // the record was received and stored
    AlreadyStored,      // received; the store already held this station at this MyId
    Impossible,         // received with an impossible date or time; not stored
    NoRecord,           // no record in the slot, or a record of another day
    CommunicationError, // no, too short or a foreign answer
    StoreFailed,        // received, but the store refused the row
};

// The counters and texts of one run of the retrieval window.
struct BackupRunResult {
    int ticked = 0;
    int failed = 0;
    int noRecord = 0;
    int communicationErrors = 0;
    int alreadyStored = 0;
    std::vector<MeasurementRow> storedRows; // in the order they were stored
    QStringList alarms;                     // "yyyy-mm-dd hh:mm:ss 3#和7#传感器温差=28>25℃"
    QString label2;                         // the red progress text at the end
    QString label3;                         // the blue detail text
    bool label3Visible = false;
};

// The values of one backup record: the collector's hi and lo, 220, year, month,
// day, hour, minute, eight integer bytes, eight fraction bytes. The row it
// stores (collector ID + "A"), or nothing when its date or time is impossible.
// Sensor values follow the live decoder, so a reading read back equals the one
// read live from the same bytes.
std::optional<MeasurementRow> backupRecordRow(const std::vector<int>& values,
                                              const QString& stationNumber);

// Reading back the half-hour records a collector keeps, for chosen slots of
// one day, into the measurement store.
class BackupRetrieval {
public:
    BackupRetrieval(const AcquisitionContext& context, TickSwitch& tick)
        : ctx_(context), tick_(tick)
    {
    }

    // One slot: reconnect, ReadBackupRecord, wait for the answer, check,
    // decode and store. `day` is the date asked for: a record of another day
    // (the same day of another month shares the address) is not stored.
    BackupFetch FetchBackupRecord(HardwareId id, int addressHigh, int addressLow,
                                  const QString& stationNumber, const QDate& day);

    // The run over the ticked slots (addresses), latest first. `stationText`
    // is the station list's text ("12#"), `collectorId` the four digits.
    // `showProgress` gets every text of the red progress line.
    BackupRunResult run(const QString& stationText, const QString& collectorId, const QDate& day,
                        const std::vector<int>& tickedAddresses,
                        const std::function<void(const QString&)>& showProgress = {});

private:
    void checkAlarms(BackupRunResult& result, const QString& stationNumber);

    AcquisitionContext ctx_;
    TickSwitch& tick_;
    MeasurementRow lastRow_;
};
