// The hot paths of the device link: finding a collector's reply in a long
// received text, splitting received texts, turning a CommandText into a report
// and taking in received reports.
#include "device/command_set.h"
#include "device/replies.h"
#include "device/usb_link.h"

#include "common/virtual_clock.h"

#include <benchmark/benchmark.h>

namespace {

// A line that takes writes and hands reports straight to the link.
class BenchLine final : public Transport {
public:
    // Keeps the link's events so that receive can hand a payload straight to events_.report; the
    // link's report handling then runs inside the caller, with no event loop.
    void connect(Events events) override { events_ = std::move(events); }
    void disconnect() override {}
    // Counts each frame the link writes; BM_UsbSendCommandText expects exactly one write per
    // UsbSend.
    void write(const HidPayload&) override { ++writes; }
    bool devicePresent() const override { return true; }
    void receive(const HidPayload& p) { events_.report(p); }
    long writes = 0;

private:
    Events events_;
};

// Builds one report of 64 comma-terminated values: the values of `head`, then zeros. For example,
// {1, 2} gives "1,2,0,…,0," with 64 fields.
QString reportText(const std::vector<int>& head)
{
    QString text;
    for (int i = 0; i < 64; ++i)
        text += QString::number(i < static_cast<int>(head.size()) ? head[i] : 0) + QLatin1Char(',');
    return text;
}

// `reports` reports of other collectors (among them 0202, whose search text is
// a prefix of 0222's) with the reply of 0222 last.
QString longReceivedText(int reports)
{
    QString text;
    // The filler reports alternate between 2/23 (even i) and 2/2 (odd i), so the search for 2/22
    // passes over near-matching ids before it reaches the last report.
    for (int i = 0; i < reports - 1; ++i)
        text += reportText({246, 247, 248, 2, i % 2 ? 2 : 23, 20, 21, 22, 23, 24, 25, 26, 27});
    text += reportText({246, 247, 248, 2,  22, 20, 21, 22, 23, 24, 25,
                        26,  27,  50,  50, 50, 50, 50, 50, 50, 50, 250});
    return text;
}

void BM_RecogniseCollectorReplyAtTheEnd(benchmark::State& state)
{
    const QString text = longReceivedText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CollectorReply r = recogniseCollectorReply(text, {2, 22});
        benchmark::DoNotOptimize(r);
        if (!r.valid())
            state.SkipWithError("reply not recognised");
    }
    // A QString holds 2-byte UTF-16 code units, so the bytes scanned are the text's size times 2.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_RecogniseCollectorReplyAtTheEnd)->Arg(1)->Arg(8)->Arg(64)->Arg(511);

void BM_ReceivedValues(benchmark::State& state)
{
    const QString text = longReceivedText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(receivedValues(text));
    // Each report holds 64 values, so the items are reports × 64 per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 64);
}
BENCHMARK(BM_ReceivedValues)->Arg(1)->Arg(64);

void BM_UsbSendCommandText(benchmark::State& state)
{
    VirtualClock clock;
    BenchLine line;
    const AppContext context(QStringLiteral("/tmp/"));
    UsbLink link(clock, line, context);
    link.StartLink();
    // The command text is built once, so the timing covers only UsbSend and the counted write.
    const QString text = commandText(frames::setAdapterClock(clock.now()));
    for (auto _ : state)
        link.UsbSend(text);
    if (line.writes != static_cast<long>(state.iterations()))
        state.SkipWithError("not every frame was written");
}
BENCHMARK(BM_UsbSendCommandText);

void BM_ReportIntake(benchmark::State& state)
{
    VirtualClock clock;
    BenchLine line;
    const AppContext context(QStringLiteral("/tmp/"));
    UsbLink link(clock, line, context);
    link.StartLink();
    HidPayload report{};
    for (std::size_t i = 0; i < report.size(); ++i)
        report[i] = static_cast<std::uint8_t>(200 + i % 50);
    const int perExchange = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Clears the received text before each exchange, so every iteration starts from the same
        // empty state instead of one that grows across iterations.
        link.setMyIndt_Str(QString());
        for (int i = 0; i < perExchange; ++i)
            line.receive(report);
        // Reads the size so the intake is not optimised away.
        benchmark::DoNotOptimize(link.myIndt_Str().size());
    }
    state.SetItemsProcessed(state.iterations() * perExchange);
}
BENCHMARK(BM_ReportIntake)->Arg(1)->Arg(64);

} // namespace

BENCHMARK_MAIN();
