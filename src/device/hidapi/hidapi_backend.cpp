#include "device/hidapi/hidapi_backend.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdio>

namespace {

// The path of the first attached 0531:0001, empty when there is none.
std::string findDevicePath()
{
    hid_device_info* list = hid_enumerate(HidapiBackend::VendorId, HidapiBackend::ProductId);
    std::string path;
    for (hid_device_info* d = list; d; d = d->next) {
        if (d->vendor_id == HidapiBackend::VendorId && d->product_id == HidapiBackend::ProductId &&
            d->path) {
            path = d->path;
            break;
        }
    }
    hid_free_enumeration(list);
    return path;
}

} // namespace

HidapiBackend::HidapiBackend(Clock& clock, std::unique_ptr<DeviceMonitor> monitor)
    : clock_(clock), monitor_(std::move(monitor))
{
    hid_init();
}

HidapiBackend::HidapiBackend(Clock& clock) : HidapiBackend(clock, makeUdevMonitor())
{
}

HidapiBackend::~HidapiBackend()
{
    disconnect();
}

void HidapiBackend::connect(Events events)
{
    disconnect();
    events_ = std::move(events);
    connected_ = true;
    ++generation_;
    if (monitor_) {
        monitor_->start([this] {
            post([](const Events& e) {
                if (e.changed)
                    e.changed();
            });
            rescan();
        });
    }
    rescan();
    pollTimer_ = clock_.repeating(PollIntervalMs, [this] { poll(); });
}

void HidapiBackend::disconnect()
{
    if (!connected_)
        return;
    connected_ = false;
    ++generation_;
    if (monitor_)
        monitor_->stop();
    stopTimers();
    closeDevice();
}

void HidapiBackend::stopTimers()
{
    if (pollTimer_)
        clock_.cancel(pollTimer_);
    if (retryTimer_)
        clock_.cancel(retryTimer_);
    pollTimer_ = retryTimer_ = 0;
    // Queued events refer to this backend: none may run after a disconnect,
    // nor after the backend is gone.
    for (Clock::TimerId id : postedEvents_)
        clock_.cancel(id);
    postedEvents_.clear();
}

void HidapiBackend::write(const HidPayload& payload)
{
    if (!connected_ || !device_)
        return;
    std::array<unsigned char, 65> report{};
    std::copy(payload.begin(), payload.end(), report.begin() + 1);
    hid_write(device_, report.data(), report.size()); // a failed write is lost, as on the bus
}

bool HidapiBackend::devicePresent() const
{
    if (device_)
        return true;
    return !findDevicePath().empty();
}

void HidapiBackend::post(std::function<void(const Events&)> event)
{
    const std::uint64_t generation = generation_;
    auto id = std::make_shared<Clock::TimerId>(0);
    *id = clock_.post([this, generation, id, event = std::move(event)] {
        std::erase(postedEvents_, *id);
        // A copy: a handler may reconnect, which replaces events_ while it runs.
        if (connected_ && generation == generation_) {
            const Events events = events_;
            event(events);
        }
    });
    postedEvents_.push_back(*id);
}

void HidapiBackend::closeDevice()
{
    if (device_)
        hid_close(device_);
    device_ = nullptr;
    lineLock_.reset();
}

bool HidapiBackend::lockLine(const std::string& path)
{
    QString name = QString::fromStdString(path);
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    auto lock = std::make_unique<ProcessLock>(lockFolder_ + QStringLiteral("/corvexa-line-") +
                                              name + QStringLiteral(".lock"));
    const ProcessLock::Outcome outcome = lock->acquire();
    const bool elsewhere = outcome == ProcessLock::Outcome::HeldElsewhere;
    if (elsewhere && !lineInUseElsewhere_)
        std::fprintf(stderr, "corvexa: the USB line %s is in use by another program\n",
                     path.c_str());
    lineInUseElsewhere_ = elsewhere;
    if (elsewhere)
        return false;
    // A lock that cannot be made at all does not keep the line closed.
    lineLock_ = std::move(lock);
    return true;
}

void HidapiBackend::rescan()
{
    if (!connected_)
        return;
    const std::string path = findDevicePath();
    if (path.empty())
        deniedPath_.clear();
    if (device_ && path.empty()) {
        closeDevice();
        post([](const Events& e) { e.unplugged(); });
        return;
    }
    if (device_ || path.empty()) {
        if (path.empty())
            lineInUseElsewhere_ = false;
        return;
    }
    if (!lockLine(path)) {
        rescanLater();
        return;
    }
    errno = 0;
    device_ = hid_open_path(path.c_str());
    if (!device_) {
        const int error = errno;
        lineLock_.reset();
        // udev may still be setting the node's permissions right after a plug,
        // so a refusal is no reason to stop trying; it is told once.
        if ((error == EACCES || error == EPERM) && deniedPath_ != path) {
            deniedPath_ = path;
            post([path](const Events& e) {
                if (e.accessDenied)
                    e.accessDenied(path);
            });
        }
        rescanLater();
        return;
    }
    deniedPath_.clear();
    post([](const Events& e) { e.plugged(); });
}

void HidapiBackend::rescanLater()
{
    if (retryTimer_)
        return;
    retryTimer_ = clock_.singleShot(OpenRetryMs, [this] {
        retryTimer_ = 0;
        rescan();
    });
}

void HidapiBackend::poll()
{
    const std::uint64_t generation = generation_;
    const auto report = events_.report; // a handler may reconnect meanwhile
    while (connected_ && device_ && generation == generation_) {
        HidPayload payload{};
        const int n = hid_read_timeout(device_, payload.data(), payload.size(), 0);
        if (n == 0)
            return;
        if (n < 0) {
            closeDevice();
            post([](const Events& e) { e.unplugged(); });
            // A line that left and came back before udev told us (or whose
            // handle went bad) is still listed: open it again.
            rescanLater();
            return;
        }
        report(payload);
    }
}
