/*
 * Tests compactDatabase, checkDatabase and repairDatabase on a fixture of kRows rows with
 * 4096-byte pages and an index on id. Each payload is computed from its id, so checkedRowCount()
 * can confirm every survivor is unchanged without a stored copy. Compaction must leave the source
 * intact and refuse an existing target or a missing source. Check and repair must leave a sound
 * file byte for byte as it was and rebuild a file with one overwritten page from its readable
 * rows. They must also leave a non-database or missing file alone.
 */
#include "storage/database.h"

#include "support/temp_home.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

constexpr int kRows = 5000;
// The page size is set before the table exists, so overwritePage() can find page n at byte offset
// (n - 1) * kPageSize.
constexpr int kPageSize = 4096;

QString payloadOf(int id)
{
    // For example, id 12 gives "row 12 " repeated six times.
    return QStringLiteral("row %1 ").arg(id).repeated(6);
}

// A file of kRows rows whose text is derived from their id, with an index.
void writeFixture(const QString& path)
{
    Database db = Database::openOrCreate(path);
    ASSERT_TRUE(db.execute(QStringLiteral("PRAGMA page_size = %1").arg(kPageSize)));
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TABLE t (id INTEGER, payload TEXT)")));
    // All inserts share one transaction. The index is built after commit, over the full table.
    Transaction tx(db);
    Statement insert = db.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?)"));
    for (int id = 1; id <= kRows; ++id) {
        insert.bind({id, payloadOf(id)});
        ASSERT_EQ(insert.step(), Statement::Step::Done);
    }
    ASSERT_TRUE(tx.commit());
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE INDEX t_id ON t(id)")));
}

// Every row left must be one of the fixture's rows, unchanged.
int checkedRowCount(const QString& path)
{
    Database db = Database::open(path);
    Statement s = db.prepare(QStringLiteral("SELECT id, payload FROM t"));
    int n = 0;
    while (s.step() == Statement::Step::Row) {
        // The payload is checked against the id on the same row, so a row that comes back with
        // changed text fails here.
        EXPECT_EQ(s.text(1), payloadOf(static_cast<int>(s.int64(0))));
        ++n;
    }
    return n;
}

void overwritePage(const QString& path, int page)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages are numbered from 1, so page 40 starts at byte 39 * 4096. The whole page is filled
    // with one repeated byte.
    ASSERT_TRUE(f.seek(qint64(page - 1) * kPageSize));
    f.write(QByteArray(kPageSize, '\x55'));
}

TEST(DatabaseMaintenance, CompactionCopiesEveryRowIntoASmallerFile)
{
    TempHome home;
    const QString source = home.path(QStringLiteral("src.mdb"));
    const QString target = home.path(QStringLiteral("xx.tmp"));
    writeFixture(source);
    {
        Database db = Database::open(source);
        // Deleting 4500 of 5000 rows leaves the source mostly empty, so the compacted target
        // should be far smaller.
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM t WHERE id > 500")));
    }
    const qint64 before = QFileInfo(source).size();
    ASSERT_TRUE(compactDatabase(source, target).ok());
    // The source keeps its size: compaction writes only the target.
    EXPECT_EQ(QFileInfo(source).size(), before);
    EXPECT_LT(QFileInfo(target).size(), before / 4);
    EXPECT_EQ(checkedRowCount(target), 500);
    EXPECT_TRUE(checkDatabase(target).ok());
}

TEST(DatabaseMaintenance, CompactionRefusesAnExistingTargetAndAMissingSource)
{
    TempHome home;
    const QString source = home.path(QStringLiteral("src.mdb"));
    writeFixture(source);
    home.writeFile(QStringLiteral("taken.tmp"), "keep me");
    // An existing target is refused, and its content is kept.
    EXPECT_FALSE(compactDatabase(source, home.path(QStringLiteral("taken.tmp"))).ok());
    EXPECT_EQ(home.readFile(QStringLiteral("taken.tmp")), QByteArray("keep me"));

    const QString target = home.path(QStringLiteral("new.tmp"));
    // A missing source fails without creating the target or the source.
    EXPECT_FALSE(compactDatabase(home.path(QStringLiteral("none.mdb")), target).ok());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("none.mdb"))));
}

TEST(DatabaseMaintenance, SoundFileChecksAndRepairsAsItIs)
{
    TempHome home;
    const QString path = home.path(QStringLiteral("ok.mdb"));
    writeFixture(path);
    const QByteArray bytes = home.readFile(QStringLiteral("ok.mdb"));
    EXPECT_TRUE(checkDatabase(path).ok());
    EXPECT_TRUE(repairDatabase(path).ok());
    // Byte equality shows that neither check nor repair wrote to a sound file.
    EXPECT_EQ(home.readFile(QStringLiteral("ok.mdb")), bytes);
}

TEST(DatabaseMaintenance, DamagedFileIsRebuiltFromTheReadableRows)
{
    TempHome home;
    const QString path = home.path(QStringLiteral("bad.mdb"));
    writeFixture(path);
    overwritePage(path, 40); // a leaf of the table, in the middle of the rows

    const DbStatus check = checkDatabase(path);
    EXPECT_FALSE(check.ok());

    const DbStatus repair = repairDatabase(path);
    ASSERT_TRUE(repair.ok()) << repair.error.toStdString();
    EXPECT_TRUE(checkDatabase(path).ok());
    const int left = checkedRowCount(path);
    EXPECT_LT(left, kRows);
    EXPECT_GT(left, kRows - 100); // only the rows of the damaged page are lost
    // Rows on both sides of the damaged page survived, and the index came back.
    Database db = Database::open(path);
    Cursor c = db.query(QStringLiteral("SELECT min(id), max(id) FROM t"));
    EXPECT_EQ(c.value(0).toInt(), 1);
    EXPECT_EQ(c.value(1).toInt(), kRows);
    Cursor index = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'"));
    EXPECT_EQ(index.text(0), QStringLiteral("t_id"));
}

TEST(DatabaseMaintenance, ForeignFileIsReportedAndLeftAlone)
{
    TempHome home;
    // 8192 bytes of text with no database header.
    const QByteArray text(8192, 'x');
    home.writeFile(QStringLiteral("x.mdb"), text);
    EXPECT_FALSE(checkDatabase(home.path(QStringLiteral("x.mdb"))).ok());
    EXPECT_FALSE(repairDatabase(home.path(QStringLiteral("x.mdb"))).ok());
    EXPECT_EQ(home.readFile(QStringLiteral("x.mdb")), text);
    // A missing path fails and is not created.
    EXPECT_FALSE(repairDatabase(home.path(QStringLiteral("missing.mdb"))).ok());
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("missing.mdb"))));
}

} // namespace
