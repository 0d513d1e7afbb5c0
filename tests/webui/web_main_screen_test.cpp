#include "../ui/main_screen_fixture.h"

#include "config/setting_keys.h"
#include "storage/measurement_store.h"
#include "ui/main/model/main_menus.h"
#include "ui/main/right_panel_window.h"
#include "web/data2web_window.h"
#include "web/web_publisher.h"
#include "web/web_texts.h"
#include "web_test_server.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

class WebMainScreenTest : public MainScreenTest {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    void configurePublishing()
    {
        const AppContext& ctx = home.context();
        writeSetting(ctx, keys::WebSite, server.hostText());
        writeSetting(ctx, keys::WebUserName, account);
        writeSetting(ctx, keys::WebPassWord, QStringLiteral("192_168_3_40"));
        writeSetting(ctx, keys::Send2WebYN, QStringLiteral("1"));
    }

    // Lets virtual time pass in one-second steps with Qt's own events (the
    // network) running between them, until `done` (false after 30 s of real time).
    bool runUntil(const std::function<bool()>& done)
    {
        QEventLoop loop;
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < 30000) {
            if (window->publisher().sending()) {
                QTimer::singleShot(20, &loop, [] {});
                loop.processEvents(QEventLoop::WaitForMoreEvents);
            } else {
                loop.processEvents();
                idle(1000);
            }
        }
        return done();
    }

    // (MyId, station) of every stored reading, in the order stored.
    QStringList storedKeys()
    {
        QStringList keys;
        for (const MeasurementRow& row : MeasurementStore(home.context()).allRows())
            keys << row.myId + QLatin1Char('/') + row.stationNumber;
        return keys;
    }
    QStringList receivedKeys() const
    {
        QStringList keys;
        for (const QString& payload : server.readings(account)) {
            const QStringList f = payload.split(QLatin1Char('|'));
            keys << f.value(1) + QLatin1Char('/') + f.value(5);
        }
        return keys;
    }

    const QString account = QStringLiteral("8760974277");
    WebTestServer server;
};

TEST_F(WebMainScreenTest, ReadingsOfPatrolsDuringAnOutageArriveInOrderAfterIt)
{
    useDemoSite();
    configurePublishing();
    server.stop();
    open();
    EXPECT_EQ(window->rightPanel()->LblDat2Web()->text(), web_texts::publishingOn());
    EXPECT_TRUE(window->action(MainCommand::WebConsole)->isChecked());

    // Ten minutes without the server: a patrol every minute goes on as usual.
    const std::int64_t start = clock.monotonicMs();
    runUntil([&] { return clock.monotonicMs() - start >= 10 * 60 * 1000; });
    const QStringList stored = storedKeys();
    ASSERT_GE(stored.size(), 6 * 8);
    EXPECT_TRUE(receivedKeys().isEmpty());
    EXPECT_EQ(window->rightPanel()->LblDat2Web()->text(), web_texts::publishFailed());
    EXPECT_TRUE(window->rightPanel()->LblDat2Web()->toolTip().contains(QStringLiteral("待发送的测温数据")));

    ASSERT_TRUE(server.start(server.port()));
    ASSERT_TRUE(runUntil([&] { return window->publisher().waiting() == 0; }));
    // Every reading of the outage, in the order stored, and those taken since.
    // On the virtual clock a patrol's waits let a request time out whose
    // answer was on its way, so the server may get a reading again right
    // after itself; it never misses one or gets them out of order.
    QStringList received = receivedKeys();
    received.erase(std::unique(received.begin(), received.end()), received.end());
    EXPECT_EQ(received.mid(0, stored.size()).join(QLatin1Char(' ')).toStdString(),
              stored.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(received.join(QLatin1Char(' ')).toStdString(),
              storedKeys().join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(window->rightPanel()->LblDat2Web()->text(), web_texts::publishOk());
    EXPECT_EQ(window->rightPanel()->LblDat2Web()->toolTip(), web_texts::replyOk());
    keepScreenshot(window.get(), QStringLiteral("main-web-published.png"));
}

TEST_F(WebMainScreenTest, ConsoleOpensFromTheMenuAndTheLabelAndSwitchesPublishing)
{
    useDemoSite();
    open();
    EXPECT_EQ(window->rightPanel()->LblDat2Web()->text(), web_texts::publishingOff());
    EXPECT_TRUE(window->action(MainCommand::WebConsole)->isEnabled());
    int opened = 0;
    auto answerConsole = [&](bool publish) {
        QTimer::singleShot(0, [&, publish] {
            auto* console = qobject_cast<FrmData2Web*>(QApplication::activeModalWidget());
            ASSERT_NE(console, nullptr);
            ++opened;
            console->WebSite()->setEditText(server.hostText());
            console->Check1()->setChecked(publish);
            QTest::mouseClick(console->CmdSetOk(), Qt::LeftButton);
        });
    };
    answerConsole(true);
    window->action(MainCommand::WebConsole)->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window->rightPanel()->LblDat2Web()->text(), web_texts::publishingOn());
    EXPECT_TRUE(window->action(MainCommand::WebConsole)->isChecked());
    EXPECT_EQ(readSetting(home.context(), keys::WebSite), server.hostText());

    answerConsole(false);
    QTest::mouseClick(window->rightPanel()->LblDat2Web(), Qt::LeftButton);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(window->rightPanel()->LblDat2Web()->text(), web_texts::publishingOff());
    EXPECT_FALSE(window->action(MainCommand::WebConsole)->isChecked());
}

} // namespace
