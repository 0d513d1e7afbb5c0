#pragma once

#include <QString>

// Every fixed text of the publishing server corvexa-web: replies to the sites,
// page texts and log lines.
namespace webserver_texts {

// clang-format off
// ---- replies to the sites (field 2 of "account|text|0") ---------------------------------------
// Field 1 of a refused request: no account is made only of these letters.
inline QString refusedAccount() { return QStringLiteral("NOACCOUNT"); }
inline QString serverOk() { return QStringLiteral("服务器工作正常"); }
inline QString stored() { return QStringLiteral("OK"); }
inline QString deleted(qint64 n) { return QStringLiteral("已删除%1条测温数据").arg(n); }
inline QString adminPasswordSet() { return QStringLiteral("管理员密码已设置"); }
inline QString statistics(qint64 visits, qint64 readings, qint64 stations, const QString& last)
{
    return QStringLiteral("访问次数：%1，测温数据：%2条，测点：%3个，最后接收：%4")
        .arg(visits).arg(readings).arg(stations).arg(last.isEmpty() ? QStringLiteral("无") : last);
}
inline QString badRequest() { return QStringLiteral("请求格式错误"); }
inline QString wrongPassword() { return QStringLiteral("账户验证失败"); }
inline QString unknownAccount() { return QStringLiteral("账户不存在，请先在数据上网窗口中测试服务器"); }
inline QString unknownOperation() { return QStringLiteral("不能识别的操作"); }
inline QString badReading() { return QStringLiteral("测温数据格式错误"); }
inline QString badAdminPassword() { return QStringLiteral("管理员密码应为4到32个可见字符，不含|和@"); }
inline QString tooFast() { return QStringLiteral("请求过于频繁，请稍后再试"); }
inline QString accountFull() { return QStringLiteral("该账户的测温数据已达上限"); }
inline QString serverFull() { return QStringLiteral("服务器账户数已达上限"); }
inline QString storageFailed() { return QStringLiteral("服务器存储失败"); }
// ---- log lines (one per request error) ----------------------------------------------------------
inline QString logLine(const QString& peer, const QString& what) { return QStringLiteral("corvexa-web: %1 %2").arg(peer, what); }
// clang-format on

} // namespace webserver_texts
