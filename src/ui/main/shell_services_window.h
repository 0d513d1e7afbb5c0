#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "shell/program_command.h"
#include "shell/soft_restart.h"
#include "shell/start_options.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class FrmMain;
class TrayIconControl;
class UsbLink;

// The main screen's shell services: factory mode, auto-start, the soft restart
// and its settings, the tray, the support entries and the about window. The
// main window owns one and connects its menu entries to it.
class MainShellServices : public QObject {
    Q_OBJECT
public:
    MainShellServices(FrmMain& main, Clock& clock, const AppContext& ctx, UsbLink& link);
    ~MainShellServices() override;

    // How this run was started (the device choice the restart keeps), and the
    // hand-over of the single-instance lock; set by whoever starts the program.
    StartOptions startOptions;
    std::function<void()> releaseInstanceLock;
    std::function<void()> retakeInstanceLock;
    // Replaceable for tests: starting the new instance, opening a URL.
    std::function<bool(const ProgramCommand&, QString*)> startProcess;
    std::function<bool(const QUrl&)> openUrl;
    // The executable the restart and the auto-start run.
    std::function<QString()> executable;

    void openFactoryMode();
    void toggleAutoStart();
    void openSoftResetSettings();
    // ResetSoft of the main screen; true when the new instance started.
    bool ResetSoft();
    void openSupportMail();
    void openRemoteLink();
    void startRemoteAssist();
    void openAbout();

    TrayIconControl* tray() const { return tray_; }
    // The command a restart or the auto-start entry runs.
    ProgramCommand unattendedCommand() const;

private:
    FrmMain& main_;
    Clock& clock_;
    const AppContext& ctx_;
    UsbLink& link_;
    TrayIconControl* tray_;
    bool restarting_ = false;
};
