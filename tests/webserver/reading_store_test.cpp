/*
 * Exercises the reading store's queries directly, with each test run once on SQLite and once on
 * PostgreSQL, writing readings through begin/store/commit batches. The first test builds one
 * account's history around a duplicate, another account and a far-off station number. It then
 * checks the newest reading per station, inclusive date ranges and the account figures. The second
 * test checks that a rolled-back batch leaves nothing behind.
 */
#include "server_fixture.h"

namespace {

// The store's own queries, the same on both backends.
class ReadingStoreTest : public BackendFixture {
protected:
    // Stores one reading in a batch of its own. Its eight values all equal the MyId, so any
    // returned row shows which reading it came from.
    void put(const QString& account, qint64 myId, int station, const QString& date, const QString& time,
             StoreOutcome expected = StoreOutcome::Stored)
    {
        const PublishedReading r{myId, date, time, QStringLiteral("0222"), station,
                                 QStringList(8, QString::number(myId))};
        ASSERT_TRUE(store->beginBatch()) << store->errorText().toStdString();
        EXPECT_EQ(store->storeReading(account, r), expected) << myId;
        ASSERT_TRUE(store->commitBatch()) << store->errorText().toStdString();
    }
};

TEST_P(ReadingStoreTest, NewestReadingPerStationAndDateRanges)
{
    const QString a = QStringLiteral("100"), b = QStringLiteral("200");
    put(a, 1, 7, QStringLiteral("2026-03-01"), QStringLiteral("23:30:00"));
    put(a, 2, 7, QStringLiteral("2026-03-02"), QStringLiteral("00:00:00"));
    put(a, 3, 2, QStringLiteral("2026-03-02"), QStringLiteral("08:00:00"));
    put(a, 4, 200, QStringLiteral("2026-02-20"), QStringLiteral("08:00:00")); // a station far apart
    put(a, 5, 7, QStringLiteral("2026-03-04"), QStringLiteral("06:00:00"));
    put(b, 9, 7, QStringLiteral("2026-03-09"), QStringLiteral("09:00:00")); // another site's newer reading
    // Account a already holds MyId 2, so this later reading is refused and must not become station
    // 7's newest.
    put(a, 2, 7, QStringLiteral("2026-03-09"), QStringLiteral("10:00:00"), StoreOutcome::Duplicate);
    put(b, 2, 7, QStringLiteral("2026-03-02"), QStringLiteral("00:00:00")); // same MyId, other site

    const std::vector<StoredReading> latest = store->latestPerStation(a);
    std::vector<std::pair<int, qint64>> got;
    for (const StoredReading& r : latest)
        got.emplace_back(r.station, r.myId);
    // Rows come back ordered by station. Station 7's newest is MyId 5 on 03-04, because MyId 9
    // belongs to b and the 03-09 repeat was refused.
    EXPECT_EQ(got, (std::vector<std::pair<int, qint64>>{{2, 3}, {7, 5}, {200, 4}}));
    EXPECT_EQ(latest.at(1).values, QStringList(8, QStringLiteral("5")));
    EXPECT_EQ(latest.at(1).date + QLatin1Char(' ') + latest.at(1).time, QStringLiteral("2026-03-04 06:00:00"));

    std::vector<qint64> range;
    for (const StoredReading& r : store->stationReadings(a, 7, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02")))
        range.push_back(r.myId);
    // Both end dates count: MyId 1 falls on 03-01 and MyId 2 on 03-02.
    EXPECT_EQ(range, (std::vector<qint64>{1, 2}));
    EXPECT_TRUE(store->stationReadings(a, 7, QStringLiteral("2026-03-05"), QStringLiteral("2026-03-08")).empty());
    EXPECT_TRUE(store->latestPerStation(QStringLiteral("300")).empty());

    const AccountFigures f = store->figures(a);
    EXPECT_EQ(f.readings, 5);
    EXPECT_EQ(f.stations, 3);
    // Five readings (MyIds 1 to 5) on stations 2, 7 and 200. The last received is the account's
    // newest date and time, which is MyId 5, not the far station's.
    EXPECT_EQ(f.lastReceived, QStringLiteral("2026-03-04 06:00:00"));
}

TEST_P(ReadingStoreTest, ARolledBackBatchLeavesNothing)
{
    ASSERT_TRUE(store->beginBatch());
    const PublishedReading r{1, QStringLiteral("2026-03-02"), QStringLiteral("08:00:00"), QStringLiteral("0222"), 1,
                             QStringList(8, QStringLiteral("20"))};
    EXPECT_EQ(store->storeReading(QStringLiteral("100"), r), StoreOutcome::Stored);
    store->rollbackBatch();
    EXPECT_EQ(store->figures(QStringLiteral("100")).readings, 0);
    // The connection is usable afterwards.
    put(QStringLiteral("100"), 1, 1, QStringLiteral("2026-03-02"), QStringLiteral("08:00:00"));
    EXPECT_EQ(store->figures(QStringLiteral("100")).readings, 1);
}

// The PostgreSQL runs skip when no test server is configured.
CORVEXA_ON_EVERY_BACKEND(ReadingStoreTest);

} // namespace
