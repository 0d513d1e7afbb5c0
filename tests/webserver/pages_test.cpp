/*
 * Checks the read-only web pages built from published readings: the station list, the SVG curves,
 * the CSV download, the password-gated administration page, and the front's refusal of requests it
 * does not serve. PagesTest publishes through the same request path the program uses. SetUp first
 * opens the account with a test request, so that each publish lands on a bound account. Curves are
 * also rendered straight from store rows with curveSvg, so their geometry can be inspected. A
 * standalone test checks that password_hash records match only their own password.
 */
#include "server_fixture.h"

#include "webserver/browse_pages.h"
#include "webserver/password_hash.h"

#include <QRegularExpression>

namespace {

const QString kSite = QStringLiteral("4711");
const QString kPassword = QStringLiteral("10_0_0_7");

class PagesTest : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // The test request creates account 4711 and binds it to kPassword; without it every
        // publish would be refused.
        ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
    }
    void publish(int myId, int station, const QString& time, const QStringList& values,
                 const QString& date = QStringLiteral("2026-03-02"))
    {
        // An ASSERT inside a helper returns only from the helper, so the test carries on, but the
        // failure is still recorded.
        ASSERT_TRUE(request(kSite, kPassword, readingPayload(myId, station, date, time, values)).ok);
    }
};

// Counts the non-overlapping occurrences of part, here used to show that the fault label appears
// exactly once.
int countOf(const QByteArray& text, const QByteArray& part)
{
    return int(text.count(part));
}

TEST_F(PagesTest, StationListShowsTheNewestValuesAndFaults)
{
    publish(1, 2, QStringLiteral("08:00:00"), eightValues(QStringLiteral("20.0")));
    // E1 marks a faulty sensor value, and the last value is markup, to check that the page escapes
    // it.
    publish(2, 2, QStringLiteral("08:30:00"), {"21.5", "E1", "21.5", "21.5", "21.5", "21.5", "21.5", "<i>x</i>"});
    publish(3, 5, QStringLiteral("07:00:00"), eightValues(QStringLiteral("30.0")));
    const QByteArray page = get("/ZelkWebData/Site.asp?UserId=4711");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200 OK"));
    EXPECT_TRUE(page.contains("2026-03-02 08:30:00"));
    EXPECT_FALSE(page.contains("20.0")); // the older reading of station 2
    EXPECT_TRUE(page.contains("<td class=\"bad\">E1</td>"));
    EXPECT_TRUE(page.contains("&lt;i&gt;x&lt;/i&gt;"));
    EXPECT_FALSE(page.contains("<i>x"));
    EXPECT_EQ(countOf(page, QStringLiteral("传感器故障").toUtf8()), 1); // station 2 only
    EXPECT_TRUE(page.contains(QStringLiteral("5号测点").toUtf8()));

    const QByteArray sites = get("/ZelkWebData/");
    EXPECT_TRUE(sites.contains("Site.asp?UserId=4711"));
    // An account number that does not exist gives 404 instead of an empty page.
    EXPECT_TRUE(get("/ZelkWebData/Site.asp?UserId=999").startsWith("HTTP/1.1 404"));
}

TEST_F(PagesTest, CurvesBreakAtFaultMarksAndGaps)
{
    // Sensor 1: usable, E1, usable, usable after a three-hour gap -> three pieces.
    // Sensor 2: always usable but for the gap -> two pieces.
    publish(1, 1, QStringLiteral("08:00:00"), eightValues(QStringLiteral("20")));
    publish(2, 1, QStringLiteral("08:30:00"), {"E1", "21", "21", "21", "21", "21", "21", "21"});
    publish(3, 1, QStringLiteral("09:00:00"), eightValues(QStringLiteral("22")));
    publish(4, 1, QStringLiteral("09:30:00"), eightValues(QStringLiteral("22")));
    // 12:30 comes three hours after 09:30, a gap long enough to break every sensor's line.
    publish(5, 1, QStringLiteral("12:30:00"), eightValues(QStringLiteral("25")));
    const std::vector<StoredReading> rows =
        store->stationReadings(kSite, 1, QStringLiteral("2026-03-02"), QStringLiteral("2026-03-02"));
    ASSERT_EQ(rows.size(), 5u);
    const QString svg = curveSvg(rows);
    EXPECT_EQ(svg.count(QStringLiteral("class=\"s1\"")), 3);
    EXPECT_EQ(svg.count(QStringLiteral("class=\"s2\"")), 2);
    // The last reading of sensor 1 stands alone after the gap: a dot, its point twice.
    const QRegularExpression dot(QStringLiteral("class=\"s1\"[^>]*points=\"([0-9.,]+) \\1\""));
    EXPECT_TRUE(dot.match(svg).hasMatch()) << svg.toStdString();
    // The program's colour of sensor 1# is navy.
    EXPECT_TRUE(svg.contains(QStringLiteral("class=\"s1\" fill=\"none\" stroke=\"#000080\"")));

    const QByteArray page = get("/ZelkWebData/Curve.asp?UserId=4711&Station=1");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200 OK"));
    EXPECT_TRUE(page.contains("<svg"));
    // The From field is set seven days before the day of the newest reading: 2026-03-02 minus 7
    // days is 2026-02-24.
    EXPECT_TRUE(page.contains("value=\"2026-02-24\"")); // a week up to the newest reading
}

TEST_F(PagesTest, CurveAxesAreRoundAndShortSpansCentred)
{
    // One reading: in the middle of an hour around it, the time axis named by its ends.
    publish(1, 1, QStringLiteral("08:00:00"), {"15.2", "49.8", "30", "30", "30", "30", "30", "30"});
    const std::vector<StoredReading> rows =
        store->stationReadings(kSite, 1, QStringLiteral("2026-03-02"), QStringLiteral("2026-03-02"));
    const QString svg = curveSvg(rows);
    EXPECT_TRUE(svg.contains(QStringLiteral("points=\"465.0,"))) << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral(">2026-03-02 07:30<")));
    EXPECT_TRUE(svg.contains(QStringLiteral(">2026-03-02 08:30<")));
    // 15.2 .. 49.8 on grid lines every 5 degrees from 15 to 50.
    QStringList labels;
    // The y-axis labels are the right-aligned texts; the capture allows a minus sign for negative
    // grid values.
    const QRegularExpression label(QStringLiteral("text-anchor=\"end\">(-?[0-9]+)</text>"));
    for (auto it = label.globalMatch(svg); it.hasNext();)
        labels << it.next().captured(1);
    // 15.2 is rounded down and 49.8 up to multiples of the 5-degree step, giving eight labels from
    // 15 to 50.
    EXPECT_EQ(labels, (QStringList{"15", "20", "25", "30", "35", "40", "45", "50"}));

    // A sensor gone wild still gives a handful of grid lines, never millions.
    publish(2, 1, QStringLiteral("09:00:00"), {"-999999999999999", "30", "30", "30", "30", "30", "30", "30"});
    const QString wild = curveSvg(
        store->stationReadings(kSite, 1, QStringLiteral("2026-03-02"), QStringLiteral("2026-03-02")));
    qsizetype gridLines = 0;
    // The iterator is advanced only in the loop's increment step, because the loop just counts the
    // matches.
    for (auto it = label.globalMatch(wild); it.hasNext(); it.next())
        ++gridLines;
    EXPECT_GE(gridLines, 2);
    EXPECT_LE(gridLines, 10); // eight steps, one more where the ends are rounded outwards
}

TEST_F(PagesTest, CsvDownloadOfADateRange)
{
    // This reading is at 23:30 on the day before From, so an inclusive date filter must leave it
    // out.
    publish(1, 1, QStringLiteral("23:30:00"), eightValues(QStringLiteral("20")), QStringLiteral("2026-03-01"));
    // =1+1 would be read as a formula by a spreadsheet; the expected CSV line shows it with a
    // leading apostrophe.
    publish(2, 1, QStringLiteral("00:00:00"), {"=1+1", "21", "21", "21", "21", "21", "21", "-3.5"},
            QStringLiteral("2026-03-02"));
    publish(3, 1, QStringLiteral("00:00:00"), eightValues(QStringLiteral("22")), QStringLiteral("2026-03-03"));
    const QByteArray csv = get("/ZelkWebData/Data.csv?UserId=4711&Station=1&From=2026-03-02&To=2026-03-03");
    EXPECT_TRUE(csv.contains("Content-Type: text/csv"));
    const QString body = QString::fromUtf8(csv.mid(csv.indexOf("\r\n\r\n") + 4));
    const QStringList lines = body.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3); // header and the two readings of the range
    // Columns are station 1, MyId 2, date, time, collector ID 0222, then the eight values; -3.5
    // keeps its minus sign.
    EXPECT_EQ(lines.at(1), QStringLiteral("1,2,2026-03-02,00:00:00,0222,'=1+1,21,21,21,21,21,21,-3.5"));
    // The To date is inclusive, so the 00:00 reading of 2026-03-03 is the last line.
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("1,3,2026-03-03")));
    // A From date after the To date is answered with 404, not an empty file.
    EXPECT_TRUE(get("/ZelkWebData/Data.csv?UserId=4711&Station=1&From=2026-03-03&To=2026-03-01")
                    .startsWith("HTTP/1.1 404"));
}

TEST_F(PagesTest, AdministrationNeedsTheAccountsPassword)
{
    // Sets the administration password through the publish path, so the account gets an admin hash
    // to check against.
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::SetAdminPassword, QStringLiteral("s3cret!")))
                    .ok);
    struct Case {
        const char* what;
        QByteArray target;
        bool allowed;
    };
    // A prefix of the password, another account number and the publish password must each fail;
    // only the exact password on its own account is let in.
    const Case cases[] = {
        {"no password", "/ZelkWebData/Admin.asp?UserId=4711", false},
        {"wrong password", "/ZelkWebData/Admin.asp?UserId=4711&AdminPW=s3cret", false},
        {"another account", "/ZelkWebData/Admin.asp?UserId=4712&AdminPW=s3cret!", false},
        {"the publish password", "/ZelkWebData/Admin.asp?UserId=4711&AdminPW=10_0_0_7", false},
        {"right password", "/ZelkWebData/Admin.asp?UserId=4711&AdminPW=s3cret!", true},
    };
    for (const Case& c : cases) {
        const QByteArray page = get(c.target);
        EXPECT_EQ(page.startsWith("HTTP/1.1 200"), c.allowed) << c.what;
        EXPECT_EQ(page.startsWith("HTTP/1.1 401"), !c.allowed) << c.what;
        // The visits text appears only on the administration page, so its presence marks a granted
        // page.
        EXPECT_EQ(page.contains(QStringLiteral("访问次数").toUtf8()), c.allowed) << c.what;
        // No answer, granted or refused, echoes the password from the URL.
        EXPECT_FALSE(page.contains("s3cret")) << c.what;
    }
}

TEST_F(PagesTest, ASiteWithANewAddressIsReleasedByItsAdministrator)
{
    const QString moved = QStringLiteral("10_0_0_99");
    ASSERT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::SetAdminPassword, QStringLiteral("s3cret!")))
                    .ok);
    // Another password for the same account is refused while the account is bound to kPassword.
    EXPECT_FALSE(request(kSite, moved, operationPayload(WebOperation::Test)).ok);
    // Without the administrator password nothing is released.
    EXPECT_TRUE(get("/ZelkWebData/Admin.asp?UserId=4711&AdminPW=guess&Action=Rebind").startsWith("HTTP/1.1 401"));
    EXPECT_FALSE(request(kSite, moved, operationPayload(WebOperation::Test)).ok);
    // A rebind with the right administration password releases the account's binding.
    EXPECT_TRUE(get("/ZelkWebData/Admin.asp?UserId=4711&AdminPW=s3cret!&Action=Rebind").startsWith("HTTP/1.1 200"));
    // A reading does not bind; the next test request does, and then only the new password works.
    const QString reading = readingPayload(1, 1, QStringLiteral("2026-03-02"), QStringLiteral("08:00:00"),
                                           eightValues(QStringLiteral("20")));
    EXPECT_FALSE(request(kSite, moved, reading).ok);
    EXPECT_TRUE(request(kSite, moved, operationPayload(WebOperation::Test)).ok);
    EXPECT_TRUE(request(kSite, moved, reading).ok);
    // Once the test request has rebound the account, the old publish password is refused.
    EXPECT_FALSE(request(kSite, kPassword, reading).ok);
}

TEST(PasswordRecords, MatchOnlyTheirPassword)
{
    const QString record = password_hash::make(QStringLiteral("gate-7"), 1000);
    const QString other = password_hash::make(QStringLiteral("gate-7"), 1000);
    EXPECT_NE(record, other); // a fresh salt each time
    EXPECT_FALSE(record.contains(QStringLiteral("gate-7")));
    // parts keeps the record's first three $-separated fields and drops what follows, giving a
    // truncated record to test against.
    const QString parts = record.section(QLatin1Char('$'), 0, 2);
    struct Case {
        QString password, record;
        bool match;
    };
    // A fresh record matches its password, and so does the other record; a different or empty
    // password fails; an empty, truncated, altered or plain-text record never matches.
    const Case cases[] = {
        {QStringLiteral("gate-7"), record, true},
        {QStringLiteral("gate-7"), other, true},
        {QStringLiteral("gate-8"), record, false},
        {QString(), record, false},
        {QStringLiteral("gate-7"), QString(), false},
        {QStringLiteral("gate-7"), parts, false},
        {QStringLiteral("gate-7"), parts + QStringLiteral("$00"), false},
        {QStringLiteral("gate-7"), QStringLiteral("gate-7"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(password_hash::matches(c.password, c.record), c.match) << c.record.toStdString();
}

TEST_F(PagesTest, TheFrontRefusesWhatItDoesNotServe)
{
    struct Case {
        const char* what;
        QByteArray request;
        QByteArray status;
    };
    // Each bad request expects its own status; 1 << 20 makes a 1 MiB argument, and 20000 header
    // bytes must give 431.
    const Case cases[] = {
        {"a 1 MB argument", "GET /ZelkWebData/DtoSvr.asp?MyArg=" + QByteArray(1 << 20, '1') + " HTTP/1.1\r\n\r\n",
         "HTTP/1.1 414"},
        {"a huge header", "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a') + "\r\n\r\n", "HTTP/1.1 431"},
        {"a POST", "POST /ZelkWebData/DtoSvr.asp HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405"},
        {"no version", "GET /ZelkWebData/\r\n\r\n", "HTTP/1.1 400"},
        {"an unknown page", "GET /etc/passwd HTTP/1.1\r\n\r\n", "HTTP/1.1 404"},
        {"a path outside", "GET /ZelkWebData/../../x HTTP/1.1\r\n\r\n", "HTTP/1.1 404"},
    };
    for (const Case& c : cases) {
        // The log is cleared before each case, so each refusal must write exactly one log line.
        log.clear();
        EXPECT_TRUE(raw(c.request).startsWith(c.status)) << c.what;
        EXPECT_EQ(log.size(), 1) << c.what;
    }
    // The server still works afterwards.
    EXPECT_TRUE(request(kSite, kPassword, operationPayload(WebOperation::Test)).ok);
}

} // namespace
