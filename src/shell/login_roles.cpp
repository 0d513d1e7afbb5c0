/*
 * Maps a typed password to a login role by checking it against three fixed passwords in order, and
 * supplies the caption shown once a role is accepted.
 */
#include "shell/login_roles.h"

LoginRole roleForPassword(const QString& password)
{
    // Only this first comparison is case-sensitive, and the first match wins.
    if (password == QLatin1String("pirlax"))
        return LoginRole::Administrator;
    if (password.compare(QLatin1String("plonk"), Qt::CaseInsensitive) == 0)
        return LoginRole::Operator;
    if (password.compare(factoryPassword(), Qt::CaseInsensitive) == 0)
        return LoginRole::Factory;
    return LoginRole::None;
}

QString loginAcceptedCaption(LoginRole role)
{
    switch (role) {
    case LoginRole::Administrator:
        return QStringLiteral("系统管理员验证通过,请稍等！");
    case LoginRole::Operator:
        return QStringLiteral("一般操作员验证通过,请稍等！");
    case LoginRole::Factory:
        return QStringLiteral("工厂模式登陆通过,请稍等！");
    case LoginRole::None:
        break;
    }
    return QString();
}
