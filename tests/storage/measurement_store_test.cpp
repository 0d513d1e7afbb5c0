/*
 * Tests MeasurementStore and ensureStoreFiles() on a temporary folder. The cases cover creating
 * the settings and measurement files with their tables and column order, inserts that keep text as
 * given and commit a batch all or nothing, station and date queries in time order, deletion, and
 * merging rows from a backup file. StoreQueries and StoreMerge seed data in SetUp after the base
 * setup. contentOf() snapshots let a failed merge prove the store file did not change.
 */
#include "store_fixture.h"

#include <QFile>

namespace {

using Store = StoreFixture;

TEST_F(Store, FreshFolderGetsBothFilesWithTheirTables)
{
    Database settings = Database::open(home.context().settingsStoreFile());
    ASSERT_TRUE(settings.isOpen());
    EXPECT_EQ(settings.tableNames(),
              (QStringList{QStringLiteral("分站设置"), QStringLiteral("各站位置设置")}));
    Database measurements = Database::open(home.context().measurementStoreFile());
    EXPECT_EQ(measurements.tableNames(), QStringList{QStringLiteral("测量数据")});
    Cursor columns = measurements.query(QStringLiteral("SELECT * FROM [测量数据]"));
    QStringList names;
    for (int c = 0; c < columns.fieldCount(); ++c)
        names << columns.fieldName(c);
    // The column order matters to writers that insert without a column list, as the other-client
    // repair test does.
    EXPECT_EQ(names.join(','), QStringLiteral("MyId,接收日期,接收时间,主地址,站点编号,"
                                              "t1,t2,t3,t4,t5,t6,t7,t8"));
}

TEST_F(Store, EnsuringAgainKeepsTheDataAndAForeignFileIsReported)
{
    ASSERT_TRUE(store.insert(row(QStringLiteral("20240315083005"), QStringLiteral("1"))));
    // Ensuring an existing folder again keeps its rows.
    EXPECT_TRUE(ensureStoreFiles(home.context()).ok());
    EXPECT_EQ(store.rowCount(), 1);

    TempHome other;
    // A text file at setting2K.mdb makes ensure fail and is left as written, while the measurement
    // store file is still created.
    other.writeFile(QStringLiteral("setting2K.mdb"), "not a database, a text file");
    EXPECT_FALSE(ensureStoreFiles(other.context()).ok());
    EXPECT_EQ(other.readFile(QStringLiteral("setting2K.mdb")),
              QByteArray("not a database, a text file"));
    EXPECT_TRUE(QFile::exists(other.context().measurementStoreFile()));
}

TEST_F(Store, InsertKeepsEveryTextAndSameSecondReadings)
{
    // A quote, raw marks, a converted code, an empty value and a negative reading are stored
    // unchanged. Inserting the same row twice keeps both copies.
    MeasurementRow quoted = row(QStringLiteral("20240315083005"), QStringLiteral("3"),
                                {"it's", "E1", "---", "202", "", "-5.25"});
    ASSERT_TRUE(store.insert(quoted));
    ASSERT_TRUE(store.insert(quoted));
    const auto rows = store.stationRows(3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], quoted);
    EXPECT_EQ(rows[1], quoted);
}

TEST_F(Store, MissingStoreFileFailsTheInsertAndIsNotCreated)
{
    // Insert does not create the store, so a removed file fails the insert.
    QFile::remove(store.path());
    EXPECT_FALSE(store.insert(row(QStringLiteral("20240315083005"), QStringLiteral("1"))));
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_FALSE(QFile::exists(store.path()));
    EXPECT_TRUE(store.stationRows(1).empty());
}

TEST_F(Store, BatchInsertIsAllOrNothing)
{
    QFile::remove(store.path());
    // The table is rebuilt with a CHECK that rejects station "bad", so the third row fails inside
    // the batch.
    Database db = Database::openOrCreate(store.path());
    // A store whose table refuses the third row.
    ASSERT_TRUE(db.execute(QStringLiteral(
        "CREATE TABLE \"测量数据\" (MyId TEXT, 接收日期 TEXT, 接收时间 TEXT, 主地址 TEXT, "
        "站点编号 TEXT CHECK (站点编号 <> 'bad'), t1, t2, t3, t4, t5, t6, t7, t8)")));
    db.close();
    std::vector<MeasurementRow> rows = {
        row(QStringLiteral("20240315083005"), QStringLiteral("1")),
        row(QStringLiteral("20240315083006"), QStringLiteral("2")),
        row(QStringLiteral("20240315083007"), QStringLiteral("bad"))};
    EXPECT_FALSE(store.insert(rows));
    // Nothing of the failed batch remains, so the first two rows were undone with it.
    EXPECT_EQ(store.rowCount(), 0);
    rows.pop_back();
    EXPECT_TRUE(store.insert(rows));
    EXPECT_EQ(store.rowCount(), 2);
}

// Stations "2", "02", "10" and "9" over three days, inserted out of time order.
class StoreQueries : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The MyIds are out of time order, and station 2 also appears as 02. This shows that
        // queries match the number by value and sort by time.
        const char* rows[][2] = {
            {"20240316120000", "10"}, {"20240315235959", "2"}, {"20240316000000", "2"},
            {"20240317080000", "02"}, {"20240314090000", "2"}, {"20240316070000", "9"},
            {"20240316060000", "2"},  {"20240315100000", "9"}, {"20240317000000", "10"},
        };
        std::vector<MeasurementRow> all;
        for (const auto& r : rows)
            all.push_back(row(QString::fromUtf8(r[0]), QString::fromUtf8(r[1])));
        ASSERT_TRUE(store.insert(all));
    }
};

TEST_F(StoreQueries, OneStationInTimeOrderMatchesItsNumberByValue)
{
    // myIds() gives station@MyId. Station 2 includes the 02 row, and rows come back in MyId order,
    // not insert order.
    EXPECT_EQ(myIds(store.stationRows(2)),
              (QStringList{"2@20240314090000", "2@20240315235959", "2@20240316000000",
                           "2@20240316060000", "02@20240317080000"}));
    EXPECT_TRUE(store.stationRows(3).empty());
}

TEST_F(StoreQueries, DateRangesAreInclusive)
{
    const QDate d15(2024, 3, 15), d16(2024, 3, 16), d17(2024, 3, 17);
    // Both ends are inclusive: 15th to 16th includes 23:59:59 on the 15th and midnight on the
    // 16th, and excludes the 14th and the 17th.
    EXPECT_EQ(myIds(store.stationRowsBetween(2, d15, d16)),
              (QStringList{"2@20240315235959", "2@20240316000000", "2@20240316060000"}));
    EXPECT_EQ(myIds(store.stationRowsBetween(2, d17, d15)), QStringList{}); // reversed: nothing
    EXPECT_EQ(myIds(store.stationRowsOn(2, d16)),
              (QStringList{"2@20240316000000", "2@20240316060000"}));
    // Rows are ordered by station value, then by time: 2 and 02 together, then 9, then 10.
    EXPECT_EQ(myIds(store.allStationsBetween(d16, d17)),
              (QStringList{"2@20240316000000", "2@20240316060000", "02@20240317080000",
                           "9@20240316070000", "10@20240316120000", "10@20240317000000"}));
}

TEST_F(StoreQueries, AllRowsInTimeOrderAndTheVisitorCanStop)
{
    const QStringList all = myIds(store.allRows());
    ASSERT_EQ(all.size(), 9);
    QStringList times;
    for (const QString& id : all)
        times << id.section('@', 1);
    QStringList sorted = times;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(times, sorted);

    QStringList firstThree;
    // The visitor returns false to stop. Here it stops after the third row, and visitAllRows still
    // reports success.
    EXPECT_TRUE(store.visitAllRows([&](const MeasurementRow& r) {
        firstThree << r.stationNumber + '@' + r.myId;
        return firstThree.size() < 3;
    }));
    EXPECT_EQ(firstThree, all.mid(0, 3));
}

TEST_F(StoreQueries, DeleteOneStationThenAll)
{
    // Station 2 has five rows counting 02, so four of nine are left.
    ASSERT_TRUE(store.deleteStation(2));
    EXPECT_TRUE(store.stationRows(2).empty());
    EXPECT_EQ(store.rowCount(), 4);
    EXPECT_EQ(store.stationRows(10).size(), 2u);
    ASSERT_TRUE(store.deleteAll());
    EXPECT_EQ(store.rowCount(), 0);
}

// A second ProgramFolder whose store serves as the backup file.
class StoreMerge : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The backup holds two station-5 rows, the second with raw marks, and the store holds one
        // row of its own. before records the store's content for later comparison.
        ASSERT_TRUE(ensureStoreFiles(backupHome.context()).ok());
        MeasurementStore backup(backupHome.context());
        ASSERT_TRUE(backup.insert(
            {row(QStringLiteral("20240101000000"), QStringLiteral("5")),
             row(QStringLiteral("20240101003000"), QStringLiteral("5"), {"---", "E1"})}));
        ASSERT_TRUE(store.insert(row(QStringLiteral("20240301000000"), QStringLiteral("1"))));
        before = contentOf(store.path());
    }
    QString backupPath() const { return backupHome.context().measurementStoreFile(); }

    TempHome backupHome;
    std::vector<QStringList> before;
};

TEST_F(StoreMerge, AppendsEveryRowAgainOnEachMerge)
{
    // A merge returns an empty string on success and an error text on failure.
    const QString first = store.mergeFromBackup(backupPath());
    EXPECT_TRUE(first.isEmpty()) << first.toStdString();
    EXPECT_EQ(store.rowCount(), 3);
    // A second merge appends the same two rows again, with no duplicate check, giving four
    // station-5 rows.
    EXPECT_EQ(store.mergeFromBackup(backupPath()), QString());
    const auto rows = store.stationRows(5);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(rows[3].t[0], QStringLiteral("---")); // merged rows are raw until repaired
    EXPECT_TRUE(MeasurementStore::holdsMeasurementTable(backupPath()));
}

TEST_F(StoreMerge, BadBackupsAreErrorsAndLeaveTheStoreUnchanged)
{
    backupHome.writeFile(QStringLiteral("text.mdb"), QByteArray(2048, 'x'));
    {
        Database other = Database::openOrCreate(backupHome.path(QStringLiteral("other.mdb")));
        other.execute(QStringLiteral("CREATE TABLE \"分站设置\" (setting TEXT)"));
        Database narrow = Database::openOrCreate(backupHome.path(QStringLiteral("narrow.mdb")));
        narrow.execute(QStringLiteral("CREATE TABLE \"测量数据\" (MyId TEXT, 站点编号 TEXT)"));
        narrow.execute(QStringLiteral("INSERT INTO \"测量数据\" VALUES ('20240101000000', '1')"));
    }
    struct Case {
        const char* file;
        const char* errorPart;
    };
    // Each bad backup is matched by part of its error text. The cases are a missing file, a
    // non-database, a file without the measurement table, and a measurement table that lacks the
    // date column.
    const Case cases[] = {
        {"missing.mdb", "does not exist"},
        {"text.mdb", "not a database"},
        {"other.mdb", "测量数据"},
        {"narrow.mdb", "接收日期"},
    };
    for (const Case& c : cases) {
        const QString path = backupHome.path(QString::fromUtf8(c.file));
        const QString error = store.mergeFromBackup(path);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart)))
            << c.file << ": " << error.toStdString();
        EXPECT_EQ(contentOf(store.path()), before) << c.file;
    }
    EXPECT_FALSE(QFile::exists(backupHome.path(QStringLiteral("missing.mdb"))));
    EXPECT_FALSE(
        MeasurementStore::holdsMeasurementTable(backupHome.path(QStringLiteral("other.mdb"))));
    EXPECT_FALSE(
        MeasurementStore::holdsMeasurementTable(backupHome.path(QStringLiteral("text.mdb"))));
    // The store's own path is refused as a backup.
    EXPECT_FALSE(store.mergeFromBackup(store.path()).isEmpty()); // not into itself
    EXPECT_EQ(contentOf(store.path()), before);
}

} // namespace
