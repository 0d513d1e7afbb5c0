/*
 * Exercises what happens to the measurement store at program start and in later checks: a bounded
 * check that must catch damage at the newest rows and in cut files, a rebuild that keeps the
 * damaged original beside the new store, the finishing of a rebuild left half done, and a full
 * check run either directly or on its own thread. Tests fill the store through the fixture's
 * MeasurementStore and damage, cut or copy the file with QFile. They then call
 * prepareStoresAtStart or a check function and compare file bytes, row counts, messages and the
 * names of kept copies.
 */
#include "storage/store_startup.h"

#include "store_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace {

// Bare names of the files in the program folder that match a wildcard, used to find copies kept
// beside the store.
QStringList filesLike(const TempHome& home, const QString& pattern)
{
    return QDir(home.context().programFolder()).entryList({pattern}, QDir::Files);
}

class StoreStartup : public StoreFixture {
protected:
    QString storePath() const { return home.context().measurementStoreFile(); }
    QString storeName() const { return QString::fromUtf8("砼温记录2K.mdb"); }

    // MyIds cycle over days 1 to 28 of one month at 08:00, and stations over 1 to 9. For example,
    // i = 30 gives day 03 and station 4.
    void addRows(int count)
    {
        std::vector<MeasurementRow> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(row(QStringLiteral("202601%1080000").arg(1 + i % 28, 2, 10, QChar('0')),
                               QString::number(1 + i % 9)));
        ASSERT_TRUE(store.insert(rows)) << store.lastError().toStdString();
    }

    // Overwrites the page that holds the newest rows (the rightmost leaf of
    // the table) with bytes that are no b-tree page.
    void damageNewestRows()
    {
        // dbstat lists each page of the file, and its path follows b-tree order, so the largest
        // path among leaf pages belongs to the rightmost leaf.
        qint64 page = 0;
        {
            Database db = Database::open(storePath());
            Statement s = db.prepare(QString::fromUtf8(
                "SELECT pageno FROM dbstat WHERE name = '测量数据' AND pagetype = 'leaf' "
                "ORDER BY path DESC LIMIT 1"));
            ASSERT_EQ(s.step(), Statement::Step::Row) << db.errorText().toStdString();
            page = s.int64(0);
        }
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Pages count from 1 and the offset takes them to be 4096 bytes, so page N starts at byte
        // (N - 1) * 4096. Page 5, for example, starts at 16384.
        ASSERT_TRUE(f.seek((page - 1) * 4096));
        f.write(QByteArray(4096, '\x55'));
    }
};

// A sound file must come through byte for byte unchanged, with no message and no kept damaged
// copy.
TEST_F(StoreStartup, SoundStoresPassTheBoundedCheckUntouched)
{
    addRows(3000);
    const QByteArray before = home.readFile(storeName());
    const StoreStartReport report = prepareStoresAtStart(home.context());
    EXPECT_TRUE(report.messages.isEmpty()) << report.messages.join('\n').toStdString();
    EXPECT_EQ(home.readFile(storeName()), before);
    EXPECT_EQ(store.rowCount(), 3000);
    EXPECT_TRUE(filesLike(home, "*.damaged-*").isEmpty());
}

TEST_F(StoreStartup, TheBoundedCheckFindsDamageAtEitherEndAndATruncatedFile)
{
    addRows(3000);
    EXPECT_TRUE(boundedCheck(storePath()).ok());
    const QByteArray sound = home.readFile(storeName());

    // The damage sits only at the end where the table grows, so a check must reach the last leaf
    // to see it.
    damageNewestRows();
    EXPECT_FALSE(boundedCheck(storePath()).ok());

    // Half the file is kept, so pages that the remaining pages point to are gone.
    home.writeFile(storeName(), sound.left(sound.size() / 2));
    EXPECT_FALSE(boundedCheck(storePath()).ok());

    // The header text followed by 100 zero bytes: too short to hold a single page.
    home.writeFile(storeName(), QByteArray("SQLite format 3").append(QByteArray(100, '\0')));
    EXPECT_FALSE(boundedCheck(storePath()).ok());
}

TEST_F(StoreStartup, ADamagedStoreIsRebuiltAndTheOriginalKept)
{
    addRows(3000);
    damageNewestRows();
    const QByteArray damaged = home.readFile(storeName());

    // One message must name the kept copy, and that copy must hold the damaged bytes unchanged.
    const StoreStartReport report = prepareStoresAtStart(home.context());
    ASSERT_EQ(report.messages.size(), 1);
    const QStringList kept = filesLike(home, storeName() + ".damaged-*");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(report.messages[0].contains(kept[0])) << report.messages[0].toStdString();
    EXPECT_EQ(home.readFile(kept[0]), damaged);
    EXPECT_TRUE(checkDatabase(storePath()).ok());
    const qint64 left = store.rowCount();
    EXPECT_GT(left, 2800); // only the rows of the one damaged page are gone
    EXPECT_LT(left, 3000);
    // No rebuild file remains once the rebuild has taken the store's place.
    EXPECT_FALSE(QFile::exists(storePath() + ".rebuild"));
    // New readings go into the rebuilt store.
    ASSERT_TRUE(store.insert(row("20260301080000", "4")));
    EXPECT_EQ(store.rowCount(), left + 1);
}

// A repair that stopped after the rebuild was written: whatever the moment,
// no history is left unread and nothing is emptied.
TEST_F(StoreStartup, ARepairStoppedHalfWayIsFinishedAtTheNextStart)
{
    addRows(500);
    const std::vector<QStringList> history = contentOf(storePath());
    const QString rebuild = storePath() + ".rebuild";

    struct Case {
        const char* name;
        bool storeLeft;       // the store file is still there
        bool storeEmptied;    // an empty store was made after the stop
        bool rebuildComplete; // the rebuild had been finished
    };
    const Case cases[] = {
        {"store gone, rebuild whole", false, false, true},
        {"empty store made, rebuild whole", true, true, true},
        {"original in place, rebuild cut short", true, false, false},
    };
    // Each case starts by copying the current store to the rebuild path. The previous case must
    // have restored the full history, since contentOf is compared with it every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(rebuild);
        ASSERT_TRUE(QFile::copy(storePath(), rebuild));
        if (!c.rebuildComplete) {
            QFile f(rebuild);
            // A copy cut to a third stands for a rebuild whose writing stopped.
            ASSERT_TRUE(f.resize(f.size() / 3));
        }
        if (!c.storeLeft) {
            ASSERT_TRUE(QFile::remove(storePath()));
        }
        // Removing the store and running ensureStoreFiles leaves an empty store where the original
        // was.
        if (c.storeEmptied) {
            ASSERT_TRUE(QFile::remove(storePath()));
            ASSERT_TRUE(ensureStoreFiles(home.context()).ok());
        }

        const StoreStartReport report = prepareStoresAtStart(home.context());
        EXPECT_EQ(contentOf(storePath()), history);
        EXPECT_FALSE(QFile::exists(rebuild));
        // A message comes only when a whole rebuild replaced the store. A cut rebuild is dropped
        // without a message, and the original stays.
        EXPECT_EQ(report.messages.size(), c.rebuildComplete ? 1 : 0);
    }
}

// The rebuild is copied before one more row goes into the store, so the store holds a row the
// rebuild lacks. The store is kept with all 51 rows, and the rebuild is set aside unchanged under
// a ".rebuild.damaged-" name instead of replacing the store with 50 rows.
TEST_F(StoreStartup, AWholeRebuildBesideAStoreWithNewRowsIsKeptForMerging)
{
    addRows(50);
    const QString rebuild = storePath() + ".rebuild";
    ASSERT_TRUE(QFile::copy(storePath(), rebuild));
    const QByteArray rebuildBytes = home.readFile(storeName() + ".rebuild");
    ASSERT_TRUE(store.insert(row("20260401080000", "2")));

    const StoreStartReport report = prepareStoresAtStart(home.context());
    ASSERT_EQ(report.messages.size(), 1);
    const QStringList kept = filesLike(home, storeName() + ".rebuild.damaged-*");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(home.readFile(kept[0]), rebuildBytes);
    EXPECT_EQ(store.rowCount(), 51);
}

TEST_F(StoreStartup, TheMeasurementStoreLetsReadersAndTheRecorderWorkTogether)
{
    addRows(10);
    // In WAL mode a reader keeps its snapshot while a writer commits.
    EXPECT_EQ(PlainClient(storePath()).firstValue("PRAGMA journal_mode"), "wal");
    // Another program keeps a read transaction open (a viewer left open).
    PlainClient viewer(storePath());
    // BEGIN followed by a read opens a read transaction that holds a snapshot of the 10 rows.
    ASSERT_EQ(viewer.run("BEGIN; SELECT count(*) FROM \"测量数据\";"), "");
    // The recorder must be able to commit while the viewer's read transaction stays open.
    ASSERT_TRUE(store.insert(row("20260501080000", "3"))) << store.lastError().toStdString();
    EXPECT_EQ(viewer.firstValue("SELECT count(*) FROM \"测量数据\""), "10"); // its snapshot
    ASSERT_EQ(viewer.run("COMMIT"), "");
    // After COMMIT the viewer sees the recorder's row.
    EXPECT_EQ(viewer.firstValue("SELECT count(*) FROM \"测量数据\""), "11");
}

// fullStoreCheck returns one text per problem, and an empty list when every file passes.
TEST_F(StoreStartup, TheFullCheckReadsBesideTheRecorderAndNamesADamagedFile)
{
    addRows(3000);
    EXPECT_TRUE(fullStoreCheck(home.context()).isEmpty());
    damageNewestRows();
    const QStringList problems = fullStoreCheck(home.context());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(storeName())) << problems[0].toStdString();
}

} // namespace

namespace {

// The full check on its own thread: its answer arrives on the main thread
// (waited for in an event loop, not by sleeping).
TEST_F(StoreStartup, TheBackgroundCheckAnswersOnTheMainThread)
{
    addRows(3000);
    damageNewestRows();
    QEventLoop loop;
    // It fires once after 120000 ms (two minutes) and quits the loop.
    QTimer guard; // a hung check fails the test instead of hanging it
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(120'000);
    QObject receiver;
    QStringList problems;
    bool onMainThread = false;
    // The callback stores the problems, notes whether it ran on the application's thread and ends
    // the loop.
    checkStoresInBackground(home.context(), &receiver, [&](const QStringList& found) {
        problems = found;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        loop.quit();
    });
    loop.exec();
    // The guard is still active only when the callback, not the timeout, ended the loop.
    ASSERT_TRUE(guard.isActive()) << "no answer";
    EXPECT_TRUE(onMainThread);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(storeName()));
}

} // namespace
