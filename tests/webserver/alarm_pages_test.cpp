/*
 * Tests the temperature-difference alarm on the station list and curve pages, and the
 * administrator page that sets each account's threshold, as a parameterized test over storage
 * backends. Setup announces the site account with a Test operation and sets its administrator
 * password. After that, readings of eight values per station go in through the same request path a
 * device uses. The checks read the HTML returned by the server and the threshold stored per
 * account. The lock-out test moves the fixture clock by hand.
 */
#include "server_fixture.h"

#include "webserver/browse_pages.h"

namespace {

const QString kSite = QStringLiteral("4711");
const QString kPassword = QStringLiteral("10_0_0_7");
const QByteArray kAdmin = "/ZelkWebData/Admin.asp?UserId=4711&AdminPW=s3cret!";

class AlarmPagesTest : public BackendFixture {
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        // IsSkipped() is checked right after the base setup, so a skipped test sends no requests.
        if (IsSkipped())
            return;
        // The Test operation makes the account known to the store; a later test shows that
        // setAlarmThreshold fails for an account never announced this way.
        ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
        ASSERT_TRUE(request(kSite, kPassword,
                            operationPayload(WebOperation::SetAdminPassword, QStringLiteral("s3cret!")))
                        .ok);
    }
    void publish(int myId, int station, const QString& time, const QStringList& values)
    {
        ASSERT_TRUE(request(kSite, kPassword, readingPayload(myId, station, QStringLiteral("2026-03-02"), time, values))
                        .ok);
    }
    // The table row of a station on the station list.
    static QByteArray rowOf(const QByteArray& page, int station)
    {
        // Finds the station's name, then cuts from the last `<tr` before it up to the next `</tr>`
        // after it. The result starts with the row's opening tag and leaves out the closing one; a
        // station not on the page gives an empty array.
        const QByteArray name = QStringLiteral("%1号测点").arg(station).toUtf8();
        const qsizetype at = page.indexOf(name);
        if (at < 0)
            return {};
        const qsizetype begin = page.lastIndexOf("<tr", at);
        return page.mid(begin, page.indexOf("</tr>", at) - begin);
    }
    void publishThreeStations()
    {
        // 1: spread 30 over the default threshold; 2: fault marks, no-data codes
        // and an empty value among a spread of 10; 3: nothing usable at all.
        publish(1, 1, QStringLiteral("08:00:00"), {"20", "50", "30", "30", "30", "30", "30", "30"});
        publish(2, 2, QStringLiteral("08:00:00"), {"20", "E1", "202", "", "25", "30", "202", "22.4"});
        publish(3, 3, QStringLiteral("08:00:00"), {"E1", "E1", "202", "202", "", "", "202", "202"});
    }
};

TEST_P(AlarmPagesTest, StationListMarksStationsInDifferenceAlarm)
{
    publishThreeStations();
    const QByteArray page = get("/ZelkWebData/Site.asp?UserId=4711");
    ASSERT_TRUE(page.startsWith("HTTP/1.1 200 OK"));
    // No threshold is stored yet, so the page shows 25 as the default.
    EXPECT_TRUE(page.contains("温差报警阈值：25℃（默认值"));
    // Only station 1 counts: its spread of 30 is above 25, while station 2 spreads only 10.
    EXPECT_TRUE(page.contains("温差报警测点：1个"));

    const QByteArray one = rowOf(page, 1);
    EXPECT_TRUE(one.startsWith("<tr class=\"alarm\">")) << one.toStdString();
    EXPECT_TRUE(one.contains("<td>30</td>"));
    // Sensors are numbered by their 1-based position, the higher value first: 2# holds 50 and 1#
    // holds 20. The '>' is escaped as &gt; in the HTML.
    EXPECT_TRUE(one.contains("<td class=\"state\">温差报警<br><small>2#和1#传感器温差=30&gt;25℃</small></td>"))
        << one.toStdString();

    const QByteArray two = rowOf(page, 2);
    EXPECT_TRUE(two.startsWith("<tr><td>")) << two.toStdString();
    EXPECT_TRUE(two.contains("<td>10</td>")) << two.toStdString(); // 30 - 20; "202" is no temperature
    EXPECT_TRUE(two.contains("<td class=\"bad\">E1</td>"));
    // The E1 cell is marked bad and the state column reports a sensor fault, since a spread of 10
    // raises no alarm.
    EXPECT_TRUE(two.contains("<td class=\"state\">传感器故障</td>"));

    const QByteArray three = rowOf(page, 3);
    // With no usable temperature the difference cell shows a dash and no alarm text appears.
    EXPECT_TRUE(three.contains("<td>—</td>")) << three.toStdString();
    EXPECT_FALSE(three.contains("温差报警"));
}

TEST_P(AlarmPagesTest, TheAdministratorSetsTheAccountsThreshold)
{
    publishThreeStations();
    struct Case {
        const char* what;
        QByteArray target;
        QByteArray status;
        const char* message; // UTF-8, on the answer
        int threshold;       // in use afterwards
        bool saved;          // the message is a confirmation, not an error
    };
    // The cases run in order against one account. Every rejected attempt must leave 25 in use.
    // Only the wrong-password case counts toward the lock-out, one failure of five, so the later
    // saves are not blocked. The last two cases store 35 and then 0, which shows that 0 is a valid
    // threshold.
    const Case cases[] = {
        {"not a number", kAdmin + "&Action=Threshold&Threshold=abc", "HTTP/1.1 200", "应为0到99之间的整数", 25, false},
        {"out of range", kAdmin + "&Action=Threshold&Threshold=100", "HTTP/1.1 200", "应为0到99之间的整数", 25, false},
        {"without the password", "/ZelkWebData/Admin.asp?UserId=4711&Action=Threshold&Threshold=35", "HTTP/1.1 401",
         "name=\"AdminPW\"", 25, false}, // the login form, nothing changed
        {"a wrong password", "/ZelkWebData/Admin.asp?UserId=4711&AdminPW=x&Action=Threshold&Threshold=35",
         "HTTP/1.1 401", "管理员密码不正确", 25, false},
        {"a whole number", kAdmin + "&Action=Threshold&Threshold=35", "HTTP/1.1 200", "温差报警阈值已设为35℃", 35, true},
        {"zero", kAdmin + "&Action=Threshold&Threshold=0", "HTTP/1.1 200", "温差报警阈值已设为0℃", 0, true},
    };
    for (const Case& c : cases) {
        const QByteArray answer = get(c.target);
        EXPECT_TRUE(answer.startsWith(c.status)) << c.what << "\n" << answer.left(200).toStdString();
        EXPECT_TRUE(answer.contains(c.message)) << c.what;
        // value_or(25) maps "nothing stored" to the default, so the first four cases expect 25
        // whether or not a value was ever written.
        EXPECT_EQ(store->alarmThreshold(kSite).value_or(25), c.threshold) << c.what;
        EXPECT_EQ(answer.contains("<p class=\"done\">"), c.saved) << c.what;
    }
    // Stores 35 again after the zero case; the form then carries the stored value.
    EXPECT_TRUE(get(kAdmin + "&Action=Threshold&Threshold=35").contains("value=\"35\""));
    const QByteArray page = get("/ZelkWebData/Site.asp?UserId=4711");
    // Once a value is stored, the note on the page names the admin page as its source instead of
    // the default.
    EXPECT_TRUE(page.contains("温差报警阈值：35℃（网站管理页设置）"));
    EXPECT_FALSE(page.contains("class=\"alarm\"")); // 30 is not above 35
    EXPECT_FALSE(page.contains("温差报警测点"));
}

TEST_P(AlarmPagesTest, ThresholdsAreKeptPerAccountInTheStore)
{
    ASSERT_TRUE(request(QStringLiteral("4712"), kPassword, operationPayload(WebOperation::Test)).ok);
    // A fresh account has no stored threshold: nullopt, not 25.
    EXPECT_EQ(store->alarmThreshold(kSite), std::nullopt);
    EXPECT_TRUE(store->setAlarmThreshold(kSite, 30));
    // Setting a threshold again overwrites it, as the 31 read back after the restart shows.
    EXPECT_TRUE(store->setAlarmThreshold(kSite, 31));
    EXPECT_TRUE(store->setAlarmThreshold(QStringLiteral("4712"), 5));
    EXPECT_FALSE(store->setAlarmThreshold(QStringLiteral("9999"), 5)); // no such account
    EXPECT_EQ(store->alarmThreshold(QStringLiteral("9999")), std::nullopt);
    // Kept when the server starts again on the same file.
    start({});
    EXPECT_EQ(store->alarmThreshold(kSite), 31);
    EXPECT_EQ(store->alarmThreshold(QStringLiteral("4712")), 5);
}

TEST_P(AlarmPagesTest, CurvesShowTheSpansInAlarm)
{
    // Readings 2 and 3 spread 30 (alarm), 4 does not, 5 and 6 do, with a
    // three-hour gap between them: three red spans.
    const QStringList calm = eightValues(QStringLiteral("30"));
    // Hot rows spread 50 - 20 = 30, because E1, 202 and the empty value are ignored; calm rows
    // spread 0.
    const QStringList hot{"20", "50", "30", "30", "E1", "202", "", "30"};
    publish(1, 1, QStringLiteral("08:00:00"), calm);
    publish(2, 1, QStringLiteral("08:30:00"), hot);
    publish(3, 1, QStringLiteral("09:00:00"), hot);
    publish(4, 1, QStringLiteral("09:30:00"), calm);
    publish(5, 1, QStringLiteral("10:00:00"), hot);
    publish(6, 1, QStringLiteral("13:00:00"), hot);
    const std::vector<StoredReading> rows =
        store->stationReadings(kSite, 1, QStringLiteral("2026-03-02"), QStringLiteral("2026-03-02"));
    ASSERT_EQ(rows.size(), 6u);
    // At threshold 25 each hot row is flagged and each calm row is not.
    const std::vector<bool> flags = alarmFlags(rows, 25);
    EXPECT_EQ(flags, (std::vector<bool>{false, true, true, false, true, true}));
    // The flags give two runs, rows 2-3 and rows 5-6; the three-hour gap between 5 and 6 splits
    // the second run, hence three spans.
    EXPECT_EQ(curveSvg(rows, flags).count(QStringLiteral("class=\"alarm\"")), 3);
    // Without flags the curve draws no alarm spans.
    EXPECT_EQ(curveSvg(rows).count(QStringLiteral("class=\"alarm\"")), 0);

    const QByteArray page = get("/ZelkWebData/Curve.asp?UserId=4711&Station=1");
    // Four of the six readings have a spread above 25.
    EXPECT_TRUE(page.contains("温差超过25℃的测温数据4条"));
    EXPECT_EQ(page.count("class=\"alarm\""), 3);
    ASSERT_TRUE(get(kAdmin + "&Action=Threshold&Threshold=30").startsWith("HTTP/1.1 200"));
    // At threshold 30 a spread of 30 is not above it, so every span disappears.
    EXPECT_FALSE(get("/ZelkWebData/Curve.asp?UserId=4711&Station=1").contains("class=\"alarm\""));
}

TEST_P(AlarmPagesTest, WrongAdministratorPasswordsLockTheLoginFor15Minutes)
{
    // Four wrong guesses give plain 401 answers; the fifth starts the lock.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(get("/ZelkWebData/Admin.asp?UserId=4711&AdminPW=guess").startsWith("HTTP/1.1 401")) << i;
    // The log is cleared so the count below covers only the fifth attempt onward.
    log.clear();
    const QByteArray locked = get("/ZelkWebData/Admin.asp?UserId=4711&AdminPW=guess");
    EXPECT_TRUE(locked.startsWith("HTTP/1.1 429")) << locked.left(100).toStdString();
    EXPECT_TRUE(locked.contains("管理员密码错误次数过多，请15分钟后再试。"));
    // Refused unchecked, the right password too, and logged only once.
    clock.advance(10 * 60 * 1000);
    const QByteArray still = get(kAdmin);
    EXPECT_TRUE(still.startsWith("HTTP/1.1 429"));
    // Ten of the fifteen minutes have passed, so five remain.
    EXPECT_TRUE(still.contains("请5分钟后再试"));
    EXPECT_FALSE(still.contains("访问次数"));
    EXPECT_TRUE(get(kAdmin + "&Action=Threshold&Threshold=40").startsWith("HTTP/1.1 429"));
    // The threshold request made during the lock leaves the store untouched.
    EXPECT_EQ(store->alarmThreshold(kSite), std::nullopt);
    ASSERT_EQ(log.size(), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.first().contains(QStringLiteral("locked for 15 min"))) << log.first().toStdString();
    // The browsing pages stay open meanwhile.
    EXPECT_TRUE(get("/ZelkWebData/Site.asp?UserId=4711").startsWith("HTTP/1.1 200"));
    // Fifteen minutes in all: the lock has just run out and the right password is accepted.
    clock.advance(5 * 60 * 1000);
    EXPECT_TRUE(get(kAdmin).startsWith("HTTP/1.1 200"));
}

CORVEXA_ON_EVERY_BACKEND(AlarmPagesTest);

} // namespace
