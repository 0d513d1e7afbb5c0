#pragma once

#include "shell/login_roles.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// frmLogin, "登录": the password typed decides the role. A password that
// matches no role does nothing (no message, no delay, no limit).
class FrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget* splash = nullptr);

    // Called when a password is accepted, with the role and LoginPassword (the
    // password in lower case). The login window is still open at this point.
    std::function<void(LoginRole, const QString&)> onAccepted;
    // Called on cancel, after the window has been closed: the program ends.
    std::function<void()> onCancelled;
    // Called by the help label (the user manual).
    std::function<void()> onHelp;

    bool LoginSucceeded() const { return loginSucceeded_; }

    QLineEdit* txtUserName() const { return userName_; }
    QLineEdit* txtPassword() const { return password_; }
    QPushButton* cmdOK() const { return ok_; }
    QPushButton* cmdCancel() const { return cancel_; }
    QLabel* LabHelp() const { return help_; }

    // Right edge 200 twips inside the splash's, bottom 200 twips above its bottom.
    void placeOver(const QWidget* splash);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void accept() override;
    void setHelpUnderlined(bool underlined);

    bool loginSucceeded_ = false;
    QLineEdit* userName_;
    QLineEdit* password_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QLabel* help_;
};
