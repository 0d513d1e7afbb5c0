#include "main_screen_fixture.h"

#include "shell/show_msg_window.h"

#include <QCloseEvent>

TEST_F(MainScreenTest, ExitIsRefusedWhileRelayControlIsOn)
{
    writeSettings("[JDQ_Ctl]\r\nused=1\r\n");
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    EXPECT_FALSE(window->ExitProgram());
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("提示：|请先[停用“继电器控制器”],并将其电源切断！")});
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(link().isLinkStarted());

    // Closing the window is refused the same way.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(ended, 0);
}

TEST_F(MainScreenTest, ExitShowsTheNoticeDisconnectsTheLineAndEnds)
{
    writeStations({"1;1001;1500;1500;;11111111;1"});
    open();
    idle(1000);
    ASSERT_TRUE(link().isLinkStarted());
    const std::int64_t before = clock.monotonicMs();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(endedInsideCommand);
    EXPECT_FALSE(link().isLinkStarted());
    EXPECT_GE(clock.monotonicMs() - before, 3000); // the disconnect waits three seconds
    ASSERT_NE(FrmShowMsg::instance(), nullptr);
    EXPECT_EQ(FrmShowMsg::instance()->text(), QStringLiteral("系统正在退出......"));
    EXPECT_TRUE(messages.isEmpty());
    FrmShowMsg::instance()->close();
}

TEST_F(MainScreenTest, ExitDuringAPatrolEndsAtOnceInsteadOfReturningIntoIt)
{
    useDemoSite();
    open();
    // Close the window while the automatic patrol waits for a collector.
    bool closedInsidePatrol = false;
    clock.singleShot(62 * 1000, [&] {
        closedInsidePatrol = window->acquisition().deviceBusy();
        window->close();
    });
    idle(70 * 1000);
    ASSERT_TRUE(closedInsidePatrol);
    EXPECT_EQ(ended, 1);
    // The program is told to end at once: returning would take it back into
    // the patrol, which would poll on (here, in the test, it does).
    EXPECT_TRUE(endedInsideCommand);
}
