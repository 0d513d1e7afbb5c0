/*
 * Tests a publisher that sends readings to a web server in the background, reports each outcome
 * through a label callback, and keeps unsent readings in an outbox file. The fixture points the
 * settings at its test server and builds publishers whose callback stores the last label and
 * tooltip and counts calls. Each test runs the Qt event loop while moving a virtual clock, so
 * retry pauses and rate limits play out without real waiting. The tests stop, restart or slow the
 * server, refuse the account or switch sending off, then check that every reading arrives once, in
 * order, and that nothing is left waiting.
 */
#include "web_fixture.h"

#include "web/web_outbox.h"
#include "web/web_publisher.h"
#include "web/web_texts.h"

#include <QDir>

#include <memory>

namespace {

class WebPublisherTest : public WebFixture {
protected:
    // Points the publisher settings at the running test server for `account`, so each test starts
    // with a reachable, accepted account unless it stops the server or changes a setting.
    void SetUp() override
    {
        WebFixture::SetUp();
        configure(server.hostText(), account, QStringLiteral("10_0_0_7"));
    }

    std::unique_ptr<WebPublisher> makePublisher(WebPublisher::Options options = {})
    {
        // The callback counts every call, not only text changes, so a test can wait for the first
        // answer with `labelChanges == 1` even when the label text would not change.
        return std::make_unique<WebPublisher>(clock, home.context(),
                                              [this](const QString& text, const QString& tip) {
                                                  label = text;
                                                  toolTip = tip;
                                                  ++labelChanges;
                                              },
                                              options);
    }

    // Runs events while a request is on its way and moves the virtual clock
    // in small steps while none is, until `done` (false after 20 s of real time).
    bool drive(const WebPublisher& publisher, const std::function<bool()>& done, int stepMs = 2)
    {
        QEventLoop loop;
        QTimer heartbeat;
        // The 20 ms heartbeat keeps WaitForMoreEvents from blocking with nothing to wake it, so
        // `done` and the 20 s limit are checked at least that often.
        heartbeat.start(20);
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < 20000) {
            // While a request is in flight, only real network events are processed and virtual
            // time stands still, so the client's timeout cannot fire just because the test moved
            // the clock past it.
            if (publisher.sending()) {
                loop.processEvents(QEventLoop::WaitForMoreEvents);
            } else {
                loop.processEvents();
                clock.advance(stepMs);
            }
        }
        // `done` is checked again here, so running out of real time returns false and the caller's
        // ASSERT fails.
        return done();
    }
    // Lets `ms` of virtual time pass the same way.
    void passTime(const WebPublisher& publisher, std::int64_t ms)
    {
        const std::int64_t end = clock.monotonicMs() + ms;
        // Steps of 50 ms turn ten minutes of virtual time into 12000 loop turns, and the wait also
        // covers any request still pending, so its answer is counted before the caller checks.
        drive(publisher, [&] { return clock.monotonicMs() >= end && !publisher.sending(); }, 50);
    }

    static QString reading(int n)
    {
        // Each n gives a distinct record: 80000 + n is zero-padded to six digits (n = 1 gives
        // 080001) and appended to the second field, and n becomes the sixth field, so order and
        // duplicates show up when compared with readings().
        return QStringLiteral("1|20260302%1|2026-03-02|08:00:00|0222|%2|25.5|202|201|0|0|0|0|0")
            .arg(80000 + n, 6, 10, QLatin1Char('0'))
            .arg(n);
    }
    // Inclusive on both ends: readings(1, 30) gives 30 records.
    static QStringList readings(int from, int to)
    {
        QStringList list;
        for (int n = from; n <= to; ++n)
            list << reading(n);
        return list;
    }
    // What the test server holds for the account, compared as a whole list, so a missing, repeated
    // or reordered reading fails the check.
    QStringList received() const { return server.readings(account); }

    const QString account = QStringLiteral("3141592653");
    QString label;
    QString toolTip;
    int labelChanges = 0;
};

TEST_F(WebPublisherTest, ReadingIsPublishedWithoutHoldingUpTheCaller)
{
    auto publisher = makePublisher();
    const auto before = clock.monotonicMs();
    publisher->PublishReading(reading(1));
    // Back at once: no time passed, no answer yet.
    EXPECT_EQ(clock.monotonicMs(), before);
    EXPECT_EQ(labelChanges, 0);
    // The clock moves only between requests, so the first callback is the server's answer to this
    // one reading.
    ASSERT_TRUE(drive(*publisher, [&] { return labelChanges == 1; }));
    EXPECT_EQ(label, web_texts::publishOk());
    EXPECT_EQ(toolTip, web_texts::replyOk());
    EXPECT_EQ(received(), QStringList{reading(1)});
    // waiting() counts readings the server has not yet accepted; zero means the success also
    // emptied the queue.
    EXPECT_EQ(publisher->waiting(), 0);
}

TEST_F(WebPublisherTest, ReadingsOfAnOutageArriveInOrderAfterIt)
{
    auto publisher = makePublisher();
    publisher->PublishReading(reading(1));
    // Starts from one delivered reading, so the outage part sees only what queues up after the
    // server stops.
    ASSERT_TRUE(drive(*publisher, [&] { return publisher->waiting() == 0; }));

    server.stop();
    publisher->PublishReading(reading(2));
    ASSERT_TRUE(drive(*publisher, [&] { return label == web_texts::publishFailed(); }));
    EXPECT_TRUE(toolTip.startsWith(web_texts::badReply()));
    for (int n = 3; n <= 30; ++n)
        publisher->PublishReading(reading(n));
    // Reading 2 plus readings 3 to 30 makes 29 waiting: nothing published during the outage is
    // dropped.
    EXPECT_EQ(publisher->waiting(), 29);
    EXPECT_TRUE(toolTip.endsWith(web_texts::outboxWaiting(29))) << toolTip.toStdString();
    // Ten minutes of outage: tried again now and then, nothing lost.
    const int changesBefore = labelChanges;
    // At one try per 10 s, ten minutes would give 60 callbacks; asking for at least 50 leaves room
    // for the time each failed try takes.
    passTime(*publisher, 10 * 60 * 1000);
    EXPECT_EQ(publisher->waiting(), 29);
    EXPECT_GE(labelChanges - changesBefore, 50); // a try every 10 s
    EXPECT_EQ(label, web_texts::publishFailed());

    // Restarts on the same port because the configured host text still names it.
    ASSERT_TRUE(server.start(server.port()));
    ASSERT_TRUE(drive(*publisher, [&] { return publisher->waiting() == 0; }));
    EXPECT_EQ(received(), readings(1, 30));
    EXPECT_EQ(label, web_texts::publishOk());
    EXPECT_EQ(toolTip, web_texts::replyOk());
    // Opening the outbox file again checks the stored queue as well, not only the publisher's own
    // count.
    EXPECT_EQ(WebOutbox(WebPublisher::outboxFile(home.context())).count(), 0);
}

TEST_F(WebPublisherTest, WaitingReadingsGoOutAtABoundedRate)
{
    server.stop();
    WebPublisher::Options options;
    options.maxPerSecond = 5;
    auto publisher = makePublisher(options);
    for (int n = 1; n <= 23; ++n)
        publisher->PublishReading(reading(n));
    ASSERT_TRUE(drive(*publisher, [&] { return label == web_texts::publishFailed(); }));
    // Arrival times come from the virtual clock, which drive() moves only while no request is
    // pending, so their spacing is the publisher's own pacing.
    std::vector<std::int64_t> arrivals;
    QObject::connect(&server, &WebTestServer::requestArrived,
                     [&] { arrivals.push_back(clock.monotonicMs()); });
    ASSERT_TRUE(server.start(server.port()));
    ASSERT_TRUE(drive(*publisher, [&] { return publisher->waiting() == 0; }));
    EXPECT_EQ(received(), readings(1, 23));
    ASSERT_EQ(arrivals.size(), 23u);
    // A sliding window: from the sixth request on, each must arrive at least 1 s after the one
    // five places before it. With 23 requests, numbers 1, 6, 11, 16 and 21 are each 1 s apart, so
    // the last comes at least 4 s after the first.
    for (std::size_t i = 5; i < arrivals.size(); ++i)
        EXPECT_GE(arrivals[i] - arrivals[i - 5], 1000) << "request " << i + 1;
    // Not held back more than the limit asks: 23 requests take five seconds.
    EXPECT_LE(arrivals.back() - arrivals.front(), 5000);
}

TEST_F(WebPublisherTest, UnwritableOutboxStillPublishes)
{
    // A folder where the outbox file should be: the readings wait in memory.
    ASSERT_TRUE(QDir().mkpath(WebPublisher::outboxFile(home.context())));
    server.stop();
    auto publisher = makePublisher();
    publisher->PublishReading(reading(1));
    publisher->PublishReading(reading(2));
    ASSERT_TRUE(drive(*publisher, [&] { return label == web_texts::publishFailed(); }));
    // Both readings still count as waiting although nothing could be written to the file.
    EXPECT_EQ(publisher->waiting(), 2);
    ASSERT_TRUE(server.start(server.port()));
    ASSERT_TRUE(drive(*publisher, [&] { return publisher->waiting() == 0; }));
    // Once the server is back, the readings held only in memory arrive in order.
    EXPECT_EQ(received(), readings(1, 2));
}

TEST_F(WebPublisherTest, OutboxOutlivesTheProgram)
{
    server.stop();
    {
        auto publisher = makePublisher();
        for (int n = 1; n <= 5; ++n)
            publisher->PublishReading(reading(n));
        // Destroying the publisher at the end of this scope stands in for the program ending, so
        // the readings have to be in the file by then.
        ASSERT_TRUE(drive(*publisher, [&] { return label == web_texts::publishFailed(); }));
    }
    // What the file holds after the program ended.
    const WebOutbox outbox(WebPublisher::outboxFile(home.context()));
    ASSERT_EQ(outbox.count(), 5);
    // oldest(1) gives the first queued record, so the file keeps the order in which readings were
    // published.
    EXPECT_EQ(outbox.oldest(1).front().record, reading(1));

    ASSERT_TRUE(server.start(server.port()));
    auto next = makePublisher();
    // A new publisher on the same home counts the five readings from the file as soon as it is
    // built.
    EXPECT_EQ(next->waiting(), 5);
    // resume() is called before reading 6 is published, and the check below expects reading 6
    // last, behind the five loaded ones.
    next->resume();
    next->PublishReading(reading(6));
    ASSERT_TRUE(drive(*next, [&] { return next->waiting() == 0; }));
    EXPECT_EQ(received(), readings(1, 6));
}

TEST_F(WebPublisherTest, TimedOutReadingIsSentAgain)
{
    // In Slow mode the server holds requests without answering; heldCount() tells when this one
    // has arrived.
    server.setMode(WebTestServer::Mode::Slow);
    auto publisher = makePublisher();
    publisher->PublishReading(reading(1));
    ASSERT_TRUE(runUntil([&] { return server.heldCount() == 1; }));
    // Moves virtual time by the client's default timeout in one step while the server still holds
    // the request.
    clock.advance(WebClient::kDefaultTimeoutMs);
    ASSERT_TRUE(runUntil([&] { return labelChanges == 1; }));
    EXPECT_EQ(label, web_texts::publishFailed());
    // The timed-out reading stays queued, and after the switch back to Normal mode it is delivered
    // exactly once.
    EXPECT_EQ(publisher->waiting(), 1);

    server.setMode(WebTestServer::Mode::Normal);
    ASSERT_TRUE(drive(*publisher, [&] { return publisher->waiting() == 0; }));
    EXPECT_EQ(received(), QStringList{reading(1)});
}

TEST_F(WebPublisherTest, RefusedAccountKeepsTheReadings)
{
    writeSetting(home.context(), keys::WebPassWord, QString()); // the server refuses it
    auto publisher = makePublisher();
    publisher->PublishReading(reading(1));
    ASSERT_TRUE(drive(*publisher, [&] { return labelChanges == 1; }));
    EXPECT_EQ(label, web_texts::publishFailed());
    // The tooltip names the refusal, which tells it apart from the bad-reply text of an
    // unreachable server.
    EXPECT_TRUE(toolTip.startsWith(web_texts::accountRejected()));

    // The same publisher picks up the restored password, and reading 1, refused earlier, is
    // expected ahead of reading 2.
    writeSetting(home.context(), keys::WebPassWord, QStringLiteral("10_0_0_7"));
    publisher->PublishReading(reading(2));
    ASSERT_TRUE(drive(*publisher, [&] { return publisher->waiting() == 0; }));
    EXPECT_EQ(received(), readings(1, 2));
}

TEST_F(WebPublisherTest, SwitchedOffLeavesReadingsWaiting)
{
    server.stop();
    auto publisher = makePublisher();
    publisher->PublishReading(reading(1));
    ASSERT_TRUE(drive(*publisher, [&] { return label == web_texts::publishFailed(); }));
    writeSetting(home.context(), keys::Send2WebYN, QStringLiteral("0"));
    ASSERT_TRUE(server.start(server.port()));
    // With sending switched off, a minute of virtual time with the server back must deliver
    // nothing and keep the reading queued.
    passTime(*publisher, 60 * 1000);
    EXPECT_TRUE(received().isEmpty());
    EXPECT_EQ(publisher->waiting(), 1);

    writeSetting(home.context(), keys::Send2WebYN, QStringLiteral("1"));
    // After the setting is back on, resume() is called before waiting for delivery.
    publisher->resume();
    ASSERT_TRUE(drive(*publisher, [&] { return publisher->waiting() == 0; }));
    EXPECT_EQ(received(), QStringList{reading(1)});
}

} // namespace
