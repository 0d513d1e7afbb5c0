/*
 * Runs the online update window FrmUpdate against a local test server that offers version 1.0.1
 * and an updater program, using a generated test key pair for signatures. The window is built as
 * version 1.0.0. Its question, program start and program end are hooks, so a test sees what would
 * be launched without launching it. The updater's bytes are the first 128 KiB of the running test
 * binary, read through /proc/self/exe.
 */
#include "webui_support.h"

#include "common/virtual_clock.h"
#include "shell/screenshots.h"
#include "support/temp_home.h"
#include "web/update_window.h"
#include "web_test_server.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UpdateWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        key = generateTestKeyPair();
        // The offered version text ends in CRLF, and the window still shows it as 0001-0000-0001.
        server.setOfferedVersion("1.0.1\r\n");
        QFile self(QStringLiteral("/proc/self/exe"));
        ASSERT_TRUE(self.open(QIODevice::ReadOnly));
        program = self.read(128 * 1024);
    }

    std::unique_ptr<FrmUpdate> open()
    {
        UpdateSource source;
        source.locatorUrl = QStringLiteral("http://%1/svr2ip.txt").arg(server.hostText());
        source.publicKeyPem = key.publicPem;
        // Version {1, 0, 0} appears as 0001-0000-0000, below the offered one, so an update is due.
        auto window = std::make_unique<FrmUpdate>(clock, home.context(), network, source,
                                                  std::array<int, 3>{1, 0, 0});
        window->questionHook = [this](const QString&, const QString&) { return true; };
        window->startHook = [this](const QString& p, const QStringList& args) {
            started = p + QLatin1Char(' ') + args.join(QLatin1Char(' '));
            return true;
        };
        window->endProgramHook = [this] { ended = true; };
        window->show();
        return window;
    }

    TempHome home;
    VirtualClock clock;
    FakeNetwork network;
    WebTestServer server;
    TestKeyPair key;
    QByteArray program;
    QString started;
    bool ended = false;
};

TEST_F(UpdateWindowTest, SignedUpdaterRunsAfterTheButton)
{
    // The updater is signed with the private half of the key whose public half the window checks
    // against.
    server.setUpdater(program, signWithKey(program, key.privatePem));
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("在线升级："));
    EXPECT_EQ(listLines(window->List1()), QStringList{QStringLiteral("信息：")});
    EXPECT_EQ(window->CmdDo()->text(), QStringLiteral("开始进行"));
    EXPECT_EQ(window->CmdExit()->text(), QStringLiteral("退出"));
    keepScreenshot(window.get(), QStringLiteral("FrmUpdate-open.png"));
    QTest::mouseClick(window->CmdDo(), Qt::LeftButton);
    EXPECT_EQ(listLines(window->List1()),
              (QStringList{"信息：", "获取升级服务器地址成功；", "检查当前版本号为：0001-0000-0000",
                           "在线提供的版本号：0001-0000-0001", "您使用的软件需要升级！",
                           "正在获取升级引擎……", "获取到可用的升级引擎！"}));
    // The updater is written into the home as Update.exe and started with the server's update
    // address as its argument. The window then ends the program and disables its button.
    EXPECT_EQ(started, home.path(QStringLiteral("Update.exe")) +
                           QStringLiteral(" http://%1/updateOnline/KVR_HID").arg(server.hostText()));
    EXPECT_TRUE(ended);
    EXPECT_EQ(window->CmdDo()->text(), QStringLiteral("执行完毕。"));
    EXPECT_FALSE(window->CmdDo()->isEnabled());
    keepScreenshot(window.get(), QStringLiteral("FrmUpdate-signed.png"));
}

TEST_F(UpdateWindowTest, UnsignedUpdaterIsRefused)
{
    // An empty signature refuses the updater: nothing starts and no Update.exe is written.
    server.setUpdater(program, QByteArray());
    auto window = open();
    QTest::mouseClick(window->CmdDo(), Qt::LeftButton);
    EXPECT_EQ(window->List1()->item(window->List1()->count() - 1)->text(),
              QStringLiteral("没有获取到可用的升级引擎！升级任务被中断退出。"));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(ended);
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("Update.exe"))));
    // The button stays disabled until the window is opened again.
    QTest::mouseClick(window->CmdDo(), Qt::LeftButton);
    // The list still holds the seven lines of the refused attempt.
    EXPECT_EQ(window->List1()->count(), 7);
    keepScreenshot(window.get(), QStringLiteral("FrmUpdate-unsigned.png"));
}

} // namespace
