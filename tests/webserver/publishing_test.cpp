/*
 * Drives the server's publish protocol end to end through the program's own client, on every
 * backend. It covers the operations, refusal of bad accounts and payloads, checks on readings,
 * injection texts, per-account rate limits with a bounded tracking table, caps on accounts and
 * readings, survival across a restart, and recovery after PostgreSQL drops its connections. Each
 * test first sends a test request, which opens the account and binds its password; later requests
 * are judged by reply text, store figures and the fixture's log. start() brings the server up
 * again with given limits, and the fixture's clock is advanced by hand, so rate tests never sleep.
 */
#include "server_fixture.h"

#include "web/web_texts.h"
#include "webserver/webserver_texts.h"

namespace T = webserver_texts;

namespace {

const QString kSite = QStringLiteral("20260313");
const QString kPassword = QStringLiteral("192_168_1_20");

class PublishingTest : public BackendFixture {};

TEST_P(PublishingTest, TheFiveOperationsThroughTheProgramsClient)
{
    // The first test request opens the account.
    WebResult r = request(kSite, kPassword, operationPayload(WebOperation::Test));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, web_texts::replyOk());
    EXPECT_EQ(r.replyText, T::serverOk());
    // The account row exists as soon as the first test request has been answered.
    ASSERT_TRUE(store->account(kSite));

    // Readings exactly as the program's recorder publishes them.
    const QDate day(2026, 3, 2);
    const QString first = recordedPayload(QDateTime(day, QTime(8, 0, 0)), 3, QStringLiteral("23.5"));
    const QString second = recordedPayload(QDateTime(day, QTime(8, 30, 0)), 3, QStringLiteral("24.0"));
    // The repeated first reading is acknowledged as stored yet adds no row, so only two readings
    // remain.
    for (const QString& payload : {first, second, first}) { // the first one sent twice
        r = request(kSite, kPassword, payload);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.replyText, T::stored());
    }
    EXPECT_EQ(store->figures(kSite).readings, 2);

    r = request(kSite, kPassword, operationPayload(WebOperation::Statistics));
    EXPECT_TRUE(r.ok);
    // Visits: the test, three readings and this request.
    EXPECT_EQ(r.replyText, T::statistics(5, 2, 1, QStringLiteral("2026-03-02 08:30:00")));

    r = request(kSite, kPassword, operationPayload(WebOperation::SetAdminPassword, QStringLiteral("gate-7")));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.replyText, T::adminPasswordSet());
    // The account keeps a hash of the admin password, never the password text.
    EXPECT_FALSE(store->account(kSite)->adminHash.contains(QStringLiteral("gate-7")));

    r = request(kSite, kPassword, operationPayload(WebOperation::DeleteAll));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.replyText, T::deleted(2));
    EXPECT_EQ(store->figures(kSite).readings, 0);
    // None of these successful operations writes a log line.
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
}

TEST_P(PublishingTest, RequestsThatTheServerRefuses)
{
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    const QString reading = readingPayload(1, 1, QStringLiteral("2026-03-02"), QStringLiteral("08:00:00"),
                                           eightValues(QStringLiteral("20")));
    struct Case {
        const char* what;
        QString user, password, payload;
        QString replyText;
    };
    // Each case breaks one thing; the 4,000-character payload still fits in the request head, so
    // it reaches the payload check rather than the front's size limit.
    const Case cases[] = {
        {"wrong publish password", kSite, QStringLiteral("10_0_0_1"), operationPayload(WebOperation::Test),
         T::wrongPassword()},
        {"reading of an account never tested", QStringLiteral("555"), kPassword, reading, T::unknownAccount()},
        {"empty password", kSite, QString(), reading, T::badRequest()},
        {"account with letters", QStringLiteral("12a"), kPassword, operationPayload(WebOperation::Test),
         T::badRequest()},
        {"unknown operation", kSite, kPassword, QStringLiteral("7|0|0|0|0|0|0|0|0|0|0|0|0|0"), T::badRequest()},
        {"test with a missing field", kSite, kPassword, QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0"),
         T::badRequest()},
        {"reading with an extra field", kSite, kPassword, reading + QStringLiteral("|1"), T::badRequest()},
        {"an @ inside the payload", kSite, kPassword, reading + QStringLiteral("@x"), T::badRequest()},
        {"a 4,000-character payload within the request head", kSite, kPassword,
         QStringLiteral("1|") + QString(4000, QLatin1Char('9')), T::badRequest()},
    };
    for (const Case& c : cases) {
        const WebResult r = request(c.user, c.password, c.payload);
        EXPECT_FALSE(r.ok) << c.what;
        // Every refusal gives the client the same rejection message; only the server's reply text
        // tells the cases apart.
        EXPECT_EQ(r.message, web_texts::accountRejected()) << c.what;
        EXPECT_EQ(r.replyText, c.replyText) << c.what;
    }
    EXPECT_EQ(store->figures(kSite).readings, 0);
    // The reading for never-tested account 555 did not create that account.
    EXPECT_EQ(store->accountCount(), 1);
    // One log line per refused request.
    EXPECT_EQ(log.size(), qsizetype(std::size(cases)));
}

TEST_P(PublishingTest, MalformedReadingsAreNotStored)
{
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    const QString d = QStringLiteral("2026-03-02"), t = QStringLiteral("08:00:00");
    const QStringList v = eightValues(QStringLiteral("20"));
    struct Case {
        const char* what;
        QString payload;
    };
    const Case cases[] = {
        {"MyId not a number", readingPayload(1, 1, d, t, v).replace(QStringLiteral("1|1|"), QStringLiteral("1|x1|"))},
        {"impossible date", readingPayload(1, 1, QStringLiteral("2026-02-30"), t, v)},
        {"time without seconds", readingPayload(1, 1, d, QStringLiteral("08:00"), v)},
        {"value longer than 16 characters", readingPayload(1, 1, d, t, QStringList(8, QString(17, QLatin1Char('9'))))},
        {"SQL in the station number",
         readingPayload(1, 1, d, t, v).replace(QStringLiteral("|0222|1|"), QStringLiteral("|0222|1;--|"))},
        {"empty collector ID", readingPayload(1, 1, d, t, v).replace(QStringLiteral("|0222|"), QStringLiteral("||"))},
    };
    for (const Case& c : cases) {
        const WebResult r = request(kSite, kPassword, c.payload);
        EXPECT_TRUE(r.ok) << c.what; // the account is right, the reading is not
        EXPECT_EQ(r.replyText, T::badReading()) << c.what;
    }
    EXPECT_EQ(store->figures(kSite).readings, 0);
}

TEST_P(PublishingTest, InjectionTextsInEveryFieldChangeNothing)
{
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    const QString good = readingPayload(1, 1, QStringLiteral("2026-03-02"), QStringLiteral("08:00:00"),
                                        eightValues(QStringLiteral("20")));
    const QStringList attacks{QStringLiteral("1' OR '1'='1"), QStringLiteral("<script>alert(1)</script>"),
                              QStringLiteral("\";DROP TABLE readings;--"), QStringLiteral("%00%0d%0a")};
    for (const QString& attack : attacks) {
        // Used as the account number, each injection text is refused.
        EXPECT_FALSE(request(attack, kPassword, operationPayload(WebOperation::Test)).ok);
        // Used as the publish password, each injection text is refused.
        EXPECT_FALSE(request(kSite, attack, good).ok);
        const QStringList fields = good.split(QLatin1Char('|'));
        // Field 0 is left alone, and each later field in turn is replaced by the injection text;
        // only fields 1 to 5 must be answered with badReading.
        for (int i = 1; i < fields.size(); ++i) {
            QStringList changed = fields;
            changed[i] = attack;
            const WebResult r = request(kSite, kPassword, changed.join(QLatin1Char('|')));
            // Values (fields 7..14) may hold any short text, shown escaped;
            // every other field refuses the attack.
            if (i < 6) {
                EXPECT_EQ(r.replyText, T::badReading()) << i << attack.toStdString();
            }
        }
    }
    EXPECT_EQ(store->accountCount(), 1);
    // The first text short enough for a value was stored as it is, as text;
    // the later ones are the same reading (same station and MyId) sent again.
    const std::vector<StoredReading> rows = store->latestPerStation(kSite);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().values.front(), attacks.front());
    EXPECT_EQ(store->figures(kSite).readings, 1);
}

TEST_P(PublishingTest, RequestRateIsBoundedPerAccount)
{
    PublishLimits limits;
    // Burst 3 and one token per second: three requests pass at once and the fourth is refused.
    limits.burst = 3;
    limits.perSecond = 1;
    start(limits);
    const QString other = QStringLiteral("777");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok) << i;
    WebResult r = request(kSite, kPassword, operationPayload(WebOperation::Test));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.replyText, T::tooFast());
    // Another site is not held up by this one.
    EXPECT_TRUE(request(other, kPassword, operationPayload(WebOperation::Test)).ok);
    // After 999 ms no token has been refilled yet; at 1000 ms one has, so exactly one more request
    // passes.
    clock.advance(999);
    EXPECT_FALSE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    clock.advance(1);
    EXPECT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
}

TEST_P(PublishingTest, NewAccountNumbersCannotGrowTheRateTable)
{
    PublishLimits limits;
    limits.burst = 2;
    limits.perSecond = 1;
    // With maxTracked set to 2, the rate table follows at most two accounts at a time.
    limits.maxTracked = 2;
    start(limits);
    const auto test = [this](const char* account) {
        return request(QString::fromLatin1(account), kPassword, operationPayload(WebOperation::Test));
    };
    EXPECT_TRUE(test("1").ok);
    EXPECT_TRUE(test("2").ok);
    EXPECT_EQ(test("3").replyText, T::tooFast()); // both followed accounts still busy
    clock.advance(2000); // both buckets full again: their places are free
    EXPECT_TRUE(test("3").ok);
    // Account 1 still passes after account 3 has taken a freed place in the table.
    EXPECT_TRUE(test("1").ok);
}

TEST_P(PublishingTest, AccountsAndReadingsAreBounded)
{
    PublishLimits limits;
    // One account in all and two readings per account, so both caps can be reached in a few
    // requests.
    limits.maxAccounts = 1;
    limits.maxReadingsPerAccount = 2;
    start(limits);
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    // A second account number is refused with serverFull while the first account holds the only
    // place.
    WebResult r = request(QStringLiteral("42"), kPassword, operationPayload(WebOperation::Test));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.replyText, T::serverFull());
    for (int id = 1; id <= 3; ++id) {
        r = request(kSite, kPassword, readingPayload(id, 1, QStringLiteral("2026-03-02"),
                                                     QStringLiteral("08:00:00"), eightValues(QStringLiteral("20"))));
        // MyIds 1 and 2 are stored, and the third distinct reading hits the cap of two.
        EXPECT_EQ(r.replyText, id <= 2 ? T::stored() : T::accountFull()) << id;
    }
    EXPECT_EQ(store->figures(kSite).readings, 2);
    // Deleting frees the room again.
    EXPECT_EQ(request(kSite, kPassword, operationPayload(WebOperation::DeleteAll)).replyText, T::deleted(2));
    EXPECT_EQ(request(kSite, kPassword, readingPayload(9, 1, QStringLiteral("2026-03-02"), QStringLiteral("09:00:00"),
                                                       eightValues(QStringLiteral("20"))))
                  .replyText,
              T::stored());
}

TEST_P(PublishingTest, StoredAccountsSurviveARestart)
{
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    // start({}) brings the server up again with default limits, and the account and its password
    // binding must survive.
    start({});
    EXPECT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    // A different password is still refused after the restart, so the binding was kept.
    EXPECT_FALSE(request(kSite, QStringLiteral("1_1_1_1"), operationPayload(WebOperation::Test)).ok);
}

// A database server that restarts drops the connections of corvexa-web.
class PostgresRestart : public ServerFixture {
protected:
    // This fixture runs only on PostgreSQL, because it needs pg->dropConnections.
    Backend backend() const override { return Backend::Postgres; }
};

TEST_F(PostgresRestart, TheServerCarriesOnAfterTheDatabaseDroppedItsConnections)
{
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    // Ends every server-side connection the store opened, as a database restart would.
    ASSERT_TRUE(pg->dropConnections()) << pg->errorText().toStdString();
    const QString reading = readingPayload(1, 6, QStringLiteral("2026-03-02"), QStringLiteral("08:00:00"),
                                           eightValues(QStringLiteral("20")));
    const WebResult r = request(kSite, kPassword, reading);
    // The store must reconnect on its own: the reading is stored, and station 6 shows up on the
    // station page.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.replyText, T::stored());
    EXPECT_TRUE(get("/ZelkWebData/Site.asp?UserId=" + kSite.toLatin1()).contains(QStringLiteral("6号测点").toUtf8()));
    // Reconnecting writes no log line.
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
}

CORVEXA_ON_EVERY_BACKEND(PublishingTest);

} // namespace
