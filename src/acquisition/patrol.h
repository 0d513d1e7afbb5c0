#pragma once

#include "acquisition/acquisition_context.h"
#include "acquisition/station_reader.h"
#include "acquisition/station_source.h"

#include <optional>
#include <vector>

class AdapterCommands;

// Stops and restarts the one-second tick around long device commands, so that
// no automatic patrol starts inside them.
class TickSwitch {
public:
    virtual ~TickSwitch() = default;
    virtual void stopTick() = 0;
    virtual void startTick() = 0;
};

// Stops the tick for the lifetime of the object.
class TickPause {
public:
    explicit TickPause(TickSwitch& tick) : tick_(tick) { tick_.stopTick(); }
    ~TickPause() { tick_.startTick(); }
    TickPause(const TickPause&) = delete;
    TickPause& operator=(const TickPause&) = delete;

private:
    TickSwitch& tick_;
};

// The patrol: every enabled station in slot order, three attempts each, a
// pause with keep-awake frames after each, a retry pass of two attempts for the
// stations that failed, a summary in the status box, the adapter relay
// released at the end. Also the two query commands of the main screen.
class PatrolRunner {
public:
    PatrolRunner(const AcquisitionContext& context, StationReader& reader,
                 const StationSource& stations, AdapterCommands& adapter, TickSwitch& tick)
        : ctx_(context), reader_(reader), stations_(stations), adapter_(adapter), tick_(tick)
    {
    }

    // storeFlag -1: readings are stored and published (automatic patrol);
    // 0: displayed only (menu command).
    void Patrol(int storeFlag);
    // Menu "立即查询所有站点": right 2, the UsbLine, then Patrol(0); the tick is
    // stopped while the devices are asked, not while a message box waits.
    void QueryAllStations();
    // Menu "本站立即查询" on `selectedSlot` (0 = none selected yet).
    void QueryOneStation(int selectedSlot);

private:
    // One station record split into what a read needs; nothing when the record
    // is not seven fields, or the station is enabled and its collector ID is not an ID.
    struct StationEntry {
        QString firstField; // field 0 as written, for the summary lines
        QString number;     // field 0 trimmed
        HardwareId id;
        bool idUsable = false; // false only for a disabled station
        QString sensorFlags;
        bool enabled = false;
    };
    std::optional<StationEntry> entry(int slot, QString* firstField) const;

    void showReading(const StationEntry& station);
    bool readWithAttempts(const StationEntry& station, int slot, int storeFlag, int attempts);
    void pause(int seconds);
    void reportUsbLineMissing();
    // UsbIsOnLineYN with the one-second tick stopped.
    bool usbLineOnline();
    int pauseSeconds() const;
    bool powerSaving() const;

    AcquisitionContext ctx_;
    StationReader& reader_;
    const StationSource& stations_;
    AdapterCommands& adapter_;
    TickSwitch& tick_;
};
