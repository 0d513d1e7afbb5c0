/*
 * Bundles the station reader, adapter commands, patrol runner and patrol scheduler behind one
 * context and runs every menu command under a single busy rule. Each guarded command first checks
 * deviceBusy(), then sets commandRunning_ through a CommandScope and usually pauses the
 * scheduler's tick through a TickPause, so one exchange with the devices runs at a time. The
 * pass-through methods near the end skip the busy check and leave it to their callers.
 */
#include "acquisition/acquisition.h"

namespace {

// Mixes wall-clock milliseconds with monotonic milliseconds by XOR, so two starts within the same
// wall-clock millisecond still get different seeds.
std::unique_ptr<SubstitutionOffsets> clockSeededOffsets(Clock& clock)
{
    const auto seed = static_cast<std::uint64_t>(clock.now().toMSecsSinceEpoch()) ^
                      static_cast<std::uint64_t>(clock.monotonicMs());
    return std::make_unique<SeededSubstitutionOffsets>(seed);
}

} // namespace

class Acquisition::CommandScope {
public:
    // Resets the flag to false on destruction whatever it held before, so scopes must not nest;
    // the deviceBusy() checks in front of them keep that from happening.
    explicit CommandScope(bool& running) : running_(running) { running_ = true; }
    ~CommandScope() { running_ = false; }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    bool& running_;
};

// offsets_ is declared before ctx_, so it is filled first and *offsets_ already points at a live
// generator when ctx_ takes its reference.
Acquisition::Acquisition(Clock& clock, UsbLink& link, const AppContext& app, MainScreenModel& model,
                         AcquisitionHost& host, const StationSource& stations,
                         std::unique_ptr<SubstitutionOffsets> offsets)
    : offsets_(offsets ? std::move(offsets) : clockSeededOffsets(clock)), ctx_{clock, link,
                                                                               app,   model,
                                                                               host,  *offsets_},
      reader_(ctx_), adapter_(ctx_), scheduler_(ctx_, patrol_, adapter_),
      patrol_(ctx_, reader_, stations, adapter_, scheduler_)
{
}

Acquisition::~Acquisition()
{
    // Stops the timers before any member is destroyed, so no tick can fire into a half-destroyed
    // patrol or reader.
    scheduler_.stop();
}

void Acquisition::QueryAllStations()
{
    if (deviceBusy())
        return;
    CommandScope running(commandRunning_);
    patrol_.QueryAllStations();
}

void Acquisition::QueryOneStation(int selectedSlot)
{
    if (deviceBusy())
        return;
    CommandScope running(commandRunning_);
    patrol_.QueryOneStation(selectedSlot);
}

void Acquisition::CheckUsbLine()
{
    if (deviceBusy())
        return;
    CommandScope running(commandRunning_);
    // The scope comes first and the pause second, so they end in the reverse order: the tick
    // resumes before commandRunning_ is cleared.
    TickPause paused(scheduler_);
    adapter_.CheckUsbLine();
}

bool Acquisition::ChkDateJet()
{
    if (deviceBusy())
        return false;
    CommandScope running(commandRunning_);
    // The message box opens before the TickPause starts, so automatic ticks can still run while
    // the operator reads it.
    ctx_.host.showMessage(QString::fromUtf8("请确定数据适配器的电源已经打开！"), QString());
    TickPause paused(scheduler_);
    return adapter_.SeeDateJet();
}

void Acquisition::CheckAdapterClock()
{
    if (deviceBusy())
        return;
    CommandScope running(commandRunning_);
    TickPause paused(scheduler_);
    adapter_.CheckAdapterClock();
}

void Acquisition::SetAndCheckAdapterClock()
{
    if (deviceBusy())
        return;
    CommandScope running(commandRunning_);
    TickPause paused(scheduler_);
    adapter_.SetAndCheckAdapterClock();
}

bool Acquisition::runDeviceCommand(const std::function<void()>& work)
{
    if (deviceBusy())
        return false;
    CommandScope running(commandRunning_);
    TickPause paused(scheduler_);
    // Any exception from work still unwinds both scopes, so the busy flag and the tick pause are
    // restored.
    work();
    return true;
}

// No busy check and no tick pause here; callers run this inside their own guarded exchange.
bool Acquisition::SeeDateJet()
{
    return adapter_.SeeDateJet();
}

bool Acquisition::UsbIsOnLineYN()
{
    return adapter_.UsbIsOnLineYN();
}

bool Acquisition::SendRelays(HardwareId id, std::uint8_t mask)
{
    // Deliberately skips deviceBusy(): it may run inside the tick's own relay run after a patrol.
    CommandScope running(commandRunning_);
    TickPause paused(scheduler_);
    ctx_.status(QString::fromUtf8("正在查看0＃站数据..."));
    StationRequest request;
    // Slot -1 and station number "0" address no station slot, so no station view is touched.
    request.slot = -1;
    request.stationNumber = QStringLiteral("0");
    request.id = id;
    request.command = mask;
    return reader_.ReadStation(request);
}
