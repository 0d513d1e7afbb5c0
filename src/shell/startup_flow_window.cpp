/*
 * Walks the start of a run from the loading banner to the main screen. start shows the banner and
 * the splash, records the ProgramFolder, repairs the stores, and then leaves the rest to the event
 * loop. splashActive either opens the main screen at once for an autorun or shows the login. The
 * login callbacks lead on to the main screen, to the administrator's choice window, or to the end
 * of the program. The windows are held by guarded pointers, which turn null once a window is
 * deleted, so each step and the destructor can test them.
 */
#include "shell/startup_flow_window.h"

#include "shell/choose_window.h"
#include "shell/document_launcher.h"
#include "shell/hello_window.h"
#include "shell/load_banner_window.h"
#include "shell/login_dialog.h"
#include "shell/product_texts.h"
#include "shell/startup_tasks.h"

#include "storage/storage_texts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

StartupFlow::StartupFlow(const AppContext& ctx, const StartOptions& options,
                         MainScreenLauncher& launcher, std::function<void()> endProgram)
    : ctx_(ctx), options_(options), launcher_(launcher), endProgram_(std::move(endProgram))
{
    // Default: a warning box per message; it can be replaced before start is called.
    showMessage = [](const QString& text, const QString& title) {
        QMessageBox::warning(nullptr, title, text);
    };
}

StartupFlow::~StartupFlow()
{
    // Cleared first, so closing the login from here does not run the cancel path, which would end
    // the program and reach into this flow as it is destroyed.
    if (login_)
        login_->onCancelled = nullptr;
    closeSplashAndLogin();
    if (choose_) {
        choose_->onExit = nullptr; // the run is over already
        choose_->close();
    }
}

void StartupFlow::start()
{
    // The splash is made a child of the banner below, so it goes when the banner goes.
    auto* banner = new ShowLoad;
    banner->show();
    banner->repaint(); // painted now, not after the steps that follow
    // Lets the banner and the repaint reach the screen before the work that follows blocks the
    // event loop.
    QCoreApplication::processEvents();
    recordProgramFolder(ctx_);
    splash_ = new FrmHELLO(ctx_, banner);
    splash_->setModal(true);
    splash_->show();
    splash_->repaint();
    QCoreApplication::processEvents();
    // Messages are shown one after another while the splash stays up, before any login can appear.
    for (const QString& message : repairAndCreateStores(ctx_)) {
        if (showMessage)
            showMessage(message, storage_texts::storeCheckCaption());
    }
    // The splash becomes the active window right after it is shown.
    QTimer::singleShot(0, this, &StartupFlow::splashActive);
}

void StartupFlow::splashActive()
{
    // The splash may already be closed by the time this queued call runs.
    if (!splash_)
        return;
    if (options_.autorun) {
        // Autorun has no login password, so the main screen gets an empty one.
        launcher_.loadMainScreen(QString());
        closeSplashAndLogin();
        launcher_.showMainScreen();
        return;
    }
    // Parented to the splash, so the login goes with it.
    login_ = new FrmLogin(splash_);
    login_->onAccepted = [this](LoginRole role, const QString& password) {
        loginAccepted(role, password);
    };
    login_->onCancelled = [this] {
        closeSplashAndLogin();
        if (endProgram_)
            endProgram_();
    };
    login_->onHelp = [this] { openProgramDocument(ctx_, product::userManual()); };
    login_->setModal(true);
    login_->show();
    // Placed after show, once the login has its final size.
    login_->placeOver(splash_);
}

void StartupFlow::loginAccepted(LoginRole role, const QString& loginPassword)
{
    // Stored before the branch, so the choice window's later openMainScreen uses this password.
    role_ = role;
    loginPassword_ = loginPassword;
    if (role == LoginRole::Administrator) {
        choose_ = new ChooseFrm;
        choose_->setOnLayout(launcher_.layoutEntry());
        choose_->onMainScreen = [this] { openMainScreen(); };
        choose_->onExit = [this] {
            if (endProgram_)
                endProgram_();
        };
        // The choice window is shown before the splash closes, so a window stays on screen
        // throughout.
        choose_->show();
        closeSplashAndLogin();
        return;
    }
    openMainScreen();
    // Extras come after the main screen is shown; roles other than Administrator and Factory get
    // only the main screen.
    if (role == LoginRole::Factory)
        launcher_.showFactoryExtras();
}

void StartupFlow::openMainScreen()
{
    // Loaded while the splash is still up, then shown once it has closed.
    launcher_.loadMainScreen(loginPassword_);
    closeSplashAndLogin();
    launcher_.showMainScreen();
}

void StartupFlow::closeSplashAndLogin()
{
    // The login closes before its parent splash; each pointer is null if its window has already
    // gone.
    if (login_)
        login_->close();
    if (splash_)
        splash_->close();
}
