/*
 * Tests for DataMaintenance: copying stores out as backups, merging a backup's readings in,
 * restoring settings, deleting readings, tidying and compacting. ScriptedHost answers every dialog
 * from queues and records each call, so a test can check the prompts, messages and tick balance
 * that an operation produced. A fixed clock makes the names of safety copies in dataBAK
 * predictable. Failure paths use setFileFaultForTesting to fail one stage of a file replacement, a
 * process file-size limit to fill the disk, and a deliberately damaged index page. After each
 * operation the tests expect the stopped tick to be started again, and the replaced file to be
 * unchanged whenever the operation failed.
 */
#include "store_fixture.h"

#include "storage/data_maintenance.h"
#include "storage/maintenance_texts.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <deque>
#include <sys/resource.h>

namespace T = maintenance_texts;
using Answer = MaintenanceHost::Answer;

namespace {

// The window as the maintenance steps see it: answers come from queues, every
// call is recorded.
class ScriptedHost final : public MaintenanceHost {
public:
    // Both file dialogs record title, filter and proposed name joined by " | " and return the next
    // queued name; an empty queue gives an empty name, the same as a cancelled dialog.
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& proposed) override
    {
        dialogs << title + " | " + filter + " | " + proposed;
        return next(fileNames);
    }
    QString openFileName(const QString& title, const QString& filter,
                         const QString& proposed) override
    {
        dialogs << title + " | " + filter + " | " + proposed;
        return next(fileNames);
    }
    // When the answers run out it says No; the suffix records whether Cancel was offered.
    Answer ask(const QString& text, bool withCancel) override
    {
        questions << text + (withCancel ? " [YNC]" : " [YN]");
        if (answers.empty())
            return Answer::No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // When the passwords run out, or a queued nullopt comes up, the prompt counts as cancelled.
    std::optional<QString> input(const QString& prompt) override
    {
        inputs << prompt;
        if (passwords.empty())
            return std::nullopt;
        const auto p = passwords.front();
        passwords.pop_front();
        return p;
    }
    void message(const QString& text, const QString& title) override
    {
        messages << text;
        titles << title;
    }
    // Stays true only if every progress report came while the tick was stopped.
    void progress(const QString&, qint64, qint64) override { progressWhileStopped &= stops > 0; }
    // stops goes up and down, so a non-zero value after an operation means a stopTick without its
    // startTick; stopCalls only counts.
    void stopTick() override { ++stops; ++stopCalls; }
    void startTick() override { --stops; }

    static QString next(std::deque<QString>& q)
    {
        if (q.empty())
            return {};
        const QString v = q.front();
        q.pop_front();
        return v;
    }

    std::deque<QString> fileNames;
    std::deque<Answer> answers;
    std::deque<std::optional<QString>> passwords;
    QStringList dialogs, questions, inputs, messages, titles;
    int stops = 0; // stopped and not yet started again
    int stopCalls = 0;
    bool progressWhileStopped = true;
};

// A file that can't be opened reads as "<missing>", so a comparison fails visibly instead of
// matching empty content.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A fixed clock: the 14-digit stamp in safety copy names is this time written as year, month, day,
// hour, minute and second.
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 15, 30));

class DataMaintenanceTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Four readings: two of station 1, one of station 2 with text codes in its first two
        // channels, and one of station 12. The deletion cases rebuild the same four.
        ASSERT_TRUE(store.insert({row("20260301080000", "1"), row("20260301083000", "1"),
                                  row("20260301080000", "2", {"E1", "---"}),
                                  row("20260301090000", "12")}));
        QDir().mkpath(home.path("out"));
    }
    // Clears the file hook even when a test stopped early, so it cannot reach the next test.
    void TearDown() override { setFileFaultForTesting({}); }

    // Builds a new DataMaintenance on each call, all sharing the one host and the fixed clock.
    DataMaintenance maintenance() { return DataMaintenance(home.context(), host, [] { return kNow; }); }
    QString storePath() const { return home.context().measurementStoreFile(); }
    QStringList safetyCopies() const
    {
        // Safety copy names in dataBAK, sorted by name.
        return QDir(home.path("dataBAK")).entryList(QDir::Files, QDir::Name);
    }
    // A second store file with its own rows, to be chosen as a backup.
    QString backupWith(const std::vector<MeasurementRow>& rows, const QString& name = "out/b.mdb")
    {
        // The other home is removed on return, so its store is copied into this home first.
        TempHome other;
        ensureStoreFiles(other.context());
        MeasurementStore(other.context()).insert(rows);
        QFile::copy(other.context().measurementStoreFile(), home.path(name));
        return home.path(name);
    }

    ScriptedHost host;
};

TEST_F(DataMaintenanceTest, BackupCopyAsksAgainOnNoStopsOnCancelAndReplacesOnYes)
{
    const QString target = home.path("out/copy.mdb");
    const QString other = home.path("out/other.mdb");
    struct Case {
        const char* name;
        bool targetExists;
        std::vector<QString> names;
        std::vector<Answer> answers;
        QString copiedTo; // empty: nothing copied
        QString lastMessage;
    } cases[] = {
        {"dialog cancelled", false, {""}, {}, "", T::noFileName()},
        {"new file", false, {target}, {}, target, T::done()},
        {"exists, yes", true, {target}, {Answer::Yes}, target, T::done()},
        {"exists, no, then another name", true, {target, other}, {Answer::No}, other, T::done()},
        {"exists, cancel", true, {target}, {Answer::Cancel}, "", ""},
    };
    // Each case clears both targets and resets the host, so queued names and answers cannot leak
    // into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        QFile::remove(other);
        if (c.targetExists)
            home.writeFile("out/copy.mdb", "an older file");
        host = ScriptedHost();
        host.fileNames.assign(c.names.begin(), c.names.end());
        host.answers.assign(c.answers.begin(), c.answers.end());
        maintenance().backupReadings();

        // One dialog per queued name: a No brings the dialog back for the next name.
        EXPECT_EQ(host.dialogs.size(), c.names.size());
        EXPECT_EQ(host.dialogs.value(0),
                  "正在备份 [砼温记录2K.mdb],请指定目标文件夹: | *.mdb|*.mdb,*.ini|*.ini | 砼温记录2K.mdb");
        // With no message at all, value(-1) gives an empty string, which is what the cancel case
        // expects.
        EXPECT_EQ(host.messages.value(host.messages.size() - 1), c.lastMessage);
        if (!c.copiedTo.isEmpty()) {
            EXPECT_EQ(contentOf(c.copiedTo), contentOf(storePath()));
        }
        // A file that did not end up as the target keeps its old bytes.
        if (c.targetExists && c.copiedTo != target) {
            EXPECT_EQ(bytesOf(target), "an older file");
        }
        EXPECT_EQ(host.stops, 0);
    }
}

TEST_F(DataMaintenanceTest, SettingsBackupOffersTheThreeFilesInOrderAndEndsWithDone)
{
    home.writeFile("AppSetting.ini", "[设置]\r\nAutoBakT=6\r\n");
    home.writeFile("add_setting.ini", "[x]\r\n");
    // The empty second name skips only that file: the third is still offered and copied, and the
    // messages are the skip notice followed by done.
    host.fileNames = {home.path("out/s.mdb"), "", home.path("out/add.ini")};
    maintenance().backupSettings();

    ASSERT_EQ(host.dialogs.size(), 3);
    EXPECT_TRUE(host.dialogs[0].startsWith("正在备份 [setting2K.mdb]"));
    EXPECT_TRUE(host.dialogs[1].startsWith("正在备份 [AppSetting.ini]"));
    EXPECT_TRUE(host.dialogs[2].startsWith("正在备份 [add_setting.ini]"));
    EXPECT_EQ(host.messages, QStringList({T::noFileName(), T::done()}));
    EXPECT_EQ(bytesOf(home.path("out/add.ini")), "[x]\r\n");
    // The first copy is recognised as a settings store.
    EXPECT_EQ(identifyStoreFile(home.path("out/s.mdb")), StoreFileKind::Settings);
}

TEST_F(DataMaintenanceTest, MergeAppendsOnlyRowsTheStoreDoesNotHold)
{
    // Of the five backup rows, station 1's first row and station 2's row with "---" match stored
    // rows. The two equal later rows and the "-" variant are new, which gives 3 added and 2
    // skipped.
    const QString backup =
        backupWith({row("20260301080000", "1"), row("20260301100000", "1"),
                    row("20260301100000", "1"), row("20260301080000", "2", {"E1", "---"}),
                    row("20260301080000", "2", {"E1", "-"})});
    host.fileNames = {backup};
    maintenance().mergeReadings();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0], T::done() + "\r\n" + T::mergeCounts(3, 2));
    // Two rows of the backup were held already; the pair within the backup stays a pair.
    EXPECT_EQ(store.rowCount(), 7);
    EXPECT_EQ(myIds(store.stationRows(1)),
              QStringList({"1@20260301080000", "1@20260301083000", "1@20260301100000",
                           "1@20260301100000"}));

    // The same backup again changes nothing.
    const auto before = contentOf(storePath());
    host = ScriptedHost();
    host.fileNames = {backup};
    maintenance().mergeReadings();
    // Now all five match, so nothing is added and the stored content stays equal.
    EXPECT_EQ(host.messages.value(0), T::done() + "\r\n" + T::mergeCounts(0, 5));
    EXPECT_EQ(contentOf(storePath()), before);
    EXPECT_EQ(host.stops, 0);
    // The tick was stopped once for the merge and started again.
    EXPECT_EQ(host.stopCalls, 1);
}

TEST_F(DataMaintenanceTest, ABackupThatIsNotAReadingsStoreIsRefusedAndChangesNothing)
{
    home.writeFile("out/random.mdb", QByteArray(4096, '\x5a'));
    QByteArray access(2048, '\0');
    // The header text sits at offset 4 among zero bytes, so this file gets its own message instead
    // of the one for random data.
    access.replace(4, 15, "Standard Jet DB");
    home.writeFile("out/old.mdb", access);
    {
        Database empty = Database::openOrCreate(home.path("out/empty.mdb"));
        empty.execute("CREATE TABLE other (x)");
    }
    QFile::copy(home.context().settingsStoreFile(), home.path("out/settings.mdb"));
    // A store whose header is intact but whose pages are overwritten.
    const QString damaged = backupWith({row("20260301080000", "7")}, "out/damaged.mdb");
    {
        QFile f(damaged);
        f.open(QIODevice::ReadWrite);
        const qint64 size = f.size();
        // Keeping the first 4096 bytes leaves the header readable; only what follows is
        // overwritten.
        f.seek(4096);
        f.write(QByteArray(int(size - 4096), '\x77'));
    }
    // Random bytes, the old header, a store without the readings table, the settings store, a
    // damaged store, a missing file and the live store itself each get their own refusal.
    const struct {
        const char* file;
        QString message;
    } cases[] = {
        {"out/random.mdb", T::wrongBackupFormat()},  {"out/old.mdb", T::accessBackup()},
        {"out/empty.mdb", T::wrongBackupFormat()},   {"out/settings.mdb", T::settingsFileAsReadings()},
        {"out/damaged.mdb", T::damagedBackup()},     {"out/none.mdb", T::wrongBackupFormat()},
        {"砼温记录2K.mdb", T::backupIsStore()},
    };
    // Every refusal shows exactly one message and leaves the live store byte for byte as it was.
    const QByteArray before = bytesOf(storePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        host = ScriptedHost();
        host.fileNames = {home.path(QString::fromUtf8(c.file))};
        maintenance().mergeReadings();
        EXPECT_EQ(host.messages, QStringList{c.message});
        EXPECT_EQ(bytesOf(storePath()), before);
    }
}

TEST_F(DataMaintenanceTest, SettingsRestoreReplacesTheStoreAndKeepsTheOldOneInDataBak)
{
    const QString settings = home.context().settingsStoreFile();
    {
        Database db = Database::open(settings);
        db.execute("INSERT INTO \"分站设置\"(setting) VALUES ('1;1001;0;0;;11111111;1')");
    }
    // Joins every setting text of a settings store with '|', so the two stores can be told apart
    // by content.
    const auto oldContent = [&](const QString& path) {
        Database db = Database::open(path);
        Statement s = db.prepare("SELECT group_concat(setting, '|') FROM \"分站设置\"");
        s.step();
        return s.text(0);
    };
    TempHome other;
    ensureStoreFiles(other.context());
    {
        Database db = Database::open(other.context().settingsStoreFile());
        db.execute("INSERT INTO \"分站设置\"(setting) VALUES ('5;1005;0;0;;11111111;1')");
    }
    QFile::copy(other.context().settingsStoreFile(), home.path("out/saved.mdb"));

    host.fileNames = {home.path("out/saved.mdb")};
    maintenance().restoreSettings();

    EXPECT_EQ(host.dialogs.value(0), "备份文件名: | *.mdb|*.mdb | setting2K.mdb");
    // The live settings now hold the backup's row, and the replaced store is kept in dataBAK under
    // its name plus the clock's stamp.
    EXPECT_EQ(oldContent(settings), "5;1005;0;0;;11111111;1");
    ASSERT_EQ(safetyCopies(), QStringList{"setting2K_20260302091530.mdb"});
    const QString copy = home.path("dataBAK/setting2K_20260302091530.mdb");
    EXPECT_EQ(oldContent(copy), "1;1001;0;0;;11111111;1");
    EXPECT_EQ(host.messages.value(0), T::done() + "\r\n" + T::safetyCopyNote(copy));
    EXPECT_EQ(host.stops, 0);

    // A readings store is not a settings store.
    host = ScriptedHost();
    host.fileNames = {storePath()};
    maintenance().restoreSettings();
    // Choosing the readings store is refused, and the settings stay as restored.
    EXPECT_EQ(host.messages, QStringList{T::readingsFileAsSettings()});
    EXPECT_EQ(oldContent(settings), "5;1005;0;0;;11111111;1");
}

TEST_F(DataMaintenanceTest, DeletionsNeedAStationThePasswordAndAYes)
{
    const auto before = contentOf(storePath());
    const struct Case {
        const char* name;
        const char* station; // nullptr: delete all
        std::vector<std::optional<QString>> passwords;
        std::vector<Answer> answers;
        QStringList inputs;
        QString firstMessage;
        qint64 rowsLeft;
    } cases[] = {
        {"no station chosen", "请选择", {}, {}, {}, T::chooseStationFirst(), 4},
        {"wrong password", "1", {QString("PIRLAX")}, {}, {T::passwordPrompt()}, T::wrongPassword(), 4},
        {"cancelled password", "1", {std::nullopt}, {}, {T::passwordPrompt()}, T::wrongPassword(), 4},
        {"answered no", "1", {QString("pirlax")}, {Answer::No}, {T::passwordPrompt()}, "", 4},
        {"one station", "1", {QString("pirlax")}, {Answer::Yes}, {T::passwordPrompt()}, T::done(), 2},
        {"all, answered no", nullptr, {QString("pirlax")}, {Answer::No}, {T::passwordPrompt()}, "", 4},
        {"all", nullptr, {QString("pirlax")}, {Answer::Yes}, {T::passwordPrompt()}, T::done(), 0},
    };
    // Each case starts from the same four rows and an empty dataBAK; rowsLeft of 4 means nothing
    // was deleted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.deleteAll();
        store.insert({row("20260301080000", "1"), row("20260301083000", "1"),
                      row("20260301080000", "2", {"E1", "---"}), row("20260301090000", "12")});
        QDir(home.path("dataBAK")).removeRecursively();
        host = ScriptedHost();
        host.passwords.assign(c.passwords.begin(), c.passwords.end());
        host.answers.assign(c.answers.begin(), c.answers.end());
        if (c.station)
            maintenance().deleteStation(QString::fromUtf8(c.station));
        else
            maintenance().deleteAll();

        // A choice that is not a station number is turned down before the password prompt, so
        // inputs stays empty. A cancelled prompt gets the same message as a wrong password, and
        // the upper-case password is refused.
        EXPECT_EQ(host.inputs, c.inputs);
        EXPECT_EQ(store.rowCount(), c.rowsLeft);
        // When nothing is deleted, no safety copy is written either.
        if (c.rowsLeft == 4) {
            EXPECT_TRUE(safetyCopies().isEmpty());
            EXPECT_EQ(host.messages.value(0), c.firstMessage);
            continue;
        }
        ASSERT_EQ(safetyCopies().size(), 1);
        const QString copy = home.path("dataBAK/" + safetyCopies()[0]);
        // The safety copy holds the rows as they were before the deletion.
        EXPECT_EQ(contentOf(copy), before);
        EXPECT_EQ(host.messages.value(0), c.firstMessage + "\r\n" + T::safetyCopyNote(copy));
        EXPECT_EQ(host.stops, 0);
        // Progress was reported only while the tick was stopped.
        EXPECT_TRUE(host.progressWhileStopped);
    }
    // stationChoices takes the number from the first field of each setting text and drops leading
    // zeros, so "012" gives 12.
    EXPECT_EQ(DataMaintenance::stationChoices({"1;1001;0;0;;1;1", "012;1002;0;0;;1;1"}),
              QStringList({"1", "12"}));
}

TEST_F(DataMaintenanceTest, TidyRepairsTheRowsAndCompactionKeepsEveryRow)
{
    maintenance().tidy();
    EXPECT_EQ(host.messages, QStringList{T::done()});
    // Tidy turns station 2's "E1" and "---" into "201" and "202".
    EXPECT_EQ(store.stationRows(2).at(0).t[0], "201");
    EXPECT_EQ(store.stationRows(2).at(0).t[1], "202");
    EXPECT_EQ(host.stops, 0);

    // Space freed by deleted rows goes back to the file system.
    std::vector<MeasurementRow> many(3000, row("20260301100000", "9"));
    store.insert(many);
    store.deleteStation(9);
    const auto content = contentOf(storePath());
    const qint64 before = QFileInfo(storePath()).size();
    // The safety copy must equal the file before compaction, byte for byte.
    const QByteArray uncompacted = bytesOf(storePath());
    host = ScriptedHost();
    maintenance().compact();
    const qint64 after = QFileInfo(storePath()).size();
    EXPECT_LT(after, before);
    ASSERT_EQ(safetyCopies(), QStringList{"砼温记录2K_20260302091530.mdb"});
    EXPECT_EQ(bytesOf(home.path("dataBAK/砼温记录2K_20260302091530.mdb")), uncompacted);
    // Sizes are reported in thousands of bytes with integer division, so 123456 bytes gives 123.
    EXPECT_EQ(host.messages.value(0),
              T::compactResult(before / 1000, after / 1000) + "\r\n" +
                  T::safetyCopyNote(home.path("dataBAK/砼温记录2K_20260302091530.mdb")));
    EXPECT_EQ(contentOf(storePath()), content);
    // No xx.tmp is left in the home folder afterwards.
    EXPECT_FALSE(QFile::exists(home.path("xx.tmp")));
    EXPECT_EQ(host.stops, 0);
}

// Every way the replacement of a file can fail leaves the old file as it was,
// reports the failure and starts the tick again.
TEST_F(DataMaintenanceTest, AFailedReplacementLeavesTheOldFileByteForByte)
{
    const QString target = home.path("out/copy.mdb");
    const QString saved = backupWith({row("20260301080000", "5")}, "out/unused.mdb");
    QFile::copy(home.context().settingsStoreFile(), home.path("out/saved.mdb"));
    struct Operation {
        const char* name;
        QString file; // the file that must not change
        std::function<void(ScriptedHost&)> script;
        std::function<void(DataMaintenance&)> run;
    };
    // Three operations that each replace a file: the store by compaction, the settings store by
    // restore, and an older copy by a backup confirmed with Yes.
    const Operation operations[] = {
        {"compaction", storePath(), [](ScriptedHost&) {},
         [](DataMaintenance& m) { m.compact(); }},
        {"settings restore", home.context().settingsStoreFile(),
         [&](ScriptedHost& h) { h.fileNames = {home.path("out/saved.mdb")}; },
         [](DataMaintenance& m) { m.restoreSettings(); }},
        {"backup over an older copy", target,
         [&](ScriptedHost& h) {
             h.fileNames = {target};
             h.answers = {Answer::Yes};
         },
         [](DataMaintenance& m) { m.backupReadings(); }},
    };
    // Each of the four stages is failed in turn: 3 operations × 4 stages gives 12 runs.
    const FileStage stages[] = {FileStage::CreateNew, FileStage::WriteNew, FileStage::SyncNew,
                                FileStage::Rename};
    for (const Operation& op : operations) {
        for (FileStage stage : stages) {
            SCOPED_TRACE(testing::Message() << op.name << ", stage " << int(stage));
            QDir(home.path("dataBAK")).removeRecursively();
            // Rewritten on every run, so the backup always finds an existing file and asks before
            // replacing it.
            home.writeFile("out/copy.mdb", "an older copy");
            const QByteArray before = bytesOf(op.file);
            // The safety copy goes through; the replacement of the file itself fails.
            setFileFaultForTesting([&](FileStage s, const QString& path) {
                // stage is captured by reference, and writes under dataBAK pass, so every run gets
                // past its safety copy.
                return s == stage && !path.contains("dataBAK");
            });
            host = ScriptedHost();
            op.script(host);
            DataMaintenance m = maintenance();
            op.run(m);
            // Cleared before any ASSERT can leave the loop, so the checks and TearDown run without
            // the hook.
            setFileFaultForTesting({});

            EXPECT_EQ(bytesOf(op.file), before);
            ASSERT_FALSE(host.messages.isEmpty());
            EXPECT_TRUE(host.messages.last().startsWith(T::failed())) << host.messages.last().toStdString();
            EXPECT_EQ(host.stops, 0);
            // Hidden files are listed too, so a temporary ".name.new…" file left next to the
            // target would show up.
            const QStringList leftovers =
                QDir(QFileInfo(op.file).absolutePath()).entryList({".*.new*", "xx.tmp"},
                                                                   QDir::Files | QDir::Hidden);
            EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(',').toStdString();
        }
    }
}

TEST_F(DataMaintenanceTest, NoSafetyCopyNoDeletion)
{
    // Only writes into dataBAK fail, so the deletion's safety copy cannot be made.
    setFileFaultForTesting(
        [](FileStage s, const QString& path) { return s == FileStage::WriteNew && path.contains("dataBAK"); });
    host.passwords = {QString("pirlax")};
    host.answers = {Answer::Yes};
    maintenance().deleteAll();
    // All four rows remain: without its copy, the deletion does not start.
    EXPECT_EQ(store.rowCount(), 4);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(T::safetyCopyFailed()));
    EXPECT_EQ(host.stops, 0);
}

// A real full disk: the process may not write files beyond a size. The
// compaction keeps the store as it was (its dated copy is the file itself, so
// it needs no space); a deletion without room for its safety copy deletes nothing.
TEST_F(DataMaintenanceTest, RunningOutOfSpaceLeavesTheStore)
{
    std::vector<MeasurementRow> many(4000, row("20260301100000", "9"));
    store.insert(many);
    const QByteArray before = bytesOf(storePath());
    const struct {
        const char* name;
        std::function<void(DataMaintenance&)> run;
        QString message;
    } cases[] = {
        {"compaction", [](DataMaintenance& m) { m.compact(); }, T::failed()},
        {"deletion", [](DataMaintenance& m) { m.deleteAll(); }, T::safetyCopyFailed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host = ScriptedHost();
        host.passwords = {QString("pirlax")};
        host.answers = {Answer::Yes};
        // The process's file size limit is cut to a quarter of the store, so a store of 400000
        // bytes allows files of 100000.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // test process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = old;
        tiny.rlim_cur = static_cast<rlim_t>(before.size() / 4);
        setrlimit(RLIMIT_FSIZE, &tiny);
        DataMaintenance m = maintenance();
        c.run(m);
        // The limit and the handler are restored before the checks, so an ASSERT cannot leave them
        // in place.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        EXPECT_EQ(bytesOf(storePath()), before);
        ASSERT_EQ(host.messages.size(), 1);
        EXPECT_TRUE(host.messages[0].startsWith(c.message)) << host.messages[0].toStdString();
        EXPECT_FALSE(QFile::exists(home.path("xx.tmp")));
        EXPECT_EQ(host.stops, 0);
        // Any safety copy that was written must match the store.
        for (const QString& copy : safetyCopies())
            EXPECT_EQ(bytesOf(home.path("dataBAK/" + copy)), before);
    }
}

// A store whose index pages are damaged: "执行整理" keeps the damaged file as it
// was in dataBAK, rebuilds the store from its rows and repairs them.
TEST_F(DataMaintenanceTest, TidyRebuildsADamagedStoreAndKeepsTheDamagedFile)
{
    // 2000 rows spread over days 1 to 28 and stations 1 to 50.
    std::vector<MeasurementRow> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back(row(QStringLiteral("202603") +
                               QStringLiteral("%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')) +
                               QStringLiteral("080000"),
                           QString::number(1 + i % 50)));
    store.insert(many);
    const qint64 rows = store.rowCount();
    // Overwrite the first page of the index of the station numbers.
    qint64 page = 0, pageSize = 0;
    {
        Database db = Database::open(storePath());
        // Finds the root page of the index named in the query and the page size. Pages count from
        // 1, so page 3 of 4096 bytes starts at byte 8192.
        Statement s = db.prepare("SELECT rootpage, (SELECT page_size FROM pragma_page_size) "
                                 "FROM sqlite_master WHERE name = '测量数据_站号_日期'");
        ASSERT_EQ(s.step(), Statement::Step::Row);
        page = s.int64(0);
        pageSize = s.int64(1);
    }
    {
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((page - 1) * pageSize);
        f.write(QByteArray(int(pageSize), '\x11'));
    }
    // The check must see the damage before tidy runs.
    ASSERT_FALSE(checkDatabase(storePath()).ok());
    const QByteArray damaged = bytesOf(storePath());

    maintenance().tidy();

    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(T::done() + "\r\n数据库检查发现问题，已尽量修复："))
        << host.messages[0].toStdString();
    EXPECT_TRUE(checkDatabase(storePath()).ok());
    // Every row survives the rebuild, and the SetUp row of station 2 comes back with E1 as 201.
    EXPECT_EQ(store.rowCount(), rows);
    EXPECT_EQ(store.stationRows(2).at(0).t[0], "201");
    ASSERT_EQ(safetyCopies().size(), 1);
    // The safety copy keeps the damaged bytes, not the rebuilt file.
    EXPECT_EQ(bytesOf(home.path("dataBAK/" + safetyCopies()[0])), damaged);
    EXPECT_EQ(host.stops, 0);
}

} // namespace
