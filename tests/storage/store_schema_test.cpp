// The store file as other SQLite clients see it, and the indexed forms of the
// leading-number rule the queries rely on.
#include "storage/measurement_sql.h"
#include "store_fixture.h"

namespace {

using StoreSchema = StoreFixture;

// Each text goes through both val() and the expression indexedNumberSql builds, and the two
// doubles must match, so an index on that expression orders and matches rows as val() would. The
// list covers each kind of leading whitespace, signs, bare dots, exponents that overflow or
// underflow, full-width digits, hex, integers beyond double precision and MyId-length numbers.
TEST(IndexedNumber, EqualsValForEveryKindOfText)
{
    TempHome home;
    Database db = Database::openOrCreate(home.path(QStringLiteral("n.mdb")));
    const QString texts[] = {
        QStringLiteral("007"),
        QStringLiteral(" 7"),
        QStringLiteral("\t7"),
        QStringLiteral("\n7"),
        QStringLiteral("\r\n7"),
        QStringLiteral("\v7"),
        QStringLiteral("7abc"),
        QStringLiteral("-5"),
        QStringLiteral("+5"),
        QStringLiteral("- 5"),
        QStringLiteral("+-5"),
        QStringLiteral(".5"),
        QStringLiteral("5."),
        QStringLiteral("."),
        QStringLiteral("-"),
        QStringLiteral("1e3"),
        QStringLiteral("1e"),
        QStringLiteral("1e+"),
        QStringLiteral("1.5e2.5"),
        QStringLiteral("1e400"),
        QStringLiteral("-1e400"),
        QStringLiteral("1e-400"),
        QStringLiteral("E1"),
        QStringLiteral("---"),
        QStringLiteral(""),
        QStringLiteral("0x10"),
        QStringLiteral("１２"),
        QStringLiteral("砼12"),
        QStringLiteral("20240315083005"),
        QStringLiteral("20240315083005999"),
        QStringLiteral("9007199254740993"),
        QStringLiteral("  12.5e1xyz"),
        QStringLiteral("23.25"),
    };
    // ?1 is bound once and used twice, so both columns read the same text.
    const QString sql = QStringLiteral("SELECT val(?1), %1").arg(indexedNumberSql("?1"));
    for (const QString& text : texts) {
        Cursor c = db.query(sql, {text});
        ASSERT_EQ(c.recordCount(), 1) << text.toStdString();
        EXPECT_EQ(c.value(0).toDouble(), c.value(1).toDouble()) << text.toStdString();
    }
}

// The statements use no program function: they insert a row with non-numeric sensor texts, add and
// drop a row with a NULL MyId, and move the station to ' 5'. Afterwards the store must still find
// the row as station 5, and dataRepair must turn both non-numeric sensor texts into kErrorCode202.
TEST_F(StoreSchema, AnySqliteClientCanWriteTheStore)
{
    PlainClient client(store.path());
    EXPECT_EQ(client.run(QStringLiteral(
                  "INSERT INTO 测量数据 VALUES ('20240315083005', '2024-03-15', '08:30:05', "
                  "'0012', '4', 'E1', '---', '1', '2', '3', '4', '5', '6');"
                  "INSERT INTO 测量数据(MyId, 接收日期) VALUES (NULL, 'now');"
                  "UPDATE 测量数据 SET 站点编号 = ' 5', t1 = '---' WHERE 站点编号 = '4';"
                  "DELETE FROM 测量数据 WHERE MyId IS NULL;")),
              "");
    // integrity_check returns the single row "ok" when it finds nothing wrong.
    EXPECT_EQ(client.firstValue(QStringLiteral("PRAGMA integrity_check")), "ok");
    EXPECT_EQ(client.firstValue(QStringLiteral("SELECT count(*) FROM 测量数据")), "1");
    // ' 5' is found as station 5 before any repair, because stations match by leading number, not
    // by text.
    ASSERT_EQ(store.stationRows(5).size(), 1u);
    ASSERT_TRUE(store.dataRepair());
    const auto rows = store.stationRows(5);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].t[0], kErrorCode202);
    EXPECT_EQ(rows[0].t[1], kErrorCode202);
}

// A client without val() cannot write a table whose index calls val(), so the insert fails at
// first. Once ensureStoreFiles has run again, the same insert must succeed.
TEST_F(StoreSchema, IndexesOfEarlierVersionsMakeWayWhenTheFilesAreEnsured)
{
    {
        // Indexes on the program's own functions, as an earlier version built them.
        Database db = Database::open(store.path());
        ASSERT_TRUE(
            db.execute(QStringLiteral("CREATE INDEX \"测量数据_时间\" ON 测量数据 (val(MyId))")));
        ASSERT_TRUE(db.execute(QStringLiteral(
            "CREATE INDEX \"测量数据_站点_日期\" ON 测量数据 (val(站点编号), 接收日期)")));
    }
    const QString insert = QStringLiteral("INSERT INTO 测量数据(MyId, 站点编号) VALUES ('1', '1')");
    EXPECT_NE(PlainClient(store.path()).run(insert), "");
    ASSERT_TRUE(ensureStoreFiles(home.context()).ok());
    EXPECT_EQ(PlainClient(store.path()).run(insert), "");
}

TEST_F(StoreSchema, StationsMatchAndRowsSortByValueNotByText)
{
    // Each pair is a MyId and a station text. MyId "999" is shorter than 14 characters, so row()
    // gives it no date or time.
    const char* rows[][2] = {
        {"20240315100000", "2"},   {"20240315090000", "02"},    {"20240315080000", " 2"},
        {"20240315070000", "2.0"}, {"20240315060000", "+2"},    {"20240315050000", "2abc"},
        {"20240315040000", "\n2"}, {"20240315030000", "1e400"}, {"20240315020000", "x"},
        {"20240315010000", "20"},  {"20240315000000", "12"},    {"999", "2"},
    };
    std::vector<MeasurementRow> all;
    for (const auto& r : rows)
        all.push_back(row(QString::fromUtf8(r[0]), QString::fromUtf8(r[1])));
    ASSERT_TRUE(store.insert(all));

    // The station 2 rows, ordered by MyId value: "999" comes first although it sorts after
    // "2024..." as text. "\n2", "1e400" and "x" do not match 2; they appear under station 0 below.
    const QStringList two = {"2@999",
                             "2abc@20240315050000",
                             "+2@20240315060000",
                             "2.0@20240315070000",
                             " 2@20240315080000",
                             "02@20240315090000",
                             "2@20240315100000"};
    EXPECT_EQ(myIds(store.stationRows(2)), two);
    const QDate day(2024, 3, 15);
    // mid(1) drops the row with MyId 999, whose missing date keeps it out of any day range.
    EXPECT_EQ(myIds(store.stationRowsOn(2, day)), two.mid(1));
    EXPECT_EQ(myIds(store.stationRowsBetween(2, day, day)), two.mid(1));
    EXPECT_EQ(myIds(store.stationRows(0)),
              (QStringList{"x@20240315020000", "1e400@20240315030000", "\n2@20240315040000"}));
    EXPECT_EQ(store.allRows().front().myId, QStringLiteral("999"));
    const QStringList byStation = myIds(store.allStationsBetween(day, day));
    // Rows are ordered by station value: the three station-0 rows take positions 0 to 2, the six
    // dated station-2 rows take 3 to 8, and 12 and 20 follow.
    EXPECT_EQ(byStation.mid(3, 6), two.mid(1));
    EXPECT_EQ(byStation.mid(9), (QStringList{"12@20240315000000", "20@20240315010000"}));

    // Deleting station 0 removes its three rows, leaving 12 - 3 = 9. Deleting station 2 then
    // removes all seven station-2 rows, leaving 2.
    ASSERT_TRUE(store.deleteStation(0));
    EXPECT_EQ(store.rowCount(), 9);
    ASSERT_TRUE(store.deleteStation(2));
    EXPECT_EQ(store.rowCount(), 2);
}

} // namespace
