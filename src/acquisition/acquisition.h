#pragma once

#include "acquisition/acquisition_context.h"
#include "acquisition/adapter_commands.h"
#include "acquisition/patrol.h"
#include "acquisition/patrol_scheduler.h"
#include "acquisition/reading_decoder.h"
#include "acquisition/station_reader.h"
#include "acquisition/station_source.h"

#include <functional>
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

    // A device exchange of another window (e.g. the system parameter dialog's
    // adapter settings) under the same rule as the commands above: false, and
    // nothing run, while another one is running.
    bool runDeviceCommand(const std::function<void()>& work);

    // Used by other subsystems (relay control, factory mode, backup retrieval).
    bool SeeDateJet();
    bool UsbIsOnLineYN();
    bool ReadStation(const StationRequest& request) { return reader_.ReadStation(request); }
    void Patrol(int storeFlag) { patrol_.Patrol(storeFlag); }
    // One SetRelays frame to a relay controller through the station reader (no
    // station, status "正在查看0＃站数据..."); true when the controller echoed it.
    // Marks a device command running and holds the tick meanwhile. The caller
    // makes sure no other exchange is waiting below it, except the tick's own
    // relay run after a patrol.
    bool SendRelays(HardwareId id, std::uint8_t mask);

    PatrolScheduler& scheduler() { return scheduler_; }
    const AcquisitionContext& context() const { return ctx_; }

private:
    // Marks a device command as running for its lifetime.
    class CommandScope;

    std::unique_ptr<SubstitutionOffsets> offsets_;
    AcquisitionContext ctx_;
    StationReader reader_;
    AdapterCommands adapter_;
    PatrolScheduler scheduler_;
    PatrolRunner patrol_;
    bool commandRunning_ = false;
};
