/*
 * Implements DeviceMonitor with a libudev netlink monitor filtered to the hidraw subsystem, whose
 * socket a QSocketNotifier watches on the event loop; each wake-up drains every pending device and
 * calls the callback once. start() first releases any earlier monitor, and if a setup step fails
 * no notifier is made, so the callback never runs.
 */
#include "device/hidapi/device_monitor.h"

#include <QObject>
#include <QSocketNotifier>

#include <libudev.h>

namespace {

class UdevMonitor final : public DeviceMonitor {
public:
    ~UdevMonitor() override { stop(); }

    void start(std::function<void()> devicesChanged) override
    {
        stop();
        changed_ = std::move(devicesChanged);
        udev_ = udev_new();
        if (!udev_)
            return;
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (!monitor_)
            return;
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr);
        if (udev_monitor_enable_receiving(monitor_) < 0)
            return;
        notifier_ =
            std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                         [this] { drain(); });
    }

    void stop() override
    {
        // The notifier goes first so it cannot fire drain() on a released monitor.
        notifier_.reset();
        if (monitor_)
            udev_monitor_unref(monitor_);
        monitor_ = nullptr;
        if (udev_)
            udev_unref(udev_);
        udev_ = nullptr;
    }

private:
    void drain()
    {
        bool any = false;
        while (udev_device* device = udev_monitor_receive_device(monitor_)) {
            udev_device_unref(device);
            any = true;
        }
        // The devices themselves are discarded; several events in one wake-up give a single call.
        if (any && changed_)
            changed_();
    }

    std::function<void()> changed_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace

std::unique_ptr<DeviceMonitor> makeUdevMonitor()
{
    return std::make_unique<UdevMonitor>();
}
