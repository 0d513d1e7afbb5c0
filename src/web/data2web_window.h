#pragma once

#include "common/app_context.h"
#include "common/clock.h"
#include "web/network_state.h"
#include "web/web_client.h"
#include "web/web_console.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;

// frmData2Web, the web publishing console: server host, account and switch,
// the network state, links to the web application's pages and the
// management operations with their result list. Modal; it closes only
// through its button "确 定", which saves.
class FrmData2Web : public QDialog, private ConsoleView {
    Q_OBJECT
public:
    FrmData2Web(Clock& clock, const AppContext& ctx, NetworkProbe& network, QWidget* parent = nullptr);
    ~FrmData2Web() override;

    // Dialog services; message boxes and the browser unless replaced (tests).
    std::function<std::optional<QString>(const QString&, const QString&, const QString&)> inputBoxHook;
    std::function<bool(const QString&, const QString&)> questionHook;
    std::function<void(const QString&, const QString&)> messageHook;
    std::function<void(const QString&)> browserHook;

    // Controls, named as on the form.
    QWidget* Picture1() const { return picture1_; }
    QLabel* LabHttp() const { return labHttp_; }
    QLabel* LabAdmin() const { return labAdmin_; }
    QComboBox* WebSite() const { return webSite_; }
    QLineEdit* UserName() const { return userName_; }
    QLineEdit* PassWord() const { return passWord_; }
    QCheckBox* Check1() const { return check1_; }
    QPushButton* CmdTest_Setting() const { return cmdTest_; }
    QPushButton* CmdSetOk() const { return cmdSetOk_; }
    QLabel* StatusBar1() const { return statusBar_; }
    QWidget* Picture2() const { return picture2_; }
    QProgressBar* ProgressBar1() const { return progress_; }
    QListWidget* List1() const { return list1_; }
    QPushButton* CmdTOk() const { return cmdTOk_; }
    QMenu* menuWebCtrl() const { return menu_; }

    // Timer1: the status line and everything that follows the network state.
    void refreshNetwork();
    bool panelShown() const;

public slots:
    void reject() override; // Escape and the window's close do not close it

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ConsoleView
    void clearList() override;
    void addLine(const QString& line) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& caption,
                                    const QString& defaultText) override;
    bool askYesNo(const QString& question, const QString& caption) override;
    void showMessage(const QString& text, const QString& caption) override;
    void openAddress(const QString& address) override;

    void buildMenu();
    void sizeWindow();
    void showPanel();
    void hidePanel();
    void runOperation(const std::function<void(const ConsoleFields&)>& operation);
    ConsoleFields fields() const;
    void setLinkColour(QLabel* link, bool hovered);
    void saveAndClose();

    Clock& clock_;
    const AppContext& ctx_;
    NetworkProbe& network_;
    std::unique_ptr<WebClient> client_;
    std::unique_ptr<WebConsole> console_;
    Clock::TimerId timer_ = 0;
    bool closing_ = false;
    bool operationRunning_ = false;

    QWidget* picture1_;
    QLabel* labHttp_;
    QLabel* labAdmin_;
    QWidget* frame_;
    QComboBox* webSite_;
    QLineEdit* userName_;
    QLabel* passWordLabel_;
    QLineEdit* passWord_;
    QCheckBox* check1_;
    QPushButton* cmdTest_;
    QPushButton* cmdSetOk_;
    QLabel* statusBar_;
    QWidget* picture2_;
    QProgressBar* progress_;
    QListWidget* list1_;
    QLabel* labBfB_;
    QPushButton* cmdTOk_;
    QMenu* menu_ = nullptr;
};
