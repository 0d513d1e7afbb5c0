/*
 * Tests the StoreWriter, which queues writes from the web side and carries them out in batches on
 * a connection of its own. Each test wraps that connection in a GatedStore whose shared hooks can
 * hold the writer thread at the start or commit of a batch through a Gate. The hooks can also fail
 * a commit, report the store as down, and list the committed batches. While the writer is held, a
 * test queues more work, then opens the gate and checks how that work was grouped into
 * transactions, the order and timing of completions, and what readers and the front saw meanwhile.
 */
#include "gated_store.h"
#include "server_fixture.h"

#include "webserver/webserver_texts.h"

#include <future>

namespace T = webserver_texts;

namespace {

const QString kSite = QStringLiteral("31415");
const QString kPassword = QStringLiteral("10_1_1_1");

// Every reading here shares the same date, time and values, so only MyId and station tell them
// apart.
PublishedReading reading(qint64 myId, int station)
{
    return {myId, QStringLiteral("2026-03-02"), QStringLiteral("08:00:00"), QStringLiteral("0222"), station,
            QStringList(8, QStringLiteral("21.5"))};
}

// Holds the writer thread once, where it is set, until the test opens it. The
// fixture owns it, so it outlives the writer that runs its hook.
class Gate {
public:
    // Only the first call holds the thread: exchange clears armed_, so later batches pass straight
    // through. Setting entered_ before waiting is what wakes waitUntilHeld.
    std::function<void()> hook()
    {
        return [this] {
            if (armed_.exchange(false)) {
                entered_.set_value();
                open_.wait();
            }
        };
    }
    // A promise hands out its future only once, so this is called at most once per Gate.
    void waitUntilHeld() { entered_.get_future().wait(); }
    void open()
    {
        opened = true;
        opened_.set_value();
    }
    // Lets the writer go if a test stopped before opening the gate.
    void release()
    {
        // The opened flag keeps opened_ from being set twice, which a promise refuses. Releasing
        // here keeps the writer thread from staying parked on open_ when the fixture destroys the
        // writer.
        if (!opened)
            open();
    }

private:
    bool opened = false;
    std::atomic<bool> armed_{true};
    std::promise<void> entered_;
    std::promise<void> opened_;
    // The future is shared so the writer thread can wait on it while the test thread sets opened_.
    std::shared_future<void> open_ = opened_.get_future().share();
};

class StoreWriterTest : public BackendFixture {
protected:
    // Only the writer's connection is gated. The fixture's own store stays plain and reads what is
    // committed.
    std::unique_ptr<ReadingStore> openWriterStore() override
    {
        return std::make_unique<GatedStore>(openReadingStore(location), hooks);
    }

    // Waits until every write queued so far is done.
    void drain()
    {
        // The figures request joins the writer's queue behind earlier writes, so its completion
        // marks them done.
        bool done = false;
        writer->figures(kSite, [&](const WriteResult&) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    std::vector<int> committed()
    {
        // The writer thread fills committedBatches, so it is read under the hooks' lock.
        std::lock_guard guard(hooks->lock);
        return hooks->committedBatches;
    }

    void TearDown() override
    {
        // A test that failed early may still hold the writer, so the gate is let go before the
        // writer is torn down.
        gate.release();
        BackendFixture::TearDown();
    }

    Gate gate;
    std::shared_ptr<GatedStore::Hooks> hooks = std::make_shared<GatedStore::Hooks>();
    std::vector<QString> completed; // in the order the completions ran
};

TEST_P(StoreWriterTest, ReadingsArrivingTogetherShareOneCommitAndCompleteInOrder)
{
    hooks->atBegin = gate.hook();
    const auto record = [this](const QString& what) {
        return [this, what](const WriteResult& w) {
            completed.push_back(what + (w.outcome == StoreOutcome::Stored      ? QStringLiteral(" stored")
                                        : w.outcome == StoreOutcome::Duplicate ? QStringLiteral(" duplicate")
                                                                               : QStringLiteral(" failed")));
        };
    };
    writer->storeReading(kSite, reading(1, 1), record(QStringLiteral("1")));
    gate.waitUntilHeld(); // the writer holds a batch of that one reading
    for (int id = 2; id <= 40; ++id)
        writer->storeReading(kSite, reading(id, id % 5 + 1), record(QString::number(id)));
    // The repeat of MyId 7 has station 7 % 5 + 1 = 3, the same as the first one, and it is
    // answered as a duplicate inside the same batch.
    writer->storeReading(kSite, reading(7, 7 % 5 + 1), record(QStringLiteral("7 again")));
    gate.open();
    // 41 completions: MyIds 1 to 40 plus the repeat.
    ASSERT_TRUE(runUntil([&] { return completed.size() == 41; }));

    EXPECT_EQ(committed(), (std::vector<int>{1, 40})); // 39 new readings and a repeat: one transaction
    std::vector<QString> expected{QStringLiteral("1 stored")};
    for (int id = 2; id <= 40; ++id)
        expected.push_back(QString::number(id) + QStringLiteral(" stored"));
    expected.push_back(QStringLiteral("7 again duplicate"));
    EXPECT_EQ(completed, expected);
    EXPECT_EQ(store->figures(kSite).readings, 40);
}

TEST_P(StoreWriterTest, NoCompletionBeforeTheCommitAndReadersAreNotHeld)
{
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    // The test request's writes are drained first, so the commit hook, armed next, holds the
    // reading's batch and not theirs.
    drain();
    hooks->atCommit = gate.hook();
    bool done = false;
    writer->storeReading(kSite, reading(1, 4), [&](const WriteResult& w) {
        done = true;
        EXPECT_EQ(w.outcome, StoreOutcome::Stored);
    });
    gate.waitUntilHeld(); // the reading is written, its transaction not yet committed
    // Pages are served meanwhile, from what is committed.
    const QByteArray page = get("/ZelkWebData/Site.asp?UserId=" + kSite.toLatin1());
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200")) << page.left(200).toStdString();
    // Neither the page nor the store shows the uncommitted station-4 reading, and its completion
    // has not run.
    EXPECT_FALSE(page.contains(QStringLiteral("4号测点").toUtf8()));
    EXPECT_TRUE(store->latestPerStation(kSite).empty());
    EXPECT_FALSE(done);
    gate.open();
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(store->latestPerStation(kSite).size(), 1u);
}

TEST_P(StoreWriterTest, AFailedCommitAnswersNoReadingOfItsBatch)
{
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    drain();
    hooks->failCommit = true;
    hooks->atBegin = gate.hook();
    // failCommit is already set, so this held batch fails too, and the three readings queue behind
    // it into the next batch.
    writer->countVisit(kSite); // a batch of its own, held while three readings queue
    gate.waitUntilHeld();
    std::vector<StoreOutcome> outcomes;
    for (int id = 1; id <= 3; ++id)
        writer->storeReading(kSite, reading(id, 1), [&](const WriteResult& w) { outcomes.push_back(w.outcome); });
    gate.open();
    ASSERT_TRUE(runUntil([&] { return outcomes.size() == 3; }));
    EXPECT_EQ(outcomes, std::vector<StoreOutcome>(3, StoreOutcome::Failed));

    // Through the front: the site is told the server could not store it, and
    // its outbox sends it again later, when it is stored.
    const QString payload = readingPayload(9, 2, QStringLiteral("2026-03-02"), QStringLiteral("09:00:00"),
                                           eightValues(QStringLiteral("22")));
    WebResult r = request(kSite, kPassword, payload);
    // With commits still failing, the front answers with the storage-failure text and logs the
    // refused commit.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.replyText, T::storageFailed());
    EXPECT_EQ(store->figures(kSite).readings, 0);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral("commit refused"))) << log.join('\n').toStdString();

    hooks->failCommit = false;
    // Once commits succeed, the same payload is stored and answered as stored.
    r = request(kSite, kPassword, payload);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.replyText, T::stored());
    EXPECT_EQ(store->figures(kSite).readings, 1);
}

TEST_P(StoreWriterTest, ADeleteTakesTheReadingsQueuedBeforeItOnly)
{
    hooks->atBegin = gate.hook();
    writer->countVisit(kSite);
    gate.waitUntilHeld();
    // -2 is a value no real delete count takes, so an unchanged value shows the delete never
    // completed.
    qint64 deleted = -2;
    int stored = 0;
    const auto count = [&](const WriteResult& w) { stored += w.outcome == StoreOutcome::Stored; };
    writer->storeReading(kSite, reading(1, 1), count);
    writer->storeReading(kSite, reading(2, 2), count);
    writer->storeReading(QStringLiteral("27"), reading(2, 2), count); // another site's
    // The delete is queued after MyIds 1 and 2 of kSite and before MyId 3. It removes those two,
    // keeps MyId 3 and leaves site 27's reading alone.
    writer->deleteReadings(kSite, [&](const WriteResult& w) { deleted = w.deleted; });
    writer->storeReading(kSite, reading(3, 3), count);
    gate.open();
    // Four stored readings: kSite's 1, 2 and 3 plus site 27's.
    ASSERT_TRUE(runUntil([&] { return stored == 4; }));
    EXPECT_EQ(deleted, 2);
    const std::vector<StoredReading> rows = store->latestPerStation(kSite);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().myId, 3);
    EXPECT_EQ(store->figures(QStringLiteral("27")).readings, 1);
}

TEST_P(StoreWriterTest, StoppingWritesWhatIsQueued)
{
    hooks->atBegin = gate.hook();
    writer->countVisit(kSite);
    gate.waitUntilHeld();
    for (int id = 1; id <= 50; ++id)
        writer->storeReading(kSite, reading(id, 1), [](const WriteResult&) {});
    gate.open();
    // Destroying the writer right after opening the gate still writes all 50 queued readings
    // before the count is read.
    writer.reset(); // the server stops with 50 readings still queued
    EXPECT_EQ(store->figures(kSite).readings, 50);
}

TEST_P(StoreWriterTest, AnUnreachableDatabaseIsNotAnUnknownAccount)
{
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    const auto hooksOfMain = std::make_shared<GatedStore::Hooks>();
    // The service gets its own main store, which is marked down, while writes still go to the
    // fixture's writer.
    GatedStore main(openReadingStore(location), hooksOfMain);
    PublishService service(main, *writer, clock);
    hooksOfMain->down = true;
    const QString arg = kSite + QLatin1Char('@') + kPassword + QLatin1Char('@') +
                        readingPayload(1, 1, QStringLiteral("2026-03-02"), QStringLiteral("08:00:00"),
                                       eightValues(QStringLiteral("20"))) +
                        QStringLiteral("@123456");
    PublishOutcome out;
    service.handle(arg, [&](const PublishOutcome& o) { out = o; });
    // The reply puts the storage-failure text after the refusal and an error is logged, so a store
    // that is down is told apart from an unknown account.
    EXPECT_EQ(QString::fromUtf8(out.reply), T::refusedAccount() + QLatin1Char('|') + T::storageFailed() +
                                                QStringLiteral("|0"));
    EXPECT_FALSE(out.logError.isEmpty());
}

CORVEXA_ON_EVERY_BACKEND(StoreWriterTest);

} // namespace
