#pragma once

#include "common/app_context.h"
#include "web/network_state.h"
#include "web/web_client.h"

#include <QString>

#include <optional>

// What the console's logic needs from its window: the result list, the input
// box, questions, messages and the browser.
class ConsoleView {
public:
    virtual ~ConsoleView() = default;
    virtual void clearList() = 0;
    virtual void addLine(const QString& line) = 0;
    // An input box; nothing when it was cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& caption,
                                            const QString& defaultText) = 0;
    virtual bool askYesNo(const QString& question, const QString& caption) = 0;
    virtual void showMessage(const QString& text, const QString& caption) = 0;
    // Hands an address to the desktop's browser.
    virtual void openAddress(const QString& address) = 0;
};

// What the console shows and saves. The operations use these values as they
// stand in the window, saved or not.
struct ConsoleFields {
    QString host;     // list box `WebSite`
    QString user;     // `UserName`, the InstallationId
    QString password; // hidden `PassWord`, the PublishPassword
    bool publish = false;
    QString adminLink; // caption of `LabAdmin`
};

// The network part of the window, redone every second: the status line, the
// publishing switch, the password and the two links.
struct ConsoleNetwork {
    enum class Switch { Enable, Disable, Keep };
    QString statusLine;
    Switch publishSwitch = Switch::Keep;
    std::optional<QString> password;   // nothing: keep the shown one
    std::optional<QString> browseLink; // nothing: keep the captions
    std::optional<QString> adminLink;
};

// The logic of the web publishing console frmData2Web.
class WebConsole {
public:
    WebConsole(const AppContext& ctx, WebClient& client, NetworkProbe& network, ConsoleView& view);

    // The saved settings, with the account replaced by this PC's InstallationId.
    ConsoleFields opening();
    // ChkConnect and what follows from it for the window.
    ConsoleNetwork networkState(const QString& hostText);
    // Saves host, account, password and the switch to the settings.
    void save(const ConsoleFields& fields);

    // The management operations; their results are lines of the list, the
    // last one always "操作完毕。".
    void TestServer(const ConsoleFields& fields);
    void DeleteServerData(const ConsoleFields& fields);
    void ShowStatistics(const ConsoleFields& fields);
    void SetAdminPassword(const ConsoleFields& fields);

private:
    // The common start: checks the account, shows the network line and sends
    // the test request. Nothing when the operation stops here.
    std::optional<WebResult> PreparePanel(const ConsoleFields& fields);
    WebResult request(const ConsoleFields& fields, const QString& payload);
    void sendAfterTest(const ConsoleFields& fields, WebOperation operation);

    const AppContext& ctx_;
    WebClient& client_;
    NetworkProbe& network_;
    ConsoleView& view_;
};
