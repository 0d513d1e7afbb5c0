/*
 * Drives a simulated bus whose collector 1234 carries one injected fault, and checks the arrival
 * time and bytes of each report the program receives. Each test builds a bus from a fault text
 * with busWithFault, writes a request frame, then advances the virtual clock far enough for every
 * delayed answer to arrive. Expected payloads are built from Reply, the undisturbed answer, by
 * splitting, shifting or overwriting single bytes, then padded to the 64-byte report size.
 */
#include "device/simulator/bus_file.h"

#include "sim_fixture.h"

namespace {

using V = std::vector<int>;

// Undisturbed answer of collector 1234, laid out the way replyWith in the encoding tests lays it
// out: the 246, 247, 248 mark, the id bytes 12 and 34, eight whole-part bytes of 20, eight
// fraction bytes of 0, and the layout byte 250.
const V Reply{246, 247, 248, 12, 34, 20, 20, 20, 20, 20, 20, 20, 20, 0, 0, 0, 0, 0, 0, 0, 0, 250};

// A parse failure fails the test and shows the parser's message, but f is still returned, so the
// calling test keeps running.
FaultSpec fault(const char* text)
{
    FaultSpec f;
    QString error;
    EXPECT_TRUE(parseFaultSpec(QString::fromLatin1(text), &f, &error)) << error.toStdString();
    return f;
}

V padded(V v)
{
    v.resize(64, 0);
    return v;
}

V values(const SimBus::Received& r)
{
    return V(r.bytes.begin(), r.bytes.end());
}

// A bus with collector 1234 (all sensors 20 °C, layout 250) and the fault.
SimBus busWithFault(const char* text)
{
    CollectorConfig c = fixedCollector("1234", 250, {20, 20, 20, 20, 20, 20, 20, 20});
    c.fault = fault(text);
    return SimBus(busWith({c}));
}

} // namespace

TEST(SimulatorFaults, ReplyShapes)
{
    // A split at 11 puts the first 11 bytes at the end of an otherwise zero report (53 zeros, then
    // the bytes). The remaining 11 bytes go at the start of a second report.
    V splitFirst(64 - 11, 0);
    splitFirst.insert(splitFirst.end(), Reply.begin(), Reply.begin() + 11);
    const V splitSecond = padded(V(Reply.begin() + 11, Reply.end()));
    V foreign = Reply;
    foreign[3] = 2;
    foreign[4] = 2;
    V corrupt = Reply;
    corrupt[5] = 140;
    V inverted = Reply;
    // corrupt without a value writes 255 minus the original byte, so the sensor byte 20 becomes
    // 235.
    inverted[6] = 255 - 20;
    V lost(Reply.begin() + 1, Reply.end());

    // Times are ms after the send at 0. The plain answer takes the 300 ms latency; a split tail
    // follows 100 ms later unless a delay is given; late alone means 9000 ms; extra copies follow
    // 10 ms apart. Combined faults compose, as the last case shows with 6500 then 6700.
    const struct {
        const char* fault;
        std::vector<std::pair<std::int64_t, V>> reports; // arrival ms and payload
    } cases[] = {
        {"", {{300, padded(Reply)}}},
        {"silent", {}},
        {"late:7000", {{7000, padded(Reply)}}},
        {"late", {{9000, padded(Reply)}}},
        {"split:11", {{300, splitFirst}, {400, splitSecond}}},
        {"split:11:2500", {{300, splitFirst}, {2800, splitSecond}}},
        {"foreign:0202", {{300, padded(foreign)}}},
        {"corrupt:5:140", {{300, padded(corrupt)}}},
        {"corrupt:6", {{300, padded(inverted)}}},
        {"extra:2", {{300, padded(Reply)}, {310, padded(Reply)}, {320, padded(Reply)}}},
        {"lead-lost", {{300, padded(lost)}}},
        {"late:6500, split:11:200", {{6500, splitFirst}, {6700, splitSecond}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        SimBus bus = busWithFault(c.fault);
        bus.send({240, 241, 242, 12, 34, 0});
        bus.clock.advance(20000);
        ASSERT_EQ(bus.reports.size(), c.reports.size());
        for (std::size_t i = 0; i < c.reports.size(); ++i) {
            EXPECT_EQ(bus.reports[i].atMs, c.reports[i].first) << "report " << i;
            EXPECT_EQ(values(bus.reports[i]), c.reports[i].second) << "report " << i;
        }
        // The collector's own record of the reading is the undisturbed one.
        const auto last = bus.sim->lastReading(QStringLiteral("1234"));
        // A silent collector records no reading, so lastReading is empty. Otherwise the record
        // holds Reply as it was before any fault changed it.
        if (!c.reports.empty())
            EXPECT_EQ(V(last->reply.begin(), last->reply.end()), Reply);
        else
            EXPECT_FALSE(last);
    }
}

TEST(SimulatorFaults, StrayBytesAndNoiseSurroundTheAnswer)
{
    SimBus stray = busWithFault("lead-extra");
    stray.send({240, 241, 242, 12, 34, 0});
    stray.clock.advance(1000);
    ASSERT_EQ(stray.reports.size(), 1u);
    // lead-extra puts one byte before the answer, so Reply occupies bytes 1 to 22.
    EXPECT_EQ(V(stray.reports[0].bytes.begin() + 1, stray.reports[0].bytes.begin() + 23), Reply);

    SimBus noisy = busWithFault("noise:2");
    noisy.send({240, 241, 242, 12, 34, 0});
    noisy.clock.advance(1000);
    ASSERT_EQ(noisy.reports.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const HidPayload& p = noisy.reports[std::size_t(i)].bytes;
        // Two noise reports come before the real answer. Neither may hold 246 or begin with the
        // bytes 1 to 8 that start a ping report.
        EXPECT_EQ(std::count(p.begin(), p.end(), 246), 0) << "noise never holds a reply mark";
        EXPECT_NE(SimBus::head(p, 8), (V{1, 2, 3, 4, 5, 6, 7, 8}));
    }
    EXPECT_EQ(values(noisy.reports[2]), padded(Reply));
}

TEST(SimulatorFaults, AnswersOnlyEveryNthAttempt)
{
    SimBus bus = busWithFault("attempt:3");
    std::vector<int> answeredAttempts;
    for (int attempt = 1; attempt <= 7; ++attempt) {
        const std::size_t before = bus.reports.size();
        bus.send({240, 241, 242, 12, 34, 0});
        // 8000 ms per attempt is far beyond the 300 ms latency, so an attempt with no report went
        // unanswered rather than late.
        bus.clock.advance(8000);
        if (bus.reports.size() > before)
            answeredAttempts.push_back(attempt);
    }
    EXPECT_EQ(answeredAttempts, (std::vector<int>{3, 6}));
}

TEST(SimulatorFaults, BackupAnswersCanLoseOrGainTheirFirstByte)
{
    const struct {
        const char* fault;
        V head;
    } cases[] = {
        {"lead-lost", {34, 220, 26, 3, 1}},
        {"foreign:5678", {56, 78, 220, 26, 3}},
        {"corrupt:2:0", {12, 34, 0, 26, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        SimBus bus = busWithFault(c.fault);
        // The trailing bytes draw a backup answer, which starts with the id bytes instead of the
        // 246 mark. The lead-extra case below shows its undisturbed head, 12, 34, 220, 26, 3.
        bus.send({240, 241, 242, 12, 34, 0, 0, 1});
        bus.clock.advance(1000);
        ASSERT_EQ(bus.reports.size(), 1u);
        EXPECT_EQ(SimBus::head(bus.reports[0].bytes, 5), c.head);
    }
    SimBus extra = busWithFault("lead-extra");
    extra.send({240, 241, 242, 12, 34, 0, 0, 1});
    extra.clock.advance(1000);
    ASSERT_EQ(extra.reports.size(), 1u);
    EXPECT_EQ(V(extra.reports[0].bytes.begin() + 1, extra.reports[0].bytes.begin() + 6),
              (V{12, 34, 220, 26, 3}));
}

TEST(SimulatorFaults, FaultsOfTheLineAdapterAndRelaysAndChangesAtRunTime)
{
    BusConfig cfg = busWith({fixedCollector("1234", 250, {20.0})}, {relayController("0222")});
    SimBus bus(cfg);
    // Faults are set by name for the USB line, the adapter and relay controller 0222. An id with
    // no device makes setFault return false.
    ASSERT_TRUE(bus.sim->setFault(QStringLiteral("usbline"), fault("silent")));
    ASSERT_TRUE(bus.sim->setFault(QStringLiteral("adapter"), fault("late:4000")));
    ASSERT_TRUE(bus.sim->setFault(QStringLiteral("0222"), fault("silent")));
    EXPECT_FALSE(bus.sim->setFault(QStringLiteral("7777"), fault("silent")));
    bus.send({240, 241, 243, 100, 0, 0, 0, 0});
    bus.send({240, 241, 242, 114, 97, 0, 0, 0});
    bus.send({240, 241, 242, 2, 22, 255});
    // Only the adapter identity request is answered, held to 4000 ms by its late fault. The silent
    // line drops its query, and the silent controller neither answers nor switches.
    bus.clock.advance(3999);
    EXPECT_TRUE(bus.reports.empty());
    bus.clock.advance(1);
    ASSERT_EQ(bus.reports.size(), 1u);
    EXPECT_EQ(SimBus::head(bus.reports[0].bytes, 5), (V{246, 247, 248, 99, 96}));
    EXPECT_EQ(bus.sim->relayStates(QStringLiteral("0222")), (std::array<bool, 8>{}))
        << "a silent controller did not take the command";

    ASSERT_TRUE(bus.sim->setFault(QStringLiteral("1234"), fault("silent")));
    bus.send({240, 241, 242, 12, 34, 0});
    bus.clock.advance(10000);
    EXPECT_EQ(bus.reports.size(), 1u);
    // A default FaultSpec clears the fault, so the collector answers again.
    ASSERT_TRUE(bus.sim->setFault(QStringLiteral("1234"), FaultSpec{}));
    bus.send({240, 241, 242, 12, 34, 0});
    bus.clock.advance(10000);
    EXPECT_EQ(bus.reports.size(), 2u);
}
