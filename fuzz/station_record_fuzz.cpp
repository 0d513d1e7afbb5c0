// The station record: one row of the settings store, as any other program or
// an old installation may have written it.
#include "config/station_record.h"
#include "device/command_set.h"
#include "fuzz_text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    (void)hardwareIdFromText(text);
    const std::optional<StationRecord> record = StationRecord::parse(text);
    if (!record)
        return 0;
    (void)record->number();
    (void)record->hardwareId();
    (void)record->hardwareIdText();
    (void)record->left();
    (void)record->top();
    (void)record->enabled();
    for (int k = 0; k < StationRecord::kSensorCount; ++k)
        (void)record->sensorInUse(k);
    // A record the program keeps formats back to the same record.
    if (StationRecord::parse(record->format()) != record)
        std::abort();
    return 0;
}
