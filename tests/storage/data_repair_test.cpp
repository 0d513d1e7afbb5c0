/*
 * Tests MeasurementStore::dataRepair(). The repair rebuilds each row's date and time columns from
 * the first fourteen characters of its MyId. It deletes rows whose MyId is NULL or does not give a
 * valid date and time, and it turns the exact marks E1 and --- in t1..t8 into 201 and 202.
 * Table-driven cases fix which MyIds and marks qualify. RepairEquality runs two stores through the
 * same history of inserts, deletions, merges, compaction and outside writes, repairs one with
 * dataRepair() and the other with fullRepairPass(), and requires equal contents after every
 * repair.
 */
#include "store_fixture.h"

#include <QFile>

namespace {

using DataRepair = StoreFixture;

// Builds a row as it looks before repair, so each test varies only MyId, station and the date and
// time it wants wrong. Date and time default to empty, the collector is fixed and all eight t
// values hold the same plain reading. A null QVariant MyId becomes an empty string here, not a
// NULL.
MeasurementRow rawRow(const QVariant& myId, const QString& station, const QString& date = {},
                      const QString& time = {})
{
    MeasurementRow r;
    r.myId = myId.toString();
    r.date = date;
    r.time = time;
    r.collectorId = QStringLiteral("0007");
    r.stationNumber = station;
    // The reading is neither E1 nor ---, so the mark updates never touch these columns.
    r.t.fill(QStringLiteral("18.25"));
    return r;
}

// Inserts a row whose MyId is NULL (the store's insert always writes text).
void insertNullMyId(const QString& path, const QString& station)
{
    // Opens the existing file directly, bypassing the store, and binds the station as the only
    // parameter.
    Database db = Database::open(path);
    ASSERT_TRUE(db.execute(
        QStringLiteral("INSERT INTO \"测量数据\"(MyId, 站点编号, t1) VALUES (NULL, ?, 'E1')"),
        {station}));
}

TEST_F(DataRepair, RebuildsDateAndTimeFromMyIdAndDeletesUnusableOnes)
{
    struct Case {
        const char* myId;
        const char* date; // nullptr: the row is deleted
        const char* time;
    };
    // Each case gets its own station number (index + 1), so after repair each station shows one
    // case's fate alone. The cases cover leap days, out-of-range month, hour and minute, year 0,
    // too few digits, a non-digit, a leading space and a dashed form.
    const Case cases[] = {
        {"20240315083005", "2024-03-15", "08:30:05"},
        {"20240229235959", "2024-02-29", "23:59:59"},
        {"20240315083005999", "2024-03-15", "08:30:05"}, // characters after the 14th ignored
        {"20240230120000", nullptr, nullptr},            // no 30 February
        {"20230229000000", nullptr, nullptr},            // not a leap year
        {"20241301000000", nullptr, nullptr},
        {"00000101000000", nullptr, nullptr},
        {"20240315250000", nullptr, nullptr},
        {"20240315086000", nullptr, nullptr},
        {"2024031508300", nullptr, nullptr}, // short
        {"2024031508300x", nullptr, nullptr},
        {" 20240315083005", nullptr, nullptr},
        {"2024-03-15 08:3", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    std::vector<MeasurementRow> rows;
    // Every row starts with date 1999-01-01 and time "wrong", so a kept row proves both columns
    // were rewritten rather than left alone.
    for (size_t i = 0; i < std::size(cases); ++i)
        rows.push_back(rawRow(QString::fromUtf8(cases[i].myId), QString::number(i + 1),
                              QStringLiteral("1999-01-01"), QStringLiteral("wrong")));
    ASSERT_TRUE(store.insert(rows));
    // Station 99 lies past all case stations, so checking it isolates the NULL-MyId row.
    insertNullMyId(store.path(), QStringLiteral("99"));

    ASSERT_TRUE(store.dataRepair()) << store.lastError().toStdString();

    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto left = store.stationRows(static_cast<int>(i + 1));
        if (!cases[i].date) {
            EXPECT_TRUE(left.empty()) << cases[i].myId;
            continue;
        }
        ASSERT_EQ(left.size(), 1u) << cases[i].myId;
        EXPECT_EQ(left[0].date, QString::fromUtf8(cases[i].date)) << cases[i].myId;
        EXPECT_EQ(left[0].time, QString::fromUtf8(cases[i].time)) << cases[i].myId;
        // MyId itself is not rewritten, even when it has characters past the fourteenth.
        EXPECT_EQ(left[0].myId, QString::fromUtf8(cases[i].myId));
    }
    // A NULL MyId gives no date to cut, so that row is deleted too.
    EXPECT_TRUE(store.stationRows(99).empty());
}

TEST_F(DataRepair, TurnsOnlyTheExactRawMarksIntoCodes)
{
    // Each value alone in an otherwise repaired row, in a column of its own.
    const char* cases[][2] = {
        {"E1", "201"}, {"---", "202"}, {"a--b", "a--b"}, {"------", "------"},
        {"e1", "e1"},  {"E1 ", "E1 "}, {"201", "201"},   {"", ""},
        {"--", "--"},  {"E1", "201"},  {"---", "202"},
    };
    // Each pair is the raw value and the expected value. Lowercase, a trailing space, partial
    // dashes, an already converted 201 and empty text all stay as they are. E1 and --- appear
    // again at indexes 9 and 10, so they also land in t2 and t3.
    std::vector<MeasurementRow> rows;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A valid MyId keeps the row through repair, and its own station lets it be found alone.
        MeasurementRow r = row(QStringLiteral("20240315083005"), QString::number(i + 1));
        // i % 8 spreads the cases over the columns. For example, index 9 writes E1 into t[1],
        // which is column t2.
        r.t[i % 8] = QString::fromUtf8(cases[i][0]);
        rows.push_back(r);
    }
    ASSERT_TRUE(store.insert(rows));
    ASSERT_TRUE(store.dataRepair());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto left = store.stationRows(static_cast<int>(i + 1));
        ASSERT_EQ(left.size(), 1u);
        // Expected is the inserted row with only the one column swapped, so a change to any other
        // column fails the comparison.
        MeasurementRow expected = rows[i];
        expected.t[i % 8] = QString::fromUtf8(cases[i][1]);
        EXPECT_EQ(left[0], expected) << cases[i][0] << " in t" << (i % 8 + 1);
    }
}

// The pass written plainly, as a walk over every row in time order followed by
// the sixteen column updates: the results of dataRepair() must equal it.
void fullRepairPass(const QString& path)
{
    Database db = Database::open(path);
    ASSERT_TRUE(db.isOpen());
    Transaction transaction(db); // one write to the file instead of one per row
    // Rows are visited in numeric MyId order, because val() compares MyId text by value.
    Cursor c = db.openTable(QStringLiteral("测量数据"), QStringLiteral("ORDER BY val(MyId)"));
    ASSERT_TRUE(c.isValid());
    while (!c.atEnd()) {
        const QVariant id = c.value(QStringLiteral("MyId"));
        const QString s = id.toString();
        // Cuts the pieces by position. For 20240315083005 this gives 2024-03-15 and 08:30:05;
        // characters past the fourteenth are never read.
        const QString date = s.mid(0, 4) + '-' + s.mid(4, 2) + '-' + s.mid(6, 2);
        const QString time = s.mid(8, 2) + ':' + s.mid(10, 2) + ':' + s.mid(12, 2);
        // A row is kept only if MyId is not NULL and both pieces parse in the strict formats. The
        // cases expect 30 February, hour 24, minute 60 and non-digits to be rejected.
        const bool usable = !id.isNull() &&
                            QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid() &&
                            QTime::fromString(time, QStringLiteral("HH:mm:ss")).isValid();
        if (!usable) {
            // deleteCurrent() already moves the cursor to the following row, so calling moveNext()
            // here would skip a row.
            ASSERT_TRUE(c.deleteCurrent());
            continue;
        }
        // Both columns are written even when they already match. update() must store the pending
        // edit before moveNext(), because a move drops it.
        c.setValue(QStringLiteral("接收日期"), date);
        c.setValue(QStringLiteral("接收时间"), time);
        ASSERT_TRUE(c.update());
        c.moveNext();
    }
    // These run after the walk, so deleted rows are gone. Each compares whole values, so only
    // exact E1 or --- in a column is replaced.
    for (int i = 1; i <= 8; ++i)
        db.execute(QStringLiteral("UPDATE 测量数据 SET t%1='201' WHERE t%1 = 'E1'").arg(i));
    for (int i = 1; i <= 8; ++i)
        db.execute(QStringLiteral("UPDATE 测量数据 SET t%1='202' WHERE t%1 = '---'").arg(i));
    // A Transaction that is not committed rolls back, so an ASSERT that returns early leaves the
    // plain file unchanged.
    ASSERT_TRUE(transaction.commit());
}

// Two ProgramFolders go through the same history; one is repaired by the store,
// the other by the plain pass, and after every repair their rows must agree.
class RepairEquality : public StoreFixture {
protected:
    // Both extra folders get their store files before any step runs. plain already wraps
    // plainHome's context, and backupHome only feeds the merge step.
    void SetUp() override
    {
        StoreFixture::SetUp();
        ASSERT_TRUE(ensureStoreFiles(plainHome.context()).ok());
        ASSERT_TRUE(ensureStoreFiles(backupHome.context()).ok());
    }
    // Applies one step to store, then to plain, so both files see an identical history.
    template <typename Operation> void onBoth(Operation operation)
    {
        operation(store);
        operation(plain);
    }
    // Repairs store with dataRepair() and plain with fullRepairPass(), then compares the whole
    // contents. The non-empty check keeps two empty files from passing trivially, and when names
    // the stage in any failure.
    void repairAndCompare(const char* when)
    {
        ASSERT_TRUE(store.dataRepair()) << when << store.lastError().toStdString();
        fullRepairPass(plain.path());
        const auto repaired = contentOf(store.path());
        EXPECT_EQ(repaired, contentOf(plain.path())) << when;
        EXPECT_FALSE(repaired.empty()) << when;
    }
    // Raw rows: wrong or missing dates, raw marks, unusable MyIds.
    static std::vector<MeasurementRow> rawBatch(int day, const QString& station)
    {
        // d is the MyId prefix for the given March day. For example, day 1 gives 20240301.
        const QString d = QStringLiteral("202403%1").arg(day, 2, 10, QLatin1Char('0'));
        MeasurementRow marks = rawRow(d + QStringLiteral("101010"), station);
        marks.t[2] = QStringLiteral("E1");
        marks.t[6] = QStringLiteral("---");
        // The batch mixes empty date and time, wrong ones, raw marks in t3 and t7, an hour 99 that
        // must be deleted, rows built by row(), a time one second off and a wrong date. The 130000
        // row comes last, so insert order differs from MyId order.
        return {rawRow(d + QStringLiteral("080000"), station),
                rawRow(d + QStringLiteral("090000"), station, QStringLiteral("2000-01-01"),
                       QStringLiteral("00:00:00")),
                marks,
                rawRow(d + QStringLiteral("996000"), station),
                row(d + QStringLiteral("120000"), station, {"E1"}),
                row(d + QStringLiteral("123000"), station, {"20.25", "---"}),
                rawRow(d + QStringLiteral("150000"), station,
                       QStringLiteral("2024-03-%1").arg(day, 2, 10, QLatin1Char('0')),
                       QStringLiteral("15:00:01")),
                rawRow(d + QStringLiteral("160000"), station, QStringLiteral("2024-01-01"),
                       QStringLiteral("16:00:00")),
                row(d + QStringLiteral("130000"), station)};
    }

    // plain is built from plainHome's context, so plainHome must be declared before it.
    TempHome plainHome;
    TempHome backupHome;
    MeasurementStore plain{plainHome.context()};
};

TEST_F(RepairEquality, IncrementalPassEqualsTheFullPassThroughoutAStoresLife)
{
    onBoth([](MeasurementStore& s) { s.insert(rawBatch(1, QStringLiteral("1"))); });
    onBoth([](MeasurementStore& s) { s.insert(rawBatch(1, QStringLiteral("2"))); });
    repairAndCompare("first repair");
    // A second repair of already repaired data must still leave the two files equal.
    repairAndCompare("repair of a repaired store");

    // The newest rows go, and new raw rows may take their rowids.
    onBoth([](MeasurementStore& s) { s.deleteStation(2); });
    onBoth([](MeasurementStore& s) { s.insert(rawBatch(2, QStringLiteral("3"))); });
    // A NULL MyId written straight to the file joins the new rows and must be deleted by both
    // passes.
    onBoth([](MeasurementStore& s) { insertNullMyId(s.path(), QStringLiteral("3")); });
    repairAndCompare("after deletion and reinsertion");

    // Rows merged from a backup are raw.
    MeasurementStore backup(backupHome.context());
    // The backup is filled through its own store, so both merges append the same raw rows.
    ASSERT_TRUE(backup.insert(rawBatch(3, QStringLiteral("4"))));
    onBoth([&](MeasurementStore& s) { EXPECT_EQ(s.mergeFromBackup(backup.path()), QString()); });
    repairAndCompare("after a merge");

    // Compaction may renumber the rows.
    onBoth([](MeasurementStore& s) { s.insert(rawBatch(4, QStringLiteral("5"))); });
    onBoth([](MeasurementStore& s) {
        const QString tmp = s.path() + QStringLiteral(".tmp");
        // The compacted copy replaces the store file. A new batch then reuses station 1 on the
        // renumbered file.
        ASSERT_TRUE(compactDatabase(s.path(), tmp).ok());
        ASSERT_TRUE(QFile::remove(s.path()));
        ASSERT_TRUE(QFile::rename(tmp, s.path()));
    });
    onBoth([](MeasurementStore& s) { s.insert(rawBatch(5, QStringLiteral("1"))); });
    repairAndCompare("after compaction");

    // Everything deleted, then a fresh start at low rowids.
    onBoth([](MeasurementStore& s) { s.deleteAll(); });
    onBoth([](MeasurementStore& s) { s.insert(rawBatch(6, QStringLiteral("6"))); });
    repairAndCompare("after deleting everything");
}

// Rows whose date and time columns already hold the texts cut from their MyId,
// or nearly so: only the MyId's own validity or the exact form tells them apart.
TEST_F(RepairEquality, RowsThatLookRepairedButAreNot)
{
    struct Case {
        const char* myId;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"20240230120000", "2024-02-30", "12:00:00"}, // no 30 February
        {"19000229000000", "1900-02-29", "00:00:00"}, // 1900 is no leap year
        {"20000229000000", "2000-02-29", "00:00:00"}, // 2000 is one: kept
        {"00000101000000", "0000-01-01", "00:00:00"}, // no year 0
        {"03000229000000", "0300-02-29", "00:00:00"}, // 300 is no leap year
        {"03000301000000", "0300-03-01", "00:00:00"}, // kept
        {"20240315240000", "2024-03-15", "24:00:00"},
        {"20240315086000", "2024-03-15", "08:60:00"},
        {"20240315083060", "2024-03-15", "08:30:60"},
        {"2024031508300", "2024-03-15", "08:30:0"}, // short
        {"20240315083005", "2024-03-15", "08:30:05.5"},
        {"20240315083005", "2024-03-15", "08:30:05Z"},
        {"20240315083005", "2024-03-15 08:30:05", ""},
        {"20240315083005", "2024-03-15", " 08:30:05"},
        {"20240315083005", "2024-3-15", "08:30:05"},
        {"20240315083005", "now", ""},                // the engine's word for the current time
        {"20240315083005", "2024-03-15", "08:30:05"}, // repaired: kept as it is
    };
    std::vector<MeasurementRow> rows;
    for (const Case& c : cases)
        rows.push_back(rawRow(QString::fromUtf8(c.myId), QStringLiteral("1"),
                              QString::fromUtf8(c.date), QString::fromUtf8(c.time)));
    onBoth(
        [&](MeasurementStore& s) { ASSERT_TRUE(s.insert(rows)) << s.lastError().toStdString(); });
    repairAndCompare("look-alikes");
    // Nine of the seventeen rows survive: 2000-02-29, 0300-03-01 and the seven with the valid MyId
    // 20240315083005, whose columns are rewritten to the exact form.
    EXPECT_EQ(store.rowCount(), 9);
}

// Any SQLite client can write the store; what it writes is repaired like the rest.
TEST_F(RepairEquality, RowsWrittenByAnotherSqliteClient)
{
    onBoth([](MeasurementStore& s) { s.insert(rawBatch(7, QStringLiteral("8"))); });
    repairAndCompare("before the other client");
    // One script inserts a full row with raw marks and NULL date and time, a NULL MyId, a "now"
    // date, and a BLOB date and mark. It also edits the 090000 row of day 7 back to raw and
    // deletes the 130000 row. Both stores get the same script.
    onBoth([](MeasurementStore& s) {
        PlainClient client(s.path());
        EXPECT_EQ(client.run(QStringLiteral(
                      "INSERT INTO 测量数据 VALUES ('20240401101010', NULL, NULL, '0001', '8', "
                      "'E1', '---', '20.5', '20.5', '20.5', '20.5', '20.5', '20.5');"
                      "INSERT INTO 测量数据(MyId, 站点编号, t1) VALUES (NULL, '8', '21');"
                      "INSERT INTO 测量数据(MyId, 接收日期, 接收时间, 站点编号) "
                      "VALUES ('20240402000000', 'now', '', '8');"
                      "INSERT INTO 测量数据(MyId, 接收日期, 接收时间, 站点编号, t2) VALUES "
                      "('20240403000000', CAST('2024-04-03' AS BLOB), '00:00:00', '8', "
                      "CAST('E1' AS BLOB));"
                      "UPDATE 测量数据 SET t8 = '---', 接收时间 = '00:00:01' "
                      "WHERE MyId = '20240307090000';"
                      "DELETE FROM 测量数据 WHERE MyId = '20240307130000';")),
                  "");
        // The integrity check shows the outside writes left a sound file before repair runs.
        EXPECT_EQ(client.firstValue(QStringLiteral("PRAGMA integrity_check")), "ok");
    });
    repairAndCompare("after the other client");
}

TEST_F(DataRepair, MissingStoreIsAFailure)
{
    // Repair must report an error and must not create the missing file.
    QFile::remove(store.path());
    EXPECT_FALSE(store.dataRepair());
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_FALSE(QFile::exists(store.path()));
}

} // namespace
