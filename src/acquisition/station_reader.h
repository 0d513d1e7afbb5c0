#pragma once

#include "acquisition/acquisition_context.h"
#include "acquisition/reading_recorder.h"
#include "device/command_set.h"

#include <cstdint>

// One station's reading, from the ReadCollector frame to the recorded values.
struct StationRequest {
    int slot = 0;             // StationSlot of the pop-up; -1 = relay command (address check only)
    QString stationNumber;    // field 0 of the station record, trimmed
    HardwareId id;            // the collector (or relay controller)
    QString sensorFlags;      // field 5 of the station record
    int storeFlag = 0;        // -1 = store and publish, anything else = display only
    std::uint8_t command = 0; // 0 = read values; a relay mask for a relay controller
};

class StationReader {
public:
    explicit StationReader(const AcquisitionContext& context) : ctx_(context), recorder_(context) {}

    // Sends the frame, waits for the reply (up to 6 s, then 2 s more), finds the
    // collector's reply and checks its address. True when the right collector
    // answered; for a slot >= 0 the reading has then been decoded, corrected,
    // substituted, blanked by the sensor flags and recorded. False for no
    // reply, too short a reply or another collector's reply: nothing is shown
    // or stored, except that a reply found shows "find:" and the reply text in
    // the status box.
    bool ReadStation(const StationRequest& request);

    ReadingRecorder& recorder() { return recorder_; }

private:
    Reading normalise(const ReplyValues& values, const QString& collectorId,
                      const QString& sensorFlags);

    AcquisitionContext ctx_;
    ReadingRecorder recorder_;
};
