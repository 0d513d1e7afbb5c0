#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "shell/start_options.h"
#include "shell/startup_flow_window.h"
#include "ui/main/model/device_session.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

class FrmMain;

// The main screen as the start-up opens it, with the device side of the run:
// creates the transport chosen on the command line, prepares a demonstration
// folder when the simulator runs, and builds, loads and shows frm_main.
class MainScreenHost : public MainScreenLauncher {
public:
    MainScreenHost(Clock& clock, const AppContext& ctx, const StartOptions& options,
                   std::function<void()> endProgram);
    ~MainScreenHost() override;

    // Creates the device session; the error text when a bus file is unusable.
    QString prepareDevices();

    void loadMainScreen(const QString& loginPassword) override;
    void showMainScreen() override;
    void showFactoryExtras() override;

    FrmMain* mainWindow() const { return main_.get(); }

    // The hand-over of the single-instance lock at a soft restart.
    std::function<void()> releaseInstanceLock;
    std::function<void()> retakeInstanceLock;
    DeviceSession* devices() const { return devices_.get(); }

private:
    Clock& clock_;
    const AppContext& ctx_;
    StartOptions options_;
    std::function<void()> endProgram_;
    std::unique_ptr<DeviceSession> devices_;
    std::unique_ptr<FrmMain> main_;
    QElapsedTimer sinceStart_;
};
