/*
 * Holds, as inline functions returning QString literals, the fixed texts of request building,
 * reply interpretation, the main screen's web label, the network state line, the console window
 * and the online update, together with the update server's file names and path. Each call builds
 * its string anew.
 */
#pragma once

#include <QString>

// Every fixed text of web publishing, its console and the online update.
namespace web_texts {

// clang-format off
// ---- requests and replies ---------------------------------------------------------------------
inline QString requestPath() { return QStringLiteral("ZelkWebData/DtoSvr.asp?"); }
// requestBase() appends requestPath(), whose final "?" starts the query, and requestAddress()
// follows it with argName(), so the query is one argument whose value is
// user@password@payload@nonce.
inline QString argName() { return QStringLiteral("MyArg="); }
inline QString emptyHost() { return QStringLiteral("服务器地址设置为空。"); }
inline QString clientBusy() { return QStringLiteral("服务器无应答。"); }
// interpretReply() gives this message when the body splits into fewer than three fields.
inline QString badReply() { return QStringLiteral("服务器应答错误或无应答。"); }
// interpretReply() gives this message when the body has three or more fields but the first one
// does not contain the account.
inline QString accountRejected() { return QStringLiteral("验证失败。"); }
inline QString replyOk() { return QStringLiteral("服务器正常应答。"); }
// ---- web label of the main screen ---------------------------------------------------------------
inline QString publishOk() { return QStringLiteral("数据上网正常"); }
// WebPublisher::show() puts publishOk() or publishFailed() on the label after every answer. It
// also shows publishFailed() when a new reading arrives while the last request failed.
inline QString publishFailed() { return QStringLiteral("数据上网失败"); }
inline QString publishingOn() { return QStringLiteral("数据上网功能启用中"); }
inline QString publishingOff() { return QStringLiteral("未启用数据上网功能"); }
// Tool-tip line under the last message while readings wait to be sent.
inline QString outboxWaiting(qint64 count) { return QStringLiteral("待发送的测温数据：%1 条").arg(count); }
// ---- network state ------------------------------------------------------------------------------
inline QString online() { return QStringLiteral("已经联网。"); }
inline QString offline() { return QStringLiteral("没有联网。"); }
inline QString noAdapter() { return QStringLiteral("可能无网卡。"); }
// hostNamePrefix() and addressPrefix() end in a full-width colon before their value.
// addressPrefix() starts with a full-width comma, so it can follow the host name text directly.
inline QString hostNamePrefix() { return QStringLiteral("本地计算机名称："); }
inline QString addressPrefix() { return QStringLiteral("，IP地址："); }
inline QString stateSeparator() { return QStringLiteral("，"); }
// ---- console frmData2Web ------------------------------------------------------------------------
inline QString consoleCaption() { return QStringLiteral("将数据同步发布到指定网站，以供网络浏览："); }
inline QString browseIntro() { return QStringLiteral("测温数据上网后，可以在IE浏览器中通过以下地址查看数据："); }
inline QString adminIntro() { return QStringLiteral("点击以下连接可以设置用户信息和分配浏览权限："); }
// The scheme followed by a full-width colon, with no host.
inline QString emptyLink() { return QStringLiteral("http://："); }
inline QString settingsFrame() { return QStringLiteral("设置："); }
inline QString serverLabel() { return QStringLiteral("网络服务器地址："); }
inline QString accountLabel() { return QStringLiteral("数字ID(自动)："); }
inline QString passwordLabel() { return QStringLiteral("数据发布密码(自动)："); }
inline QString publishSwitch() { return QStringLiteral("启用数据同步发布功能"); }
inline QString testAndSetup() { return QStringLiteral("测试与设置"); }
inline QString okButton() { return QStringLiteral("确 定"); }
inline QString managementMenu() { return QStringLiteral("管理功能"); }
inline QString menuTestServer() { return QStringLiteral("测试服务器工作状态"); }
inline QString menuAdminPassword() { return QStringLiteral("设置网站管理员登录密码"); }
inline QString menuSiteAdmin() { return QStringLiteral("网站管理"); }
inline QString menuStatistics() { return QStringLiteral("访问情况统计"); }
inline QString menuDeleteData() { return QStringLiteral("删除网上已有测温数据"); }
inline QString menuDeleteAndResend() { return QStringLiteral("删除并重新上传所有测温数据"); }
inline QString menuBrowseData() { return QStringLiteral("浏览上网测温数据"); }
inline QString accountOrPasswordEmpty() { return QStringLiteral("数字ID或密码不能为空。"); }
// The console operations end their result lines with this text.
inline QString operationDone() { return QStringLiteral("操作完毕。"); }
inline QString contactingServer() { return QStringLiteral("正在联络服务器..."); }
inline QString replySeparator() { return QStringLiteral("-"); }
inline QString testPassedMark() { return QStringLiteral("正常"); }
// The "\r\n" puts the length and character rule (5 to 16 of a-z, A-Z, 0-9) on a line of its own in
// the input box.
inline QString adminPasswordPrompt() { return QStringLiteral("请输入新的管理员密码：\r\n(5－16位a-z;A-Z;0-9的字符组合)"); }
inline QString adminPasswordCaption() { return QStringLiteral("设置本系统数据上网的管理员密码："); }
inline QString adminPasswordEmpty() { return QStringLiteral("管理员密码不能为空"); }
inline QString moreSettingsQuestion() { return QStringLiteral("您需要设置他人上网浏览数据的密码吗?"); }
inline QString moreSettingsCaption() { return QStringLiteral("更多设置:"); }
inline QString deleteConfirmQuestion() { return QStringLiteral("网站上本账户的全部测温数据将被删除，且不能恢复。确定删除吗？"); }
inline QString deleteCancelled() { return QStringLiteral("已取消删除。"); }
inline QString promptTitle() { return QStringLiteral("提示："); }
// ---- online update FrmUpdate --------------------------------------------------------------------
inline QString updateCaption() { return QStringLiteral("在线升级："); }
inline QString updateFirstLine() { return QStringLiteral("信息："); }
inline QString startButton() { return QStringLiteral("开始进行"); }
inline QString startButtonRunning() { return QStringLiteral("执行中。。。"); }
inline QString startButtonDone() { return QStringLiteral("执行完毕。"); }
inline QString exitButton() { return QStringLiteral("退出"); }
inline QString needInternet() { return QStringLiteral("必须先连接到互联网！升级任务被中断退出。"); }
inline QString serverAddressFound() { return QStringLiteral("获取升级服务器地址成功；"); }
inline QString ownVersionPrefix() { return QStringLiteral("检查当前版本号为："); }
inline QString noVersionInfo() { return QStringLiteral("没有找到最新的版本信息！升级任务被中断退出。"); }
inline QString offeredVersionPrefix() { return QStringLiteral("在线提供的版本号："); }
inline QString alreadyNewest() { return QStringLiteral("已经是最新版本,无须升级！任务完成！"); }
inline QString needsUpdate() { return QStringLiteral("您使用的软件需要升级！"); }
inline QString fetchingUpdater() { return QStringLiteral("正在获取升级引擎……"); }
inline QString noUsableUpdater() { return QStringLiteral("没有获取到可用的升级引擎！升级任务被中断退出。"); }
inline QString updaterFound() { return QStringLiteral("获取到可用的升级引擎！"); }
inline QString closeProgramQuestion() { return QStringLiteral("升级引擎需要关闭正在运行的主程序才能执行下一步操作，同意吗？"); }
inline QString updateCancelled() { return QStringLiteral("升级任务被中断退出。"); }
// ---- files and addresses of the update server ---------------------------------------------------
inline QString locatorFile() { return QStringLiteral("svr2ip.txt"); }
inline QString locatorKey() { return QStringLiteral("SVR2IP="); }
inline QString versionFile() { return QStringLiteral("NewVer.txt"); }
inline QString updaterFile() { return QStringLiteral("Update.exe"); }
// The signature's name is the updater's name plus ".sig".
inline QString updaterSignatureFile() { return QStringLiteral("Update.exe.sig"); }
// updatePath() starts with "/", while requestPath() has none because requestBase() already ends
// the base with one.
inline QString updatePath() { return QStringLiteral("/updateOnline/KVR_HID"); }
// clang-format on

} // namespace web_texts
