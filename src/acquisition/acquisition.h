#pragma once

#include "acquisition/acquisition_context.h"
#include "acquisition/adapter_commands.h"
#include "acquisition/patrol.h"
#include "acquisition/patrol_scheduler.h"
#include "acquisition/reading_decoder.h"
#include "acquisition/reading_saver.h"
#include "acquisition/station_reader.h"
#include "acquisition/station_source.h"

#include <memory>

// The acquisition as the main window uses it: the two timers, the query
// commands of the query menu and the adapter commands. It writes what it shows
// into the MainScreenModel and asks the main window through AcquisitionHost.
//
// Device commands never nest: a command asked for while another one (or an
// automatic patrol) runs inside its waits is ignored and returns at once, and
// every command stops the one-second tick while it talks to the devices, so two
// exchanges never mix their replies. While a command's dialog or message box
// waits for the operator the tick runs, so automatic patrols are not held up.
class Acquisition {
public:
    // `offsets` draws the offsets of sensor substitution; nothing = a generator
    // seeded from the clock.
    Acquisition(Clock& clock, UsbLink& link, const AppContext& app, MainScreenModel& model,
                AcquisitionHost& host, const StationSource& stations,
                std::unique_ptr<SubstitutionOffsets> offsets = nullptr);
    ~Acquisition();
    Acquisition(const Acquisition&) = delete;
    Acquisition& operator=(const Acquisition&) = delete;

    // The main window opened / closes: the one-second and half-second timers.
    void startTimers() { scheduler_.start(); }
    void stopTimers() { scheduler_.stop(); }

    // True while a device command or an automatic patrol runs.
    bool deviceBusy() const { return commandRunning_ || scheduler_.inTick(); }

    // Query menu.
    void QueryAllStations();                // "立即查询所有站点"
    void QueryOneStation(int selectedSlot); // "本站立即查询"
    void CheckUsbLine();                    // "查询USB适配线"
    // Adapter menu.
    bool ChkDateJet();              // "检查数据适配器"
    void CheckAdapterClock();       // "检查适配器内的时钟"
    void SetAndCheckAdapterClock(); // "校对适配器时钟"

    // Used by other subsystems (relay control, factory mode, backup retrieval).
    bool SeeDateJet();
    bool UsbIsOnLineYN();
    bool ReadStation(const StationRequest& request) { return reader_.ReadStation(request); }
    void Patrol(int storeFlag) { patrol_.Patrol(storeFlag); }

    PatrolScheduler& scheduler() { return scheduler_; }
    const AcquisitionContext& context() const { return ctx_; }
    ReadingSaver& saver() { return saver_; }

private:
    // Marks a device command as running for its lifetime.
    class CommandScope;

    std::unique_ptr<SubstitutionOffsets> offsets_;
    ReadingSaver saver_;
    AcquisitionContext ctx_;
    StationReader reader_;
    AdapterCommands adapter_;
    PatrolScheduler scheduler_;
    PatrolRunner patrol_;
    bool commandRunning_ = false;
};
