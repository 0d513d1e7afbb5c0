// corvexa-hid: sends one frame to the USB line (or the simulated bus) and shows
// the reports that passed and what the program recognises in the answer.
#include "probe.h"
#include "traffic_recorder.h"

#include "common/app_context.h"
#include "common/virtual_clock.h"
#include "device/hidapi/hidapi_backend.h"
#include "device/simulator/bus_file.h"
#include "device/simulator/sim_time.h"
#include "device/simulator/simulator_backend.h"
#include "device/usb_link.h"

#include <QCoreApplication>
#include <QTextStream>

#include <memory>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments();
    // AppContext reads the full argument list, including --home, before the program name is
    // dropped. The loop below only skips those options so they are not taken for the command.
    const AppContext context = AppContext::fromCommandLine(args);
    args.removeFirst();
    bool simulated = false;
    QString busFile;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--simulator")) {
            simulated = true;
        } else if (a.startsWith(QLatin1String("--simulator="))) {
            simulated = true;
            // mid(12) drops the twelve characters of "--simulator=", so "--simulator=bus.txt"
            // gives the file "bus.txt".
            busFile = a.mid(12);
        } else if (a == QLatin1String("--home")) {
            ++i; // the ProgramFolder, taken by AppContext
        } else if (a.startsWith(QLatin1String("--home="))) {
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << Probe::usage();
            return 0;
        } else {
            rest << a;
        }
    }
    // The first remaining argument is the command and the others are its arguments. With none,
    // usage goes to stderr and the exit status is 2.
    if (rest.isEmpty()) {
        err << Probe::usage();
        return Probe::BadArguments;
    }

    // virtualClock is declared before backend, recorder and link, so it is destroyed after all of
    // them, which hold references to *clock.
    std::unique_ptr<VirtualClock> virtualClock;
    std::unique_ptr<Transport> backend;
    Clock* clock = &realClock();
    if (simulated) {
        // The simulated bus needs no real time: the probe runs at once.
        virtualClock = std::make_unique<VirtualClock>(QDateTime::currentDateTime());
        clock = virtualClock.get();
        const QDateTime start = clock->now();
        std::optional<BusConfig> bus;
        if (busFile.isEmpty()) {
            bus = defaultBus(localMsOf(start));
        } else {
            QString error;
            bus = loadBusFile(busFile, start, &error);
            if (!bus) {
                err << "corvexa-hid: " << busFile << ": " << error << "\n";
                return Probe::BadArguments;
            }
        }
        backend = std::make_unique<SimulatorBackend>(*clock, std::move(*bus));
        out << "device: simulated bus ("
            << (busFile.isEmpty() ? QStringLiteral("built in") : busFile) << ")\n";
    } else {
        backend = std::make_unique<HidapiBackend>(*clock);
        out << "device: USB line 0531:0001 (hidapi)\n";
    }

    // The link talks to the recorder rather than the backend, so every report written or received
    // is kept for the probe's listing.
    TrafficRecorder recorder(*clock, *backend);
    UsbLink link(*clock, recorder, context);
    link.StartLink();
    // One second lets the link come up before its state is checked.
    link.WaitSeconds(1);
    out << "line: " << link.connectionText() << "\n";
    if (link.connectionState() != LinkState::Connected) {
        // stdout is flushed first so the line state appears before the error text.
        out.flush();
        err << "corvexa-hid: the USB line 0531:0001 is not attached (or not accessible)\n";
        // A missing line ends with status 2, the same as bad arguments, as the usage text states.
        return Probe::BadArguments;
    }

    Probe probe(link, recorder, out);
    const Probe::Result result = probe.run(rest.first(), rest.mid(1));
    link.StopLink();
    if (result == Probe::BadArguments) {
        out.flush();
        err << Probe::usage();
    }
    // The Result values 0, 1 and 2 are the exit status.
    return result;
}
