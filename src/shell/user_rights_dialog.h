#pragma once

#include "shell/user_rights.h"

#include <QDialog>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Frm_UserRights, "用户权限设置：": first the administrator password, then the
// passwords of the four rights and a new administrator password.
class FrmUserRights : public QDialog {
    Q_OBJECT
public:
    explicit FrmUserRights(const AppContext& ctx, QWidget* parent = nullptr);

    // Shows an error message (text, title); a message box unless replaced.
    std::function<void(const QString&, const QString&)> showError;

    // Controls, named as on the form.
    QLineEdit* Text1() const { return text1_; }
    QLineEdit* Text2(int k) const { return text2_.at(static_cast<std::size_t>(k)); }
    QPushButton* CmdLogin() const { return cmdLogin_; }
    QPushButton* Cmdsave1() const { return cmdSave1_; }
    QPushButton* Cmdsave2() const { return cmdSave2_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QGroupBox* adminFrame() const { return adminFrame_; }
    QGroupBox* rightsFrame() const { return rightsFrame_; }
    QGroupBox* resetFrame() const { return resetFrame_; }
    QLabel* initialNote() const { return note_; }

private:
    void login();
    void saveRights();
    void saveAdmin();
    void placeExitBelow(const QWidget* frame);
    void setFormSize(int widthTwips, int heightTwips);

    UserRightsForm form_;
    QLabel* note_;
    QGroupBox* adminFrame_;
    QLineEdit* text1_;
    QPushButton* cmdLogin_;
    QGroupBox* rightsFrame_;
    QGroupBox* resetFrame_;
    std::array<QLineEdit*, 5> text2_{};
    QPushButton* cmdSave1_;
    QPushButton* cmdSave2_;
    QPushButton* cmdOk_;
};
