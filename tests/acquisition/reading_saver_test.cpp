/*
 * Tests ReadingSaver, which writes each measurement row to the store. When the store refuses a
 * row, the saver keeps it in memory, shows a storage warning on MainScreenModel, and logs to
 * log/HID_.log. Kept rows are written in their original order once the store works again, either
 * at the next save or on a retry every ReadingSaver::kRetryMs, driven by VirtualClock. The fixture
 * gives each test a TempHome with fresh store files, a virtual clock, and a saver bound to them;
 * tests break the store file in several ways and then mend it. The last test mounts a small memory
 * filesystem to get a real full disk and a read-only folder.
 */
#include "acquisition/main_screen_model.h"
#include "acquisition/reading_saver.h"
#include "common/virtual_clock.h"
#include "storage/measurement_store.h"
#include "storage/store_files.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A reading of station 1 taken `minutes` after the clock's start.
MeasurementRow rowAt(const QDateTime& at)
{
    MeasurementRow r;
    // myId is the timestamp to the second, so stored ids can be compared in order with the list of
    // readings taken.
    r.myId = at.toString(QStringLiteral("yyyyMMddHHmmss"));
    r.date = at.toString(QStringLiteral("yyyy-MM-dd"));
    r.time = at.toString(QStringLiteral("HH:mm:ss"));
    r.collectorId = QStringLiteral("1001");
    r.stationNumber = QStringLiteral("1");
    r.t.fill(QStringLiteral("21.5"));
    return r;
}

class ReadingSaverTest : public ::testing::Test {
protected:
    // Store files are created before each test, and a failure stops the test at once.
    void SetUp() override { ASSERT_TRUE(ensureStoreFiles(home.context()).ok()); }

    // Takes one reading a minute; true when it was saved at once.
    bool takeReading()
    {
        // One minute between readings keeps every myId distinct.
        clock.advance(60'000);
        const QDateTime at = clock.now();
        taken << at.toString(QStringLiteral("yyyyMMddHHmmss"));
        // Returns false both when the row was kept and when it was given up.
        return saver.save(rowAt(at), at);
    }
    QStringList storedIds() const
    {
        QStringList ids;
        // A fresh store object each time reads what is now in the file, not anything the saver
        // holds.
        for (const MeasurementRow& r : MeasurementStore(home.context()).allRows())
            ids << r.myId;
        return ids;
    }
    QStringList logLines() const
    {
        QString text = QString::fromUtf8(home.readFile(QStringLiteral("log/HID_.log")));
        // Empty pieces are dropped, so last() is the newest log entry.
        return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    TempHome home;
    VirtualClock clock;
    MainScreenModel model;
    // Members are built in declaration order, so home, clock and model exist before the saver that
    // refers to them.
    ReadingSaver saver{clock, home.context(), model};
    QStringList taken;
};

// Faults that make the store refuse readings for a while, and how each is
// put right again.
TEST_F(ReadingSaverTest, RefusedReadingsAreKeptWarnedAboutAndWrittenInOrderLater)
{
    const QString store = home.context().measurementStoreFile();
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        const char* reason;
    };
    // Shared by both lambdas of a case: breakIt saves the sound file here and mendIt writes it
    // back.
    QByteArray sound;
    const Case cases[] = {
        {"damaged file",
         [&] {
             sound = home.readFile(QString::fromUtf8("砼温记录2K.mdb"));
             // 8192 bytes of 'x' replace the store, so it no longer opens as a database.
             home.writeFile(QString::fromUtf8("砼温记录2K.mdb"), QByteArray(8192, 'x'));
         },
         [&] { home.writeFile(QString::fromUtf8("砼温记录2K.mdb"), sound); }, "已损坏"},
        {"file gone with its folder entry blocked",
         [&] {
             sound = home.readFile(QString::fromUtf8("砼温记录2K.mdb"));
             QFile::remove(store);
             QDir().mkpath(store); // a folder where the file should be
         },
         [&] {
             QDir().rmdir(store);
             home.writeFile(QString::fromUtf8("砼温记录2K.mdb"), sound);
         },
         "无法打开"},
    };
    // Both faults run in one fixture, one after the other; each begins with a successful reading,
    // so the warning starts empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(takeReading());
        EXPECT_TRUE(model.storageWarning().isEmpty());

        c.breakIt();
        EXPECT_FALSE(takeReading());
        EXPECT_FALSE(takeReading());
        // Both refused readings are held and none dropped.
        EXPECT_EQ(saver.keptCount(), 2);
        EXPECT_TRUE(model.storageWarning().contains(QString::fromUtf8(c.reason)))
            << model.storageWarning().toStdString();
        // The warning also reports how many readings are kept, here 2.
        EXPECT_TRUE(model.storageWarning().contains(QString::fromUtf8("已暂存2条")));
        EXPECT_FALSE(model.storageWarningMessage().isEmpty());
        const QStringList log = logLines();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().contains(QString::fromUtf8("测量数据未能保存"))) << log.last().toStdString();

        c.mendIt();
        clock.sleepMs(1); // mended between two readings, before any retry
        ASSERT_TRUE(takeReading()); // the kept ones go first
        EXPECT_EQ(saver.keptCount(), 0);
        EXPECT_TRUE(model.storageWarning().isEmpty());
        // taken includes the refused readings, so equality means the kept rows were written, in
        // order, before the new one.
        EXPECT_EQ(storedIds(), taken);
        ASSERT_FALSE(logLines().isEmpty());
        EXPECT_TRUE(logLines().last().endsWith(QString::fromUtf8("测量数据恢复保存，已补存2条暂存的读数")))
            << logLines().last().toStdString();
    }
}

TEST_F(ReadingSaverTest, AStoreThatCannotBeWrittenIsReportedBeforeTheFirstReading)
{
    // checkNow tests the store without any reading; a sound store leaves no warning and no log
    // line.
    EXPECT_TRUE(saver.checkNow());
    EXPECT_TRUE(model.storageWarning().isEmpty());
    EXPECT_FALSE(home.readFile(QStringLiteral("log/HID_.log")).contains("测量数据"));

    const QByteArray sound = home.readFile(QString::fromUtf8("砼温记录2K.mdb"));
    home.writeFile(QString::fromUtf8("砼温记录2K.mdb"), QByteArray(8192, 'x'));
    EXPECT_FALSE(saver.checkNow());
    EXPECT_TRUE(saver.failing());
    // With no reading yet, the warning reports 0 kept.
    EXPECT_TRUE(model.storageWarning().contains(QString::fromUtf8("（数据库文件已损坏），已暂存0条")))
        << model.storageWarning().toStdString();

    // Mended before any reading: the retry finds it and clears the warning.
    home.writeFile(QString::fromUtf8("砼温记录2K.mdb"), sound);
    // Exactly one retry period after the failure, the retry finds the store sound and ends the
    // failing state.
    clock.advance(ReadingSaver::kRetryMs);
    EXPECT_FALSE(saver.failing());
    EXPECT_TRUE(model.storageWarning().isEmpty());
    EXPECT_TRUE(logLines().last().endsWith(QString::fromUtf8("测量数据恢复保存")));
}

TEST_F(ReadingSaverTest, KeptReadingsAreRetriedOnTheClockWithoutANewReading)
{
    // The store is damaged before the first reading, so that reading is kept.
    home.writeFile(QString::fromUtf8("砼温记录2K.mdb"), QByteArray(8192, 'x'));
    EXPECT_FALSE(takeReading());
    // Removing and re-creating the file gives a sound, empty store.
    ASSERT_TRUE(QFile::remove(home.context().measurementStoreFile()));
    ASSERT_TRUE(ensureStoreFiles(home.context()).ok());
    // One millisecond short of the retry, the row is still kept; the following millisecond writes
    // it.
    clock.advance(ReadingSaver::kRetryMs - 1);
    EXPECT_EQ(saver.keptCount(), 1);
    clock.advance(1);
    EXPECT_EQ(saver.keptCount(), 0);
    EXPECT_EQ(storedIds(), taken);
    EXPECT_TRUE(model.storageWarning().isEmpty());
}

TEST_F(ReadingSaverTest, MemoryHoldsTheLastWeekAndSaysWhatWasGivenUp)
{
    home.writeFile(QString::fromUtf8("砼温记录2K.mdb"), QByteArray(8192, 'x'));
    const QDateTime start = clock.now();
    // One reading an hour for eight days.
    for (int hour = 0; hour <= 8 * 24; ++hour) {
        const QDateTime at = start.addSecs(hour * 3600);
        saver.save(rowAt(at), at);
    }
    // Memory holds one week plus one reading, 7 × 24 + 1 = 169, so 193 - 169 = 24 of the oldest
    // are given up.
    EXPECT_EQ(saver.keptCount(), 7 * 24 + 1);
    EXPECT_EQ(saver.droppedCount(), 24);
    EXPECT_TRUE(logLines().last().contains(QString::fromUtf8("最早的1条读数未能保存")));
}

// A real full disk and a real read-only folder: a small memory filesystem
// mounted for the test (needs the right to mount; skipped without it).
class SmallFilesystem {
public:
    // Creates the folder and mounts a 1 MB tmpfs on it; mounted_ is true only when mount exits
    // with 0.
    explicit SmallFilesystem(const QString& where) : where_(where)
    {
        QDir().mkpath(where);
        mounted_ = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", where}) == 0;
    }
    // Unmounts only what this object mounted.
    ~SmallFilesystem()
    {
        if (mounted_)
            QProcess::execute("umount", {where_});
    }
    bool mounted() const { return mounted_; }
    // Switches the mount between "ro" and "rw" in place, keeping the files on it.
    bool remount(const char* mode)
    {
        return QProcess::execute("mount", {"-o", QString("remount,") + mode, where_}) == 0;
    }

private:
    QString where_;
    bool mounted_ = false;
};

TEST(ReadingSaverOnADisk, AFullDiskAndAReadOnlyFolderLoseNothingOnceWritingWorks)
{
    // outer is declared before disk, so disk is destroyed first and unmounts before the temporary
    // folder is removed.
    QTemporaryDir outer;
    const QString folder = outer.path() + "/home";
    SmallFilesystem disk(folder);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a memory filesystem is not allowed here";
    const AppContext app(folder);
    ASSERT_TRUE(ensureStoreFiles(app).ok());
    VirtualClock clock;
    MainScreenModel model;
    ReadingSaver saver(clock, app, model);
    QStringList taken;
    // Same as the fixture's takeReading: one minute later, with the id recorded before saving.
    auto take = [&] {
        clock.advance(60'000);
        taken << clock.now().toString(QStringLiteral("yyyyMMddHHmmss"));
        return saver.save(rowAt(clock.now()), clock.now());
    };
    ASSERT_TRUE(take());

    // Fill the disk to the last byte.
    {
        QFile filler(folder + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes 4 KB blocks until a write or flush falls short; the file is closed when the block
        // ends.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    int refused = 0;
    // How many of the 40 readings still fit is not fixed, so the test checks only that some were
    // refused.
    for (int i = 0; i < 40; ++i)
        refused += take() ? 0 : 1;
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(model.storageWarning().contains(QString::fromUtf8("磁盘已满")))
        << model.storageWarning().toStdString();
    // Freeing the filler lets the next save write the kept rows and then its own.
    ASSERT_TRUE(QFile::remove(folder + "/filler"));
    ASSERT_TRUE(take());
    EXPECT_TRUE(model.storageWarning().isEmpty());

    // A read-only remount refuses every write while keeping the files that exist.
    ASSERT_TRUE(disk.remount("ro"));
    EXPECT_FALSE(take());
    EXPECT_FALSE(take());
    EXPECT_TRUE(model.storageWarning().contains(QString::fromUtf8("只读")))
        << model.storageWarning().toStdString();
    ASSERT_TRUE(disk.remount("rw"));
    ASSERT_TRUE(take());
    EXPECT_TRUE(model.storageWarning().isEmpty());

    QStringList stored;
    for (const MeasurementRow& r : MeasurementStore(app).allRows())
        stored << r.myId;
    // Every reading taken, whether refused at first or not, ends up stored in the order taken.
    EXPECT_EQ(stored, taken);
}

} // namespace
