/*
 * Drives the publishing settings dialog FrmData2Web against a local test server, a fake network
 * and a virtual clock, with a temporary home whose settings the dialog reads and saves. open()
 * builds the window after a test has written its settings. It replaces the browser launch and the
 * confirmation question with hooks that record what they were given, and the question is always
 * answered yes. The tests cover the texts and menu shown, closing only through the OK button, menu
 * commands running in the sliding panel, a loopback-only or changing network, and links built from
 * the typed host.
 */
#include "webui_support.h"

#include "common/virtual_clock.h"
#include "config/setting_keys.h"
#include "shell/screenshots.h"
#include "support/temp_home.h"
#include "web/data2web_window.h"
#include "web/web_texts.h"
#include "web_test_server.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Data2WebWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    void open()
    {
        window = std::make_unique<FrmData2Web>(clock, home.context(), network);
        window->browserHook = [this](const QString& address) { opened << address; };
        window->questionHook = [this](const QString& q, const QString&) {
            questions << q;
            return true;
        };
        window->show();
    }
    // The management menu's entry with this text.
    QAction* entry(const QString& text) const
    {
        // Matches the visible text exactly and returns nullptr when no entry has it.
        for (QAction* a : window->menuWebCtrl()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    TempHome home;
    VirtualClock clock;
    FakeNetwork network;
    WebTestServer server;
    std::unique_ptr<FrmData2Web> window;
    QStringList opened;
    QStringList questions;
};

TEST_F(Data2WebWindowTest, ShowsTheSavedSettingsAndItsTexts)
{
    writeSetting(home.context(), keys::WebSite, server.hostText());
    writeSetting(home.context(), keys::Send2WebYN, QStringLiteral("1"));
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("将数据同步发布到指定网站，以供网络浏览："));
    EXPECT_EQ(window->objectName(), QStringLiteral("frmData2Web"));
    EXPECT_EQ(window->WebSite()->currentText(), server.hostText());
    // The user name is the installation ID taken from the fake network and cannot be edited.
    EXPECT_EQ(window->UserName()->text(), InstallationId(network));
    EXPECT_TRUE(window->UserName()->isReadOnly());
    EXPECT_FALSE(window->PassWord()->isVisible());
    EXPECT_EQ(window->PassWord()->text(), QStringLiteral("192_168_3_40"));
    EXPECT_TRUE(window->Check1()->isChecked());
    EXPECT_TRUE(window->Check1()->isEnabled());
    EXPECT_EQ(window->Check1()->text(), QStringLiteral("启用数据同步发布功能"));
    EXPECT_EQ(window->CmdTest_Setting()->text(), QStringLiteral("测试与设置"));
    EXPECT_EQ(window->CmdSetOk()->text(), QStringLiteral("确 定"));
    EXPECT_EQ(window->StatusBar1()->text(),
              QStringLiteral("本地计算机名称：site-pc，IP地址：192.168.3.40，已经联网。"));
    EXPECT_EQ(window->LabHttp()->text(), QStringLiteral("http://") + server.hostText() + QStringLiteral("/ZelkWebData/"));
    EXPECT_EQ(window->LabAdmin()->text(),
              QStringLiteral("http://") + server.hostText() + QStringLiteral("/ZelkWebData/Admin.asp"));
    // The management menu: entries, separators after the first and the fourth, one disabled.
    QStringList entries;
    for (QAction* a : window->menuWebCtrl()->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries, (QStringList{"测试服务器工作状态", "-", "设置网站管理员登录密码", "网站管理",
                                    "访问情况统计", "-", "删除网上已有测温数据",
                                    "删除并重新上传所有测温数据", "浏览上网测温数据"}));
    EXPECT_FALSE(entry(QStringLiteral("删除并重新上传所有测温数据"))->isEnabled());
    // The panel waits out of sight, to the right.
    EXPECT_GE(window->Picture2()->x(), window->width());
    // The window is as tall as the link picture and the status bar.
    EXPECT_EQ(window->height(), window->Picture1()->height() + window->StatusBar1()->height());
    keepScreenshot(window.get(), QStringLiteral("frmData2Web.png"));
}

TEST_F(Data2WebWindowTest, ClosesOnlyThroughItsButtonWhichSaves)
{
    open();
    // Neither reject nor close takes the window down, so it stays visible.
    window->reject();
    window->close();
    EXPECT_TRUE(window->isVisible());
    window->WebSite()->setEditText(server.hostText());
    window->Check1()->setChecked(true);
    // OK accepts the dialog and saves the host, ID, password and switch state.
    QTest::mouseClick(window->CmdSetOk(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    const AppContext& ctx = home.context();
    EXPECT_EQ(readSetting(ctx, keys::WebSite), server.hostText());
    EXPECT_EQ(readSetting(ctx, keys::WebUserName), InstallationId(network));
    EXPECT_EQ(readSetting(ctx, keys::WebPassWord), QStringLiteral("192_168_3_40"));
    EXPECT_EQ(readSetting(ctx, keys::Send2WebYN), QStringLiteral("1"));
}

TEST_F(Data2WebWindowTest, ServerTestRunsInThePanel)
{
    writeSetting(home.context(), keys::WebSite, server.hostText());
    open();
    entry(QStringLiteral("测试服务器工作状态"))->trigger();
    // Running a command slides the panel over the whole window, and its list records each step.
    EXPECT_EQ(window->Picture2()->geometry(), window->rect());
    EXPECT_EQ(listLines(window->List1()),
              (QStringList{QStringLiteral("本地计算机名称：site-pc，IP地址：192.168.3.40，已经联网。"),
                           QStringLiteral("正在联络服务器..."),
                           QStringLiteral("服务器工作正常-服务器正常应答。"), QStringLiteral("操作完毕。")}));
    keepScreenshot(window.get(), QStringLiteral("frmData2Web-test.png"));
    QTest::mouseClick(window->CmdTOk(), Qt::LeftButton);
    // The panel's OK button slides it away again.
    EXPECT_FALSE(window->panelShown());

    entry(QStringLiteral("删除网上已有测温数据"))->trigger();
    // The delete asks exactly one confirmation (answered yes by the hook) before it contacts the
    // server.
    EXPECT_EQ(questions, QStringList{web_texts::deleteConfirmQuestion()});
    EXPECT_EQ(window->List1()->item(3)->text(), QStringLiteral("已删除0条测温数据-服务器正常应答。"));
}

TEST_F(Data2WebWindowTest, LoopbackOnlyPcCannotPublish)
{
    // With only a loopback address, the switch is disabled, the password is empty and the link's
    // host is blank.
    network.resolved = {QStringLiteral("127.0.0.1")};
    open();
    EXPECT_FALSE(window->Check1()->isEnabled());
    EXPECT_EQ(window->PassWord()->text(), QString());
    EXPECT_EQ(window->LabHttp()->text(), QStringLiteral("http://："));
    entry(QStringLiteral("访问情况统计"))->trigger();
    EXPECT_EQ(listLines(window->List1()),
              (QStringList{QStringLiteral("数字ID或密码不能为空。"), QStringLiteral("操作完毕。")}));
    // The statistics command stops at the empty ID or password check, so no request reaches the
    // server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Data2WebWindowTest, StatusFollowsTheNetworkEverySecond)
{
    open();
    EXPECT_TRUE(window->Check1()->isEnabled());
    network.resolved = {QStringLiteral("127.0.0.1")};
    // The status is polled once per 1000 ms of virtual time: 999 ms leaves the switch unchanged,
    // and the 1000th ms applies the loopback-only address.
    clock.advance(999);
    EXPECT_TRUE(window->Check1()->isEnabled());
    clock.advance(1);
    EXPECT_FALSE(window->Check1()->isEnabled());
    EXPECT_TRUE(window->StatusBar1()->text().endsWith(QStringLiteral("没有联网。")));
    // A failed lookup leaves the switch as it is.
    network.name.reset();
    window->Check1()->setEnabled(true);
    clock.advance(1000);
    EXPECT_TRUE(window->Check1()->isEnabled());
    EXPECT_TRUE(window->StatusBar1()->text().endsWith(QStringLiteral("可能无网卡。")));
}

TEST_F(Data2WebWindowTest, LinksFollowTheTypedHostAndOpenTheBrowser)
{
    open();
    window->WebSite()->setEditText(QStringLiteral("http://web.example.cn"));
    // The links do not look for a scheme typed with the host.
    EXPECT_EQ(window->LabHttp()->text(), QStringLiteral("http://http://web.example.cn/ZelkWebData/"));
    // The admin label and the browse entry both go through browserHook, recorded in the order they
    // were clicked.
    QTest::mouseClick(window->LabAdmin(), Qt::LeftButton);
    entry(QStringLiteral("浏览上网测温数据"))->trigger();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("http://http://web.example.cn/ZelkWebData/Admin.asp"),
                                   QStringLiteral("http://http://web.example.cn/ZelkWebData/")}));
}

} // namespace
