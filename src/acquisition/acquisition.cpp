#include "acquisition/acquisition.h"

#include "acquisition/utf8_text.h"

#include <algorithm>

namespace {

std::unique_ptr<SubstitutionOffsets> clockSeededOffsets(Clock& clock)
{
    const auto seed = static_cast<std::uint64_t>(clock.now().toMSecsSinceEpoch()) ^
                      static_cast<std::uint64_t>(clock.monotonicMs());
    return std::make_unique<SeededSubstitutionOffsets>(seed);
}

} // namespace

class Acquisition::CommandScope {
public:
    explicit CommandScope(Acquisition& owner) : owner_(owner) { owner_.commandRunning_ = true; }
    ~CommandScope()
    {
        owner_.commandRunning_ = false;
        owner_.runQueuedLater();
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    Acquisition& owner_;
};

Acquisition::Acquisition(Clock& clock, UsbLink& link, const AppContext& app, MainScreenModel& model,
                         AcquisitionHost& host, const StationSource& stations,
                         std::unique_ptr<SubstitutionOffsets> offsets)
    : offsets_(offsets ? std::move(offsets) : clockSeededOffsets(clock)),
      saver_(clock, app, model), ctx_{clock, link, app, model, host, *offsets_, saver_},
      reader_(ctx_), adapter_(ctx_), scheduler_(ctx_, patrol_, adapter_),
      patrol_(ctx_, reader_, stations, adapter_, scheduler_)
{
    scheduler_.afterTick = [this] { runQueuedLater(); };
}

Acquisition::~Acquisition()
{
    scheduler_.afterTick = nullptr;
    scheduler_.stop();
    if (queueRunner_)
        ctx_.clock.cancel(queueRunner_);
}

bool Acquisition::deferredWhileBusy(const QString& name, std::function<void()> command)
{
    if (!deviceBusy())
        return false;
    // Asked again while waiting: it still runs once, with the latest request.
    const auto same = std::find_if(queued_.begin(), queued_.end(),
                                   [&](const Queued& q) { return q.name == name; });
    if (same != queued_.end())
        same->command = std::move(command);
    else
        queued_.push_back({name, std::move(command)});
    ctx_.status(u8("设备正忙，“") + name + u8("”将在当前查询结束后执行"));
    return true;
}

void Acquisition::runQueuedLater()
{
    if (queued_.empty() || queueRunner_)
        return;
    // From the event loop, after the patrol or command has fully returned.
    queueRunner_ = ctx_.clock.post([this] {
        queueRunner_ = 0;
        if (queued_.empty() || deviceBusy())
            return; // the next patrol or command's end brings it back
        Queued next = std::move(queued_.front());
        queued_.pop_front();
        next.command();
        runQueuedLater();
    });
}

void Acquisition::QueryAllStations()
{
    if (deferredWhileBusy(u8("立即查询所有站点"), [this] { QueryAllStations(); }))
        return;
    CommandScope running(*this);
    patrol_.QueryAllStations();
}

void Acquisition::QueryOneStation(int selectedSlot)
{
    if (deferredWhileBusy(u8("本站立即查询"), [this, selectedSlot] { QueryOneStation(selectedSlot); }))
        return;
    CommandScope running(*this);
    patrol_.QueryOneStation(selectedSlot);
}

void Acquisition::CheckUsbLine()
{
    if (deferredWhileBusy(u8("查询USB适配线"), [this] { CheckUsbLine(); }))
        return;
    CommandScope running(*this);
    TickPause paused(scheduler_);
    adapter_.CheckUsbLine();
}

bool Acquisition::ChkDateJet()
{
    if (deferredWhileBusy(u8("检查数据适配器"), [this] { ChkDateJet(); }))
        return false;
    CommandScope running(*this);
    ctx_.host.showMessage(QString::fromUtf8("请确定数据适配器的电源已经打开！"), QString());
    TickPause paused(scheduler_);
    return adapter_.SeeDateJet();
}

void Acquisition::CheckAdapterClock()
{
    if (deviceBusy())
        return;
    CommandScope running(*this);
    TickPause paused(scheduler_);
    adapter_.CheckAdapterClock();
}

void Acquisition::SetAndCheckAdapterClock()
{
    if (deviceBusy())
        return;
    CommandScope running(*this);
    TickPause paused(scheduler_);
    adapter_.SetAndCheckAdapterClock();
}

bool Acquisition::runDeviceCommand(const std::function<void()>& work)
{
    if (deviceBusy())
        return false;
    CommandScope running(*this);
    TickPause paused(scheduler_);
    work();
    return true;
}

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
    CommandScope running(*this);
    TickPause paused(scheduler_);
    ctx_.status(QString::fromUtf8("正在查看0＃站数据..."));
    StationRequest request;
    request.slot = -1;
    request.stationNumber = QStringLiteral("0");
    request.id = id;
    request.command = mask;
    return reader_.ReadStation(request);
}
