/*
 * Checks UsbLink against a ScriptedTransport on a VirtualClock, so every sleep, wait and delivered
 * report happens in virtual milliseconds and each timing can be asserted exactly. The fixture
 * builds the clock before the line and the line before the link, because each later member takes
 * the earlier one by reference, and the RecordingObserver keeps what the link shows. Most tests
 * begin with startAttached, which runs the plug announcement and then forgets the write and status
 * it caused, so later assertions see only what the test itself triggers. Table tests loop over
 * their cases under SCOPED_TRACE and clear the recorded writes before each case.
 */
#include "device/command_set.h"
#include "device/scripted_transport.h"
#include "device/usb_link.h"

#include "common/virtual_clock.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Keeps only the latest connection state, label, colour and debug text, but every status text in
// order, and counts window hides; tests reset statuses or hides before the step they check.
struct RecordingObserver : UsbLinkObserver {
    void connectionChanged(LinkState s, const QString& text, const QColor& colour) override
    {
        state = s;
        label = text;
        labelColour = colour;
    }
    void statusText(const QString& text) override { statuses << text; }
    void debugText(const QString& text) override { debug = text; }
    void hideTransportWindow() override { ++hides; }

    LinkState state = LinkState::NotConnected;
    QString label;
    QColor labelColour;
    QStringList statuses;
    QString debug;
    int hides = 0;
};

// A link on a virtual clock over a scripted line that is attached from the start.
class UsbLinkTest : public ::testing::Test {
protected:
    UsbLinkTest() : line(clock), link(clock, line, home.context()) { link.addObserver(&screen); }

    // Starts the link and lets the plug announcement run; forgets its writes.
    void startAttached()
    {
        // StartLink only gets the plug event queued; processEvents runs it, and the initialising
        // write and status it causes are then cleared so each test starts from an empty record.
        link.StartLink();
        link.processEvents();
        line.writes.clear();
        screen.statuses.clear();
    }

    // Widens the i-th recorded payload to ints so it compares directly with padded lists; at()
    // throws std::out_of_range when fewer writes were recorded.
    std::vector<int> written(std::size_t i) const
    {
        const HidPayload& p = line.writes.at(i).payload;
        return {p.begin(), p.end()};
    }

    // Extends an expected head with zeros to the 64 bytes of a payload, so {240, 241} becomes 240,
    // 241 followed by 62 zeros.
    static std::vector<int> padded(std::vector<int> head)
    {
        head.resize(64, 0);
        return head;
    }

    // Renders the whole 64-byte payload the way the link accumulates received data: each byte in
    // decimal followed by a comma, so "1,2" gives "1,2," and then 62 further "0," entries.
    static QString reportText(const QString& bytes)
    {
        QString text;
        for (std::uint8_t b : ScriptedTransport::payloadOf(bytes))
            text += QString::number(b) + QLatin1Char(',');
        return text;
    }

    TempHome home;
    VirtualClock clock;
    ScriptedTransport line;
    UsbLink link;
    RecordingObserver screen;
};

struct SendCase {
    const char* name;
    QString text;
    std::vector<int> expected; // empty: nothing is written
};

TEST_F(UsbLinkTest, UsbSendTurnsCommandTextsIntoOneReport)
{
    // sixtyFour holds the texts "0" to "63" and sixtyFive adds one more field, to test the limit
    // exactly at and just over 64 fields.
    QStringList sixtyFour, sixtyFive;
    for (int i = 0; i < 64; ++i)
        sixtyFour << QString::number(i);
    sixtyFive = sixtyFour;
    sixtyFive << QStringLiteral("1");
    std::vector<int> all64;
    for (int i = 0; i < 64; ++i)
        all64.push_back(i);

    // The expectations pin the parsing rules: under eight fields gain eight zero fields (6 become
    // 14, 7 become 15) while eight stay eight; fractions round half to even (2.5 to 2, 3.5 to 4,
    // 254.5 to 254); any field outside 0..255 after rounding, or more than 64 fields, rejects the
    // whole text.
    const std::vector<SendCase> cases = {
        {"six fields get eight zero fields",
         "240,241,242,114,92,1",
         {240, 241, 242, 114, 92, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"eight fields stay as they are",
         "240,241,243,100,0,0,0,0",
         {240, 241, 243, 100, 0, 0, 0, 0}},
        {"empty fields read as 0", "240,,241,242,,,,9", {240, 0, 241, 242, 0, 0, 0, 9}},
        {"text fields read their leading number",
         "240,abc,12x, 7,E1,0,0,0",
         {240, 0, 12, 7, 0, 0, 0, 0}},
        {"CR LF pairs are removed",
         "240,24\r\n1,242,114\r\n,95,0,0,0",
         {240, 241, 242, 114, 95, 0, 0, 0}},
        {"fractions round half to even", "2.5,3.5,254.5,0.4,1,1,1,1", {2, 4, 254, 0, 1, 1, 1, 1}},
        {"64 fields fill the payload", sixtyFour.join(QLatin1Char(',')), all64},
        {"a field of 256 sends nothing", "240,241,256,0,0,0,0,0", {}},
        {"a field of -1 sends nothing", "240,241,-1,0,0,0,0,0", {}},
        {"255.5 rounds out of a byte", "240,255.5,0,0,0,0,0,0", {}},
        {"an exponent out of a byte", "240,1e3,0,0,0,0,0,0", {}},
        {"over 64 fields send nothing", sixtyFive.join(QLatin1Char(',')), {}},
        {"seven fields become fifteen",
         "9,1,2,3,4,5,6",
         {9, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    startAttached();
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        line.writes.clear();
        const bool sent = link.UsbSend(c.text);
        // The return value must be true exactly when a report is expected.
        EXPECT_EQ(sent, !c.expected.empty());
        if (c.expected.empty()) {
            EXPECT_TRUE(line.writes.empty());
            continue;
        }
        // ASSERT ends the test here rather than letting written(0) read a write that is not there.
        ASSERT_EQ(line.writes.size(), 1u);
        EXPECT_EQ(written(0), padded(c.expected));
    }
}

TEST_F(UsbLinkTest, UsbSendSleepsWithoutRunningEvents)
{
    startAttached();
    // The report is due at 5 ms, inside the 10 ms sleep that UsbSend takes.
    line.deliver(5, QStringLiteral("246,247,248,12,34"));
    const std::int64_t before = clock.monotonicMs();
    link.UsbSend(QStringLiteral("240,241,242,114,117,0,0,0,0"));
    EXPECT_EQ(clock.monotonicMs() - before, 10);
    // The reply came during the sleep: it is taken in only where events run.
    EXPECT_EQ(link.myIndt_Str(), QString());
    // Only after processEvents does the report appear in myIndt_Str, as 64 comma-terminated
    // numbers.
    link.processEvents();
    EXPECT_EQ(link.myIndt_Str(), reportText(QStringLiteral("246,247,248,12,34")));
}

TEST_F(UsbLinkTest, RejectedSendLeavesTheOutputBufferAlone)
{
    startAttached();
    // Fills the output buffer with known bytes; the rejected text below (300 does not fit a byte)
    // must leave every one of them, even those before the bad field.
    link.UsbSend(QStringLiteral("1,2,3,4,5,6,7,8,9,10"));
    const HidReport before = link.outputBuffer();
    EXPECT_FALSE(link.UsbSend(QStringLiteral("240,241,300")));
    EXPECT_EQ(link.outputBuffer(), before);
}

struct RawCase {
    const char* name;
    int sdNumbs;
    std::vector<std::uint8_t> outdata;
    // Each inner vector lists bytes 1 to 8 of one written report, in order.
    std::vector<std::vector<int>> reports; // bytes 1..8 of every report written
};

TEST_F(UsbLinkTest, SendReceiveWritesRawBytesInOneOrTwoReports)
{
    // Holds the values 1 to 17, one more than the largest count that is sent, so the 17-byte case
    // fails on its count and not on missing data.
    std::vector<std::uint8_t> sixteen;
    for (int i = 1; i <= 17; ++i)
        sixteen.push_back(static_cast<std::uint8_t>(i));
    // The count decides: zero, negative or over 16 writes nothing; 1 to 8 bytes go in one report
    // and 9 to 16 in two, the second zero-padded; elements missing from outdata are sent as 0.
    const std::vector<RawCase> cases = {
        {"nothing for 0 bytes", 0, sixteen, {}},
        {"nothing for a negative count", -1, sixteen, {}},
        {"six bytes, the rest of 1..8 zero",
         6,
         {240, 241, 242, 12, 34, 0},
         {{240, 241, 242, 12, 34, 0, 0, 0}}},
        {"eight bytes in one report", 8, sixteen, {{1, 2, 3, 4, 5, 6, 7, 8}}},
        {"nine bytes in two reports",
         9,
         sixteen,
         {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 0, 0, 0, 0, 0, 0, 0}}},
        {"sixteen bytes in two reports",
         16,
         sixteen,
         {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}}},
        {"nothing for 17 bytes", 17, sixteen, {}},
        {"missing elements count as 0", 4, {7, 8}, {{7, 8, 0, 0, 0, 0, 0, 0}}},
    };
    startAttached();
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Bytes 9..64 keep what the buffer held before.
        link.UsbSend(QStringLiteral("0,0,0,0,0,0,0,0,99,98"));
        line.writes.clear();
        // A receive count of 0 ends the exchange without waiting, as the wait table below
        // confirms.
        link.Usb_SendReceiveDt(c.sdNumbs, c.outdata, 0);
        ASSERT_EQ(line.writes.size(), c.reports.size());
        for (std::size_t r = 0; r < c.reports.size(); ++r) {
            // Bytes 9 and 10 of each report still hold 99 and 98 from the UsbSend above; the rest
            // are zero.
            std::vector<int> expected = c.reports[r];
            expected.push_back(99);
            expected.push_back(98);
            EXPECT_EQ(written(r), padded(expected));
        }
    }
}

struct WaitCase {
    const char* name;
    // Delays from the start of the exchange at which one report each is delivered; endsAtMs is the
    // expected elapsed virtual time.
    std::vector<std::int64_t> replyAtMs; // one 64-byte report each
    int rcvNumbs;
    std::int64_t endsAtMs;
};

TEST_F(UsbLinkTest, SendReceiveWaitsUntilTheFirstSecondAfterEnoughBytes)
{
    // Once enough bytes have arrived the wait runs on to the next whole second: a reply at 300 ms
    // ends at 1000, at 2990 ends at 3000, at exactly 2000 ends at 2000; with no reply the wait
    // stops at 6000. Two 64-byte reports reach 128 bytes at 1500 ms, so the wait ends at 2000.
    const std::vector<WaitCase> cases = {
        {"an answer ends the wait at the next second", {300}, 24, 1000},
        {"an answer late in the third second", {2990}, 24, 3000},
        {"an answer right at a second boundary", {2000}, 24, 2000},
        {"no answer: six seconds", {}, 24, 6000},
        {"an answer after six seconds is not waited for", {6500}, 24, 6000},
        {"two reports wanted, the second at 1.5 s", {300, 1500}, 128, 2000},
        {"nothing awaited", {300}, 0, 0},
        {"a negative count is met at once", {}, -5, 0},
    };
    startAttached();
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t start = clock.monotonicMs();
        // The reports come after the frame went out (UsbSend is not involved).
        for (std::int64_t at : c.replyAtMs)
            line.deliver(at, QStringLiteral("246,247,248,12,34"));
        link.Usb_SendReceiveDt(6, frames::readCollector({12, 34}), c.rcvNumbs);
        EXPECT_EQ(clock.monotonicMs() - start, c.endsAtMs);
        // Without this, the reply due at 6500 ms would land inside the next case's wait.
        clock.advance(10000); // let late reports pass before the next case
    }
}

TEST_F(UsbLinkTest, ReadCollectorExchangeAndTheCallersTwoSeconds)
{
    startAttached();
    // Zeroed so the count reflects only the exchange below.
    screen.hides = 0;
    link.setMyIndt_Str(QStringLiteral("stale,"));
    // A one-byte exchange with no wait: it clears the stale text before writing and hides the
    // transport window once.
    link.Usb_SendReceiveDt(1, {240}, 0);
    EXPECT_EQ(link.myIndt_Str(), QString()) << "cleared before sending";
    EXPECT_EQ(screen.hides, 1);

    line.deliver(450, QStringLiteral("246,247,248,12,34,23"));
    const std::int64_t start = clock.monotonicMs();
    // The reply at 450 ms ends the exchange at 1000 ms; WaitSeconds(2) then adds 2000, giving 3000
    // in all.
    link.Usb_SendReceiveDt(6, frames::readCollector({12, 34}), 24);
    // One 64-byte report counts as 64 bytes although only six of them are non-zero.
    EXPECT_EQ(link.receivedByteCount(), 64);
    link.WaitSeconds(2);
    EXPECT_EQ(clock.monotonicMs() - start, 3000);
    EXPECT_TRUE(link.myIndt_Str().startsWith(QStringLiteral("246,247,248,12,34,23,0,")));
}

TEST_F(UsbLinkTest, ReceivedReportsAccumulateAsCommaText)
{
    startAttached();
    line.deliver(0, QStringLiteral("246,247,248,2,22"));
    line.deliver(0, QStringLiteral("1,2,3,4,5,6,7,9,100,105,10,255")); // not a keep-alive
    link.WaitSeconds(1);
    const QStringList fields = link.myIndt_Str().split(QLatin1Char(','));
    // Two reports give 128 comma-terminated numbers, so splitting yields 129 fields, the last one
    // empty.
    ASSERT_EQ(fields.size(), 129) << "128 numbers, each followed by a comma";
    EXPECT_EQ(fields.last(), QString());
    EXPECT_EQ(fields.mid(0, 5).join(QLatin1Char(',')), QStringLiteral("246,247,248,2,22"));
    // Fields 64 to 76 are the start of the second report; its thirteenth byte is zero padding.
    EXPECT_EQ(fields.mid(64, 13).join(QLatin1Char(',')),
              QStringLiteral("1,2,3,4,5,6,7,9,100,105,10,255,0"));
    EXPECT_EQ(link.receivedByteCount(), 128);
    EXPECT_EQ(screen.debug, link.myIndt_Str());
}

TEST_F(UsbLinkTest, KeepAliveIsAnsweredAtOnceAndNeverCounted)
{
    startAttached();
    link.UsbSend(QStringLiteral("0,0,0,0,0,0,0,0,0,77")); // leaves 77 in byte 10
    line.writes.clear();
    // A keep-alive, due 200 ms into the exchange.
    line.deliver(200, QStringLiteral("1,2,3,4,5,6,7,8,200,201"));
    const std::int64_t start = clock.monotonicMs();
    link.Usb_SendReceiveDt(6, frames::readCollector({12, 34}), 24);
    // Inside the exchange: answered at once, the exchange still waits for its reply.
    EXPECT_EQ(clock.monotonicMs() - start, 6000);
    // Two writes: the exchange's own frame, then the answer 200 ms later.
    ASSERT_EQ(line.writes.size(), 2u);
    EXPECT_EQ(line.writes[1].atMs - start, 200);
    // The answer carries 200 from byte 9 of the keep-alive in its byte 4, and byte 10 still holds
    // 77 from the earlier send.
    std::vector<int> answer = {240, 241, 243, 200, 0, 0, 0, 0, 0, 77};
    EXPECT_EQ(written(1), padded(answer));
    // The keep-alive adds nothing to the text or the count, which is why the exchange ran its full
    // six seconds.
    EXPECT_EQ(link.myIndt_Str(), QString());
    EXPECT_EQ(link.receivedByteCount(), 0);
    EXPECT_EQ(screen.debug, reportText(QStringLiteral("1,2,3,4,5,6,7,8,200,201")));
}

TEST_F(UsbLinkTest, ReceivedByteCountSaturatesInsteadOfWrapping)
{
    startAttached();
    link.Usb_SendReceiveDt(0, {}, 0);
    // 600 reports of 64 bytes, 38,400 bytes in all; the count must end exactly at
    // MaxReceivedByteCount, not at a wrapped value.
    for (int i = 0; i < 600; ++i)
        line.deliver(0, QStringLiteral("9"));
    link.processEvents();
    EXPECT_EQ(link.receivedByteCount(), UsbLink::MaxReceivedByteCount);
    // A wait for the most a 16-bit count can ask is met, not ended late.
    for (int i = 0; i < 600; ++i)
        line.deliver(100, QStringLiteral("9"));
    const std::int64_t start = clock.monotonicMs();
    // The batch due at 100 ms meets the full count, so the exchange ends at the first second
    // boundary, 1000 ms.
    link.Usb_SendReceiveDt(0, {}, UsbLink::MaxReceivedByteCount);
    EXPECT_EQ(clock.monotonicMs() - start, 1000);
}

TEST_F(UsbLinkTest, WaitSecondsRunsEventsAndAcceptsLongPauses)
{
    int ticks = 0;
    // A tick each virtual second counts how long events were running.
    clock.repeating(1000, [&ticks] { ++ticks; });
    // Zero and negative pauses return without moving the clock or running events.
    link.WaitSeconds(0);
    link.WaitSeconds(-2);
    EXPECT_EQ(clock.monotonicMs(), 0);
    EXPECT_EQ(ticks, 0);
    link.WaitSeconds(400); // beyond the 16-bit limit of the old product n × 100
    EXPECT_EQ(clock.monotonicMs(), 400000);
    // 400 s is 400,000 ms, and 400 ticks show that events ran throughout the pause.
    EXPECT_EQ(ticks, 400);
}

TEST_F(UsbLinkTest, PlugAndUnplugShowTheConnectionTexts)
{
    EXPECT_EQ(link.connectionText(), QString::fromUtf8("未连接"));
    link.StartLink();
    EXPECT_EQ(link.connectionText(), QString::fromUtf8("未连接")) << "events wait for a wait";
    link.processEvents();
    EXPECT_EQ(screen.label, QString::fromUtf8("已连接"));
    EXPECT_EQ(screen.labelColour, QColor(Qt::blue));
    EXPECT_EQ(screen.statuses, QStringList{QString::fromUtf8("USB数据通讯器已连接")});
    ASSERT_EQ(line.writes.size(), 1u) << "the line is initialised on plug-in";
    EXPECT_EQ(written(0), padded({240, 241, 243, 102, 24, 0, 0, 0}));

    // The unplug event is due at 500 ms, inside the one-second wait below.
    line.unplug(500);
    link.WaitSeconds(1);
    EXPECT_EQ(link.connectionText(), QString::fromUtf8("已断开"));
    EXPECT_EQ(screen.label, QString::fromUtf8("已断开"));
    EXPECT_EQ(screen.labelColour, QColor(Qt::red));
    EXPECT_EQ(screen.statuses.last(), QString::fromUtf8("USB数据通讯器已断开"));

    line.writes.clear();
    // Marks the line present again and queues the plug event; the link answers with one
    // initialising write.
    line.plug(100);
    link.WaitSeconds(1);
    EXPECT_EQ(link.connectionState(), LinkState::Connected);
    EXPECT_EQ(screen.statuses.last(), QString::fromUtf8("USB数据通讯器已连接"));
    EXPECT_EQ(line.writes.size(), 1u);
}

TEST_F(UsbLinkTest, ReconnectKeepsTextsAndReceivedData)
{
    startAttached();
    line.deliver(0, QStringLiteral("246,247"));
    // The report is counted at once, so this exchange of 24 wanted bytes ends at 1000 ms.
    link.Usb_SendReceiveDt(0, {}, 24);
    const QString received = link.myIndt_Str();
    ASSERT_FALSE(received.isEmpty());

    // The line is still present, so the transport's connect queues a plug event again, which runs
    // during the wait.
    link.ReconnectLink();
    link.WaitSeconds(1);
    EXPECT_EQ(link.myIndt_Str(), received);
    EXPECT_EQ(link.receivedByteCount(), 64);
    EXPECT_EQ(link.connectionText(), QString::fromUtf8("已连接"));
    EXPECT_TRUE(screen.statuses.isEmpty()) << "a reconnect of an attached line is no news";
    ASSERT_EQ(line.writes.size(), 1u) << "the reopened line is initialised again";
    EXPECT_EQ(written(0), padded({240, 241, 243, 102, 24, 0, 0, 0}));

    // The line leaves while the link is down: the restarted link says so.
    link.StopLink();
    // Clears presence without queueing any event; the restarted link must find out by itself that
    // no device is there.
    line.removeSilently();
    link.StartLink();
    link.processEvents();
    EXPECT_EQ(link.connectionText(), QString::fromUtf8("已断开"));
    EXPECT_EQ(screen.statuses.last(), QString::fromUtf8("USB数据通讯器已断开"));
}

TEST_F(UsbLinkTest, NoEventOfTheLinkOutlivesIt)
{
    {
        // Shares the fixture's clock and line; the fixture's own link is never started in this
        // test.
        UsbLink shortLived(clock, line, home.context());
        shortLived.StartLink();
        shortLived.processEvents();
        ASSERT_EQ(shortLived.connectionState(), LinkState::Connected);
        // The line leaves while the link is down: the restart queues the news.
        shortLived.StopLink();
        line.removeSilently();
        shortLived.StartLink();
        // The line is absent, so ScriptedTransport queued no plug event; the single pending event
        // is the link's own disconnection news.
        ASSERT_EQ(clock.pendingEvents(), 1u);
    }
    EXPECT_EQ(clock.pendingEvents(), 0u) << "a queued event would run on a destroyed link";
    // Would run any surviving event on freed memory.
    clock.advance(1000);
}

TEST_F(UsbLinkTest, StoppedLinkTakesNoEventsAndRestartsWhenUsed)
{
    startAttached();
    // Due at 500 ms; once StopLink has run, it must not reach the text.
    line.deliver(500, QStringLiteral("246,247,248,12,34"));
    link.StopLink();
    link.WaitSeconds(1);
    EXPECT_EQ(link.myIndt_Str(), QString());

    // Sending through a stopped link starts it again, as touching the window loaded it.
    EXPECT_TRUE(link.UsbSend(QStringLiteral("240,241,243,100")));
    EXPECT_TRUE(link.isLinkStarted());
    // One write only: UsbSend runs no events, so the restart's plug event has not yet sent its
    // initialisation.
    EXPECT_EQ(line.writes.size(), 1u);
}

TEST_F(UsbLinkTest, DisconnectStopsTheLinkAfterThreeSeconds)
{
    startAttached();
    screen.hides = 0;
    const int connects = line.connects;
    const std::int64_t start = clock.monotonicMs();
    link.Usb_Disconnect();
    // Usb_Disconnect takes three virtual seconds, stops the link without reconnecting the line and
    // hides the transport window once.
    EXPECT_EQ(clock.monotonicMs() - start, 3000);
    EXPECT_FALSE(link.isLinkStarted());
    EXPECT_EQ(line.connects, connects);
    EXPECT_EQ(screen.hides, 1);
}

} // namespace
