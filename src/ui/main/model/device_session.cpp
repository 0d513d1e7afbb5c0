/*
 * Builds the device side of one run: either the hidapi transport or the simulator, then a UsbLink
 * over whichever was chosen. For the simulator, a given bus file is read and parsed; if the file
 * cannot be opened or parsed, the message is kept in error_ and the default bus is used, so a
 * transport always exists. simulator_ is a non-owning pointer into transport_ and is valid only
 * while transport_ holds the object.
 */
#include "ui/main/model/device_session.h"

#include "device/hidapi/hidapi_backend.h"
#include "device/simulator/bus_file.h"
#include "device/simulator/sim_time.h"
#include "device/simulator/simulator_backend.h"

#include <QFile>

DeviceSession::DeviceSession(Clock& clock, const AppContext& ctx, const Choice& choice)
{
    if (choice.simulator) {
        std::optional<BusConfig> bus;
        if (choice.busFile.isEmpty()) {
            bus = defaultBus(localMsOf(clock.now()));
        } else {
            QFile file(choice.busFile);
            if (!file.open(QIODevice::ReadOnly)) {
                error_ = QStringLiteral("%1: %2").arg(choice.busFile, file.errorString());
            } else {
                QString why;
                bus = parseBusText(QString::fromUtf8(file.readAll()), clock.now(), &why);
                if (!bus)
                    error_ = QStringLiteral("%1: %2").arg(choice.busFile, why);
            }
        }
        // This also covers both failure paths above, so *bus below is never dereferenced empty.
        if (!bus)
            bus = defaultBus(localMsOf(clock.now()));
        auto simulator = std::make_unique<SimulatorBackend>(clock, std::move(*bus));
        // The raw pointer is taken before the unique_ptr is moved away; the object itself does not
        // move, so the pointer stays valid.
        simulator_ = simulator.get();
        transport_ = std::move(simulator);
    } else {
        transport_ = std::make_unique<HidapiBackend>(clock);
    }
    // The link is built last because it binds to *transport_. It is declared after transport_, so
    // it is also destroyed first.
    link_ = std::make_unique<UsbLink>(clock, *transport_, ctx);
}

DeviceSession::~DeviceSession()
{
    // The link is stopped before any member is destroyed, while the transport it uses still
    // exists.
    link_->StopLink();
}

std::vector<QString> DeviceSession::simulatedCollectorIds() const
{
    if (!simulator_)
        return {};
    return simulator_->collectorIds();
}
