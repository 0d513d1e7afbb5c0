#pragma once

#include "acquisition/acquisition_context.h"
#include "acquisition/reading_decoder.h"

#include <optional>

// Recording one decoded reading: the station's value pop-up, the
// temperature-difference alarm, the row of the measurement store and the
// record for web publishing.
class ReadingRecorder {
public:
    explicit ReadingRecorder(const AcquisitionContext& context) : ctx_(context) {}

    // Shows the reading in the pop-up of `slot`, sets its alarm text and, with
    // storeFlag -1, stores the reading (values containing "--" as "202") and
    // hands it to web publishing when that is on. A row the store refuses is
    // kept and written later, with a warning on the main screen.
    void RecordReading(const Reading& reading, const QString& collectorId,
                       const QString& stationNumber, int slot, int storeFlag);

private:
    void updateAlarm(const Reading& reading, int slot);
    void store(const Reading& stored, const QString& collectorId, const QString& stationNumber);

    AcquisitionContext ctx_;
};

// A setting's number as a byte (0..255, rounded halves to even); nothing when it
// does not fit.
std::optional<int> settingByte(const QString& text);
