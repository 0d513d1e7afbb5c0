#pragma once

#include "common/app_context.h"
#include "shell/choose_window.h"
#include "shell/hello_window.h"
#include "shell/login_dialog.h"
#include "shell/login_roles.h"
#include "shell/start_options.h"

#include <QObject>
#include <QPointer>

#include <functional>

// The main screen as the start-up sees it.
class MainScreenLauncher {
public:
    virtual ~MainScreenLauncher() = default;
    // Creates and loads the main screen without showing it. `loginPassword` is
    // LoginPassword for the run ("" after a start without login).
    virtual void loadMainScreen(const QString& loginPassword) = 0;
    virtual void showMainScreen() = 0;
    // The diagnostic box and the factory menu (factory login only).
    virtual void showFactoryExtras() = 0;
    // The administrator's way to the station layout; empty while that dialog
    // is not part of the program.
    virtual std::function<void()> layoutEntry() { return {}; }
};

// The way from the start to the main screen: loading banner, ProgramFolder
// record, splash with the database repair, then the main screen at once
// (autorun) or the login, and for the administrator the choice window.
class StartupFlow : public QObject {
    Q_OBJECT
public:
    StartupFlow(const AppContext& ctx, const StartOptions& options, MainScreenLauncher& launcher,
                std::function<void()> endProgram);
    ~StartupFlow() override;

    // Shows the banner and the splash, each painted before the next step,
    // then prepares the store files under the splash; the rest follows from
    // the event loop.
    void start();

    // Shows a message about the store files (text, title); a message box
    // unless replaced.
    std::function<void(const QString&, const QString&)> showMessage;

    LoginRole role() const { return role_; }
    const QString& loginPassword() const { return loginPassword_; }
    FrmHELLO* splash() const { return splash_.data(); }
    FrmLogin* login() const { return login_.data(); }
    ChooseFrm* choose() const { return choose_.data(); }

private:
    void splashActive();
    void loginAccepted(LoginRole role, const QString& loginPassword);
    void openMainScreen();
    void closeSplashAndLogin();

    const AppContext& ctx_;
    StartOptions options_;
    MainScreenLauncher& launcher_;
    std::function<void()> endProgram_;
    QPointer<FrmHELLO> splash_;
    QPointer<FrmLogin> login_;
    QPointer<ChooseFrm> choose_;
    LoginRole role_ = LoginRole::None;
    QString loginPassword_;
};
