#pragma once

#include <QString>
#include <QStringList>

// The password typed at login alone selects the role; the user name is not
// examined. The administrator password must match exactly, the two others in
// any letter case.
enum class LoginRole {
    None,          // no password matched: the login window stays open
    Administrator, // the administrator choice window follows
    Operator,      // the main screen
    Factory,       // the main screen with the diagnostic box and the factory menu
};

LoginRole roleForPassword(const QString& password);

// "系统管理员验证通过,请稍等！" and the like; empty for LoginRole::None.
QString loginAcceptedCaption(LoginRole role);

// The factory password, which other parts compare with LoginPassword.
inline QString factoryPassword()
{
    return QStringLiteral("vatic");
}
