#include "main_launcher_window.h"

#include "main_window.h"
#include "shell_services_window.h"

#include "ui/main/model/demo_home.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

MainScreenHost::MainScreenHost(Clock& clock, const AppContext& ctx, const StartOptions& options,
                               std::function<void()> endProgram)
    : clock_(clock), ctx_(ctx), options_(options), endProgram_(std::move(endProgram))
{
    sinceStart_.start();
}

MainScreenHost::~MainScreenHost()
{
    main_.reset();
    devices_.reset();
}

QString MainScreenHost::prepareDevices()
{
    if (!devices_) {
        DeviceSession::Choice choice;
        choice.simulator = options_.simulator;
        choice.busFile = options_.simulatorFile;
        devices_ = std::make_unique<DeviceSession>(clock_, ctx_, choice);
    }
    return devices_->error();
}

void MainScreenHost::loadMainScreen(const QString& loginPassword)
{
    prepareDevices();
    // Only a simulated site is ever filled in; a real one is left as it is.
    if (devices_->simulator())
        prepareDemoHome(ctx_, devices_->simulatedCollectorIds());
    main_ = std::make_unique<FrmMain>(clock_, ctx_, devices_->link(), loginPassword);
    main_->endProgram = [this](bool insideDeviceCommand) {
        if (insideDeviceCommand) {
            // The exit came from inside a patrol's waits: returning would let
            // the patrol go on polling a closed link. End here, as the
            // original program's End statement did; every file is closed
            // between operations, and the instance lock of a gone process
            // is taken over at the next start.
            std::fflush(nullptr);
            std::_Exit(0);
        }
        endProgram_();
    };
    main_->shellServices()->startOptions = options_;
    main_->shellServices()->releaseInstanceLock = releaseInstanceLock;
    main_->shellServices()->retakeInstanceLock = retakeInstanceLock;
    if (options_.quitAfterFirstPaint) {
        QObject::connect(main_.get(), &FrmMain::firstPainted, [this] {
            std::fprintf(stderr, "main screen painted %lld ms after start-up began\n",
                         static_cast<long long>(sinceStart_.elapsed()));
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        });
    }
    main_->load();
}

void MainScreenHost::showMainScreen()
{
    if (main_)
        main_->showMainScreen();
}

void MainScreenHost::showFactoryExtras()
{
    if (main_)
        main_->showFactoryExtras();
}
