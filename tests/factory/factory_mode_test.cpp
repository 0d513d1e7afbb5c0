// Factory mode on the simulated bench: the frames each button sends, the
// replies it reads, and what the devices do with them.
#include "acquisition/acquisition_fixture.h"
#include "factory/factory_mode.h"
#include "factory/factory_texts.h"

#include <map>

namespace {

// One collector on the bench, as it comes from the factory floor.
BusConfig benchBus(std::int64_t startMs, std::vector<QString> ids = {u8("1000")})
{
    // The first collector of defaultBus serves as the model. All collectors and relays are
    // removed, then one copy is added per id, so an empty list gives a bench with no devices.
    BusConfig bus = defaultBus(startMs);
    CollectorConfig model = bus.collectors.front();
    bus.collectors.clear();
    bus.relays.clear();
    for (const QString& id : ids) {
        CollectorConfig c = model;
        c.id = id;
        bus.collectors.push_back(c);
    }
    return bus;
}

class FactoryModeTest : public AcquisitionFixture {
protected:
    // factory is dropped before TearDown because it was built over the previous site's link.
    // results and messages are cleared so each case starts empty.
    void startBench(std::vector<QString> ids = {u8("1000")})
    {
        // A fresh bench for every case of a table.
        factory.reset();
        TearDown();
        results.clear();
        messages.clear();
        startSite(benchBus(localMsOf(clock.now()), std::move(ids)));
        FactoryMode::Outputs out;
        // Results are appended per field, so a test sees the whole sequence: first the contacting
        // text, then the outcome.
        out.setResult = [this](FactoryMode::Field f, const QString& text) {
            results[f].push_back(text);
        };
        out.message = [this](const QString& text) { messages.push_back(text); };
        // The adapter check runs acquisition->SeeDateJet, which is why writing an adapter id is
        // followed by a QueryAdapter frame.
        out.adapterCheck = [this] { acquisition->SeeDateJet(); };
        out.statusText = [this] { return model.statusText(); };
        factory = std::make_unique<FactoryMode>(*link, out);
    }
    // The bytes of the frames of one kind the bus received, in order.
    std::vector<std::vector<int>> sent(FrameKind kind, int length) const
    {
        std::vector<std::vector<int>> out;
        for (const auto& f : sim->receivedFrames()) {
            if (f.kind == kind)
                out.emplace_back(f.bytes.begin(), f.bytes.begin() + length);
        }
        return out;
    }
    QString lastResult(FactoryMode::Field f) const
    {
        const auto it = results.find(f);
        // A field that never got a result gives an empty string.
        return it == results.end() || it->second.empty() ? QString() : it->second.back();
    }

    std::unique_ptr<FactoryMode> factory;
    std::map<FactoryMode::Field, QStringList> results;
    QStringList messages;
};

TEST_F(FactoryModeTest, CollectorIdFieldSendsTheIdWithItsCheckByte)
{
    struct Case {
        const char* text;
        std::vector<int> bytes; // hi, lo, check
    };
    // The first byte is value / 100, the second is value % 100, and the check is their sum: 1234
    // gives 12, 34, 46. Spaces and trailing text are ignored (" 42x" gives 42), and halves round
    // to even (12.5 gives 12, 13.5 gives 14).
    const Case cases[] = {
        {"1234", {12, 34, 46}}, {"1", {0, 1, 1}},     {"9999", {99, 99, 198}},
        {"0001", {0, 1, 1}},    {" 42x", {0, 42, 42}}, {"12.5", {0, 12, 12}}, // halves to even
        {"13.5", {0, 14, 14}},  {"1.4", {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        startBench();
        factory->setCollectorId(u8(c.text));
        const auto frames = sent(FrameKind::SetCollectorId, 8);
        ASSERT_EQ(frames.size(), 1u);
        // Five fixed bytes precede the two id bytes and the check byte.
        const std::vector<int> expected{240, 241, 242, 253, 254, c.bytes[0], c.bytes[1],
                                        c.bytes[2]};
        EXPECT_EQ(frames[0], expected);
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(results[FactoryMode::CollectorIdResult].front(),
                  factory_texts::contactingCollector());
        EXPECT_EQ(lastResult(FactoryMode::CollectorIdResult), factory_texts::collectorAnswered());
        // The id the simulated collector now answers to, padded to four digits: {0, 1} gives
        // "0001".
        const QString newId = QStringLiteral("%1").arg(c.bytes[0] * 100 + c.bytes[1], 4, 10,
                                                       QLatin1Char('0'));
        EXPECT_EQ(sim->collectorIds(), std::vector<QString>{newId});
    }
}

TEST_F(FactoryModeTest, CollectorIdOutOfRangeGivesTheRangeMessageAndSendsNothing)
{
    // Values that round to 0 ("0.4") or to 10000 ("9999.6") are refused like 0 and 10000
    // themselves, as are empty, non-numeric and negative text.
    for (const char* text : {"0", "10000", "", "abc", "0.4", "-5", "9999.6"}) {
        SCOPED_TRACE(text);
        startBench();
        factory->setCollectorId(u8(text));
        EXPECT_EQ(messages, QStringList{factory_texts::collectorIdRange()});
        EXPECT_TRUE(sim->receivedFrames().empty());
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(sim->collectorIds(), std::vector<QString>{u8("1000")});
        messages.clear();
    }
}

TEST_F(FactoryModeTest, ProvisionedCollectorIsReadByAPatrolUnderItsNewId)
{
    setStations({record(1, u8("1234"))});
    startBench();
    acquisition->Patrol(-1);
    // The station expects 1234 but the bench collector still answers as 1000, so the patrol stores
    // nothing.
    EXPECT_TRUE(storedRows().empty()) << "the new collector still answers as 1000";

    factory->setCollectorId(u8("1234"));
    ASSERT_EQ(lastResult(FactoryMode::CollectorIdResult), factory_texts::collectorAnswered());
    acquisition->Patrol(-1);

    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].collectorId, "1234");
    EXPECT_EQ(rows[0].t, collectorTexts(u8("1234")));
}

TEST_F(FactoryModeTest, BroadcastReplyCheckNamesWhatTheBusDid)
{
    struct Case {
        const char* name;
        std::vector<QString> ids;
        FaultSpec fault;
        QString expected;
    };
    const Case cases[] = {
        {"one collector", {u8("1000")}, {}, factory_texts::collectorAnswered()},
        {"silent collector", {u8("1000")}, fault([](FaultSpec& f) { f.silent = true; }),
         factory_texts::collectorSilent()},
        {"empty bench", {}, {}, factory_texts::collectorSilent()},
        // Two collectors answer at once: their replies collide into noise.
        {"two collectors", {u8("1000"), u8("2000")}, {}, factory_texts::collectorNoAnswer()},
        {"reply without its mark", {u8("1000")},
         fault([](FaultSpec& f) { f.corruptPos = 2, f.corruptValue = 7; }),
         factory_texts::collectorNoAnswer()},
        // A reply split over two reports is still one answer.
        {"split reply", {u8("1000")}, fault([](FaultSpec& f) { f.splitAt = 5; }),
         factory_texts::collectorAnswered()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startBench(c.ids);
        // The fault goes to every collector. The empty bench gets none.
        for (const QString& id : c.ids)
            sim->setFault(id, c.fault);
        factory->testCollector();
        // The test frame is sent exactly once, with 255, 255 where an id would be.
        EXPECT_EQ(sent(FrameKind::TestCollector, 8),
                  (std::vector<std::vector<int>>{{240, 241, 242, 255, 255, 0, 0, 0}}));
        EXPECT_EQ(results[FactoryMode::BroadcastResult],
                  (QStringList{factory_texts::contactingCollector(), c.expected}));
        results.clear();
    }
}

TEST_F(FactoryModeTest, ReplyCheckWaitsOneSecondOnlyForAShortReply)
{
    startBench();
    struct Case {
        const char* received;
        QString expected;
        std::int64_t waitedMs;
    };
    // Sixteen values that differ only in the fifteenth: 248 in the first, 247 in the second.
    const QString sixteenWithMark = u8("9,9,9,9,9,9,9,9,9,9,9,9,9,9,248,0,");
    const QString sixteenWithout = u8("9,9,9,9,9,9,9,9,9,9,9,9,9,9,247,0,");
    const Case cases[] = {
        {"", factory_texts::collectorSilent(), 1000},
        {"1,2,248,", factory_texts::collectorAnswered(), 1000},
        {"1,2,3,", factory_texts::collectorNoAnswer(), 1000},
        {nullptr, factory_texts::collectorAnswered(), 0},
        {nullptr, factory_texts::collectorNoAnswer(), 0},
    };
    // The two nullptr cases take the sixteen-value texts in turn: the first case gets the one with
    // 248, the second the one without.
    int full = 0;
    for (const Case& c : cases) {
        const QString text = c.received ? u8(c.received)
                                         : (full++ == 0 ? sixteenWithMark : sixteenWithout);
        SCOPED_TRACE(text.toStdString());
        link->setMyIndt_Str(text);
        QString result;
        // timed measures virtual milliseconds. A short reply is waited on for a full second, while
        // a sixteen-value reply is judged at once.
        EXPECT_EQ(timed([&] { result = factory->CollectorAnswered(); }), c.waitedMs);
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(FactoryModeTest, RateChangeReachesTheCollectorAndTellsWhatItsDisplayShows)
{
    struct Case {
        const char* text;
        int rate;
    };
    // The frame carries the rate divided by 100, truncated: 4899 gives 48.
    for (const Case& c : {Case{"4800", 48}, Case{"2400", 24}, Case{"4899", 48}}) {
        SCOPED_TRACE(c.text);
        startBench();
        const std::int64_t took = timed([&] { factory->setCollectorRate(u8(c.text)); });
        EXPECT_EQ(sent(FrameKind::SetCollectorRate, 8),
                  (std::vector<std::vector<int>>{{240, 241, 242, 252, c.rate, 0, 0, 0}}));
        EXPECT_LT(took, 1000) << "no reply is awaited";
        // The simulated collector takes the frame's byte as its new rate.
        EXPECT_EQ(sim->collectorRate(u8("1000")), c.rate);
        EXPECT_EQ(results[FactoryMode::RateResult],
                  (QStringList{factory_texts::contactingCollector(),
                               u8("【数据采集器】上应该显示“") + QString::number(c.rate) +
                                   u8("00”")}));
    }
}

TEST_F(FactoryModeTest, CollectorAtTheDebugRateIsHeardOnlyAsNoise)
{
    startBench();
    // At 4800 the collector no longer matches the bench, so its reply is heard only as noise.
    // Switching back to 2400 makes it answer again.
    factory->setCollectorRate(u8("4800"));
    factory->testCollector();
    EXPECT_EQ(lastResult(FactoryMode::BroadcastResult), factory_texts::collectorNoAnswer());
    factory->setCollectorRate(u8("2400"));
    factory->testCollector();
    EXPECT_EQ(lastResult(FactoryMode::BroadcastResult), factory_texts::collectorAnswered());
}

TEST_F(FactoryModeTest, RateThatNoFrameCanCarryIsRefused)
{
    // Refused are rates whose value / 100 does not fit a frame byte (25600 gives 256), rates that
    // give 0 (99), negative rates, empty text and non-numeric text.
    for (const char* text : {"abc", "", "25600", "99", "-2400"}) {
        SCOPED_TRACE(text);
        startBench();
        factory->setCollectorRate(u8(text));
        EXPECT_EQ(messages, QStringList{factory_texts::rateRange()});
        EXPECT_TRUE(sim->receivedFrames().empty());
        // After a refusal the collector keeps its starting rate of 24.
        EXPECT_EQ(sim->collectorRate(u8("1000")), 24);
        messages.clear();
    }
}

TEST_F(FactoryModeTest, AdapterIdIsWrittenAsDigitPairsAndCheckedAfterwards)
{
    struct Case {
        const char* text;
        std::array<std::uint8_t, 4> id;
    };
    // Text is right-aligned into four digit pairs: "5" gives 0, 0, 0, 5 and "1234" gives 0, 0, 12,
    // 34. Only the first eight digits count, and a pair that is not digits ("ab") becomes 0.
    const Case cases[] = {
        {"12345678", {12, 34, 56, 78}}, {"10000000", {10, 0, 0, 0}},
        {"5", {0, 0, 0, 5}},            {" 123456789 ", {12, 34, 56, 78}}, // first eight digits
        {"12ab5678", {12, 0, 56, 78}},  {"1234", {0, 0, 12, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        startBench();
        EXPECT_EQ(factoryAdapterIdBytes(u8(c.text)), c.id);
        factory->writeAdapterId(u8(c.text));
        const auto written = sent(FrameKind::WriteAdapterId, 8);
        ASSERT_EQ(written.size(), 1u);
        // The fourth pair travels in the second report.
        EXPECT_EQ(written[0], (std::vector<int>{240, 241, 242, 114, 94, c.id[0], c.id[1], c.id[2]}));
        // The simulated adapter ends up holding all four pairs, including the one sent in the
        // second report.
        EXPECT_EQ(sim->adapterState().id, c.id);
        EXPECT_EQ(results[FactoryMode::AdapterResult],
                  (QStringList{factory_texts::contactingAdapter(), u8("【数据适配器】应答正常！")}));
        // Exactly one QueryAdapter frame follows, sent by the adapterCheck output.
        EXPECT_EQ(frames(FrameKind::QueryAdapter), 1) << "the adapter check follows";
    }
}

TEST_F(FactoryModeTest, AdapterResultShowsWhatTheAdapterCheckFound)
{
    startBench();
    // With the adapter silent, the final AdapterResult text is the outcome of the check that
    // follows the write.
    sim->setFault(u8("adapter"), fault([](FaultSpec& f) { f.silent = true; }));
    factory->writeAdapterId(u8("12345678"));
    EXPECT_EQ(lastResult(FactoryMode::AdapterResult), u8("没有收到【数据适配器】的应答"));
}

} // namespace
