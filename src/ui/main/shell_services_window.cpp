/*
 * Carries out the main screen's shell actions: factory mode, the auto-start entry, the soft
 * restart and its settings, the support and remote-assist entries and the about window. The
 * constructor installs default hooks for starting a program, opening a URL and naming the
 * executable, and every later action calls them through those members, so anything assigned to
 * them afterwards takes effect. The soft restart is built as a set of lambdas over the main
 * window, its acquisition and the USB link, which SoftRestart then runs in its own order. A
 * `restarting_` flag keeps a restart from being started again from inside its own waits.
 */
#include "ui/main/shell_services_window.h"

#include "main_window.h"

#include "factory/factory_window.h"
#include "shell/about_dialog.h"
#include "shell/autostart.h"
#include "shell/my_tip_window.h"
#include "shell/services_texts.h"
#include "shell/shell_texts.h"
#include "shell/show_msg_window.h"
#include "shell/soft_reset_setting_dialog.h"
#include "shell/support_links.h"
#include "shell/tray_icon_window.h"
#include "ui/main/model/main_menus.h"

#include <QAction>
#include <QDesktopServices>
#include <QProcess>

MainShellServices::MainShellServices(FrmMain& main, Clock& clock, const AppContext& ctx,
                                     UsbLink& link)
    : QObject(&main), main_(main), clock_(clock), ctx_(ctx), link_(link)
{
    // These defaults are plain members: ResetSoft, startRemoteAssist, the URL entries and
    // unattendedCommand all go through them, so replacing one after construction changes every
    // caller.
    startProcess = [](const ProgramCommand& command, QString* error) {
        return startDetachedProgram(command, error);
    };
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    executable = [] { return programExecutable(); };

    // The tray is parented to the main window, and each tick copies the link's connection text and
    // state colour into the model.
    tray_ = new TrayIconControl(clock_, &main_);
    tray_->beforeHiding = [this] { main_.tipWindow()->closeTip(); };
    tray_->onTick = [this] {
        main_.model().setPort(link_.connectionText(), linkStateColour(link_.connectionState()));
    };
}

MainShellServices::~MainShellServices() = default;

ProgramCommand MainShellServices::unattendedCommand() const
{
    return unattendedStartCommand(executable(), ctx_, startOptions);
}

void MainShellServices::openFactoryMode()
{
    Acquisition& acquisition = main_.acquisition();
    // Asked for from inside a patrol's waits: the bench exchanges would mix
    // with the patrol's replies. Ignored, as every device command is then.
    if (acquisition.deviceBusy())
        return;
    // No patrol, clock or watchdog work while devices are on the bench.
    acquisition.scheduler().stopTick();
    // The dialog gets the link itself, a callback that runs SeeDateJet and a callback that reads
    // the model's status text; exec runs it modally.
    FrmFactory dialog(
        link_, [&acquisition] { acquisition.SeeDateJet(); },
        [this] { return main_.model().statusText(); }, &main_);
    dialog.exec();
    // The tick resumes only after the dialog has closed, so no scheduled work overlaps the bench.
    acquisition.scheduler().startTick();
}

void MainShellServices::toggleAutoStart()
{
    AutoStart autoStart(ctx_, unattendedCommand());
    // An empty string means success; otherwise the text is shown as a prompt.
    const QString error = autoStart.toggle();
    if (!error.isEmpty())
        main_.showMessage(error, shell_texts::promptTitle());
    // The check mark is set from the entry's actual state whether or not the toggle failed.
    main_.action(MainCommand::AutoStart)->setChecked(autoStart.enabled());
}

void MainShellServices::openSoftResetSettings()
{
    FrmSoftResetSetting dialog(ctx_, &main_);
    dialog.exec();
}

bool MainShellServices::ResetSoft()
{
    // Asked again from inside its own waits: one restart at a time.
    if (restarting_)
        return false;
    // Set before the steps run and cleared only after SoftRestart returns, so a nested call made
    // during its waits returns false.
    restarting_ = true;
    SoftRestart::Steps steps;
    steps.showNotice = [] { FrmShowMsg::showNotice(services_texts::restarting()); };
    steps.stopDevices = [this] {
        main_.acquisition().stopTimers();
        main_.tipWindow()->closeTip();
        link_.Usb_Disconnect();
    };
    // The lock hooks may be left unset by the starter, so each is checked before it is called.
    steps.releaseLock = [this] {
        if (releaseInstanceLock)
            releaseInstanceLock();
    };
    steps.retakeLock = [this] {
        if (retakeInstanceLock)
            retakeInstanceLock();
    };
    // Uses the replaceable hook, so a replaced starter also governs the restart.
    steps.startProcess = startProcess;
    steps.resumeDevices = [this] {
        link_.StartLink();
        main_.acquisition().startTimers();
        if (FrmShowMsg* notice = FrmShowMsg::instance())
            notice->hide();
    };
    // The main window learns whether a device exchange is still running when the program ends.
    steps.endProgram = [this] {
        if (main_.endProgram)
            main_.endProgram(main_.acquisition().deviceBusy());
    };
    SoftRestart restart(clock_, ctx_, unattendedCommand(), std::move(steps));
    const bool started = restart.ResetSoft();
    // Cleared whether or not the new instance started, so a later restart can be tried.
    restarting_ = false;
    return started;
}

void MainShellServices::openSupportMail()
{
    openUrl(supportMailUrl(ctx_));
}

void MainShellServices::openRemoteLink()
{
    const QUrl url = remoteLinkUrl(ctx_);
    // Invalid or empty links open nothing.
    if (url.isValid() && !url.isEmpty())
        openUrl(url);
}

void MainShellServices::startRemoteAssist()
{
    // Runs only when a remote-assist program is configured, with no arguments, in the program
    // folder; no error text is collected.
    if (const std::optional<QString> program = remoteAssistProgram(ctx_))
        startProcess({*program, {}, ctx_.programFolder()}, nullptr);
}

void MainShellServices::openAbout()
{
    FrmAbout dialog(&main_);
    dialog.exec();
}
