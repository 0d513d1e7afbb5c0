/*
 * Tests WebClient against the local test server: the waited WebRequest and the callback-based
 * send, the layout and encoding of the request target, how each failure maps to a message, and the
 * time-out on the virtual clock. sendAndRun drives events until the callback fires. sendTest
 * leaves the driving to the test, so the test can move the clock in between. The client runs on
 * the fixture's clock, so clock.advance is what makes a held request expire.
 */
#include "web_fixture.h"

#include "web/web_client.h"
#include "web/web_texts.h"

#include <QRegularExpression>

namespace {

class WebClientTest : public WebFixture {
protected:
    // Sends without waiting and drives events until the answer is in.
    WebResult sendAndRun(const QString& host, const QString& user, const QString& password,
                         const QString& payload)
    {
        // Both locals are captured by reference; the loop below keeps this frame alive until the
        // callback has run.
        bool done = false;
        WebResult result;
        client.send(host, user, password, payload, [&](const WebResult& r) {
            result = r;
            done = true;
        });
        // The callback must not run before send returns, even for an empty host that is answered
        // without any request.
        EXPECT_FALSE(done); // never answered from inside send()
        EXPECT_TRUE(runUntil([&] {
            // On each turn the virtual clock also gets to process its due events before done is
            // checked.
            clock.processEvents();
            return done;
        }));
        return result;
    }

    // A test request whose answer lands in `result`.
    void sendTest(bool& done, WebResult& result)
    {
        // Captures done and result by reference, so the caller must keep both alive and wait on
        // done before they go out of scope.
        client.send(server.hostText(), QStringLiteral("1"), QStringLiteral("p"),
                    operationPayload(WebOperation::Test), [&](const WebResult& r) {
                        result = r;
                        done = true;
                    });
    }

    WebClient client{clock};
};

// The waited call returns only once the answer is in. The target has a fixed path, and MyArg joins
// account, password, payload and nonce with "@", the nonce being six digits.
TEST_F(WebClientTest, TestRequestReachesTheServerAsLaidOut)
{
    const WebResult r = client.WebRequest(server.hostText(), QStringLiteral("4711"),
                                          QStringLiteral("192_168_1_20"),
                                          operationPayload(WebOperation::Test));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.replyText, QStringLiteral("服务器工作正常"));
    EXPECT_EQ(r.message, web_texts::replyOk());
    ASSERT_EQ(server.requests().size(), 1u);
    const WebTestServer::Request& req = server.requests().front();
    EXPECT_EQ(req.path, QStringLiteral("/ZelkWebData/DtoSvr.asp"));
    // "@" and "_" travel as they are.
    EXPECT_TRUE(req.target.startsWith("/ZelkWebData/DtoSvr.asp?MyArg=4711@192_168_1_20@0")) << req.target.constData();
    // Splitting on "@" must give exactly four parts, which only works while account, password and
    // payload contain no "@".
    const QStringList parts = req.myArg.split(QLatin1Char('@'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts.at(2), operationPayload(WebOperation::Test));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(parts.at(3)).hasMatch());
}

TEST_F(WebClientTest, CharactersAUrlCannotCarryArriveUnchanged)
{
    // Blanks, "%", "#", "|" and Chinese text are encoded on the way and
    // decoded by the server into exactly what was sent.
    const QString password = QStringLiteral("a b%41#c|工地");
    // A payload in the pipe-separated reading layout; readings() shows that the server stored it
    // under account 4711 exactly as sent.
    const QString payload = QStringLiteral("1|20260302080000|2026-03-02|08:00:00|0222|3|25.5|202|201|-1|0|0|0|0");
    const WebResult r = sendAndRun(server.hostText(), QStringLiteral("4711"), password, payload);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(server.requests().size(), 1u);
    const QString arg = server.requests().front().myArg;
    EXPECT_TRUE(arg.startsWith(QStringLiteral("4711@") + password + QLatin1Char('@') + payload + QLatin1Char('@')))
        << arg.toStdString();
    EXPECT_EQ(server.readings(QStringLiteral("4711")), QStringList{payload});
}

// The same payload sent twice gives two different targets, because each request draws a new nonce.
TEST_F(WebClientTest, TwoRequestsWithOnePayloadDifferInTheNonce)
{
    const QString payload = operationPayload(WebOperation::Test);
    client.WebRequest(server.hostText(), QStringLiteral("1"), QStringLiteral("p"), payload);
    client.WebRequest(server.hostText(), QStringLiteral("1"), QStringLiteral("p"), payload);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_NE(server.requests().at(0).target, server.requests().at(1).target);
}

// The scheme is recognised in capitals and the final slash is not doubled, so the server still
// sees a path under the data folder.
TEST_F(WebClientTest, HostWithCapitalSchemeAndSlashIsUsedAsItIs)
{
    const QString host = QStringLiteral("HTTP://") + server.hostText() + QLatin1Char('/');
    const WebResult r =
        client.WebRequest(host, QStringLiteral("1"), QStringLiteral("p"), operationPayload(WebOperation::Test));
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests().front().target.startsWith("/ZelkWebData/"));
}

// One failing exchange: the server mode, whether the server is stopped first, the credentials
// sent, and the message and reply text expected.
struct FailureCase {
    const char* what;
    WebTestServer::Mode mode;
    bool stopServer;
    const char* user;
    const char* password;
    const char* message;
    const char* replyText;
};

// A stopped server, a hang-up, garbage and a 10 MB reply all give the bad-reply message with an
// empty reply text. Only the refused account gives the verification message and keeps the server's
// own text.
TEST_F(WebClientTest, FailuresEndWithTheirMessages)
{
    const FailureCase cases[] = {
        {"server down", WebTestServer::Mode::Normal, true, "4711", "p", "服务器应答错误或无应答。", ""},
        {"connection closed without answer", WebTestServer::Mode::Hangup, false, "4711", "p",
         "服务器应答错误或无应答。", ""},
        {"garbage", WebTestServer::Mode::Garbage, false, "4711", "p", "服务器应答错误或无应答。", ""},
        {"10 MB reply", WebTestServer::Mode::Huge, false, "4711", "p", "服务器应答错误或无应答。", ""},
        {"account refused", WebTestServer::Mode::Normal, false, "4711", "", "验证失败。", "账户验证失败"},
    };
    for (const FailureCase& c : cases) {
        server.setMode(c.mode);
        if (c.stopServer)
            server.stop();
        const WebResult r = client.WebRequest(server.hostText(), QString::fromUtf8(c.user),
                                              QString::fromUtf8(c.password),
                                              operationPayload(WebOperation::Test));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(r.replyText, QString::fromUtf8(c.replyText)) << c.what;
        // The server returns to Normal and is started again on the same port, so hostText stays
        // valid for the next case.
        server.setMode(WebTestServer::Mode::Normal);
        ASSERT_TRUE(server.start(server.port()));
    }
}

// With an empty account the first-field containment check always passes, so even a refusal counts
// as ok and its text comes back as replyText.
TEST_F(WebClientTest, EmptyAccountAcceptsAnyThreeFieldReply)
{
    // The server refuses the account, but its first field "contains" "".
    const WebResult r = client.WebRequest(server.hostText(), QString(), QStringLiteral("p"),
                                          operationPayload(WebOperation::Test));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.replyText, QStringLiteral("账户验证失败"));
}

// An empty host fails before any request in both forms, and the callback form still delivers its
// answer later, through the event loop.
TEST_F(WebClientTest, EmptyHostSendsNothing)
{
    const WebResult waited = client.WebRequest(QString(), QStringLiteral("1"), QStringLiteral("p"),
                                               operationPayload(WebOperation::Test));
    EXPECT_FALSE(waited.ok);
    EXPECT_EQ(waited.message, web_texts::emptyHost());
    const WebResult sent = sendAndRun(QString(), QStringLiteral("1"), QStringLiteral("p"),
                                      operationPayload(WebOperation::Test));
    EXPECT_EQ(sent.message, web_texts::emptyHost());
    EXPECT_TRUE(server.requests().empty());
}

// The answer must arrive exactly at timeoutMs on the virtual clock: one millisecond short leaves
// it pending, and the last millisecond ends it with badReply. Waiting for heldCount first makes
// sure the request has reached the server before the clock moves.
TEST_F(WebClientTest, SlowServerTimesOutOnTheClock)
{
    server.setMode(WebTestServer::Mode::Slow);
    bool done = false;
    WebResult result;
    sendTest(done, result);
    ASSERT_TRUE(runUntil([&] { return server.heldCount() == 1; }));
    clock.advance(client.timeoutMs() - 1);
    EXPECT_FALSE(done) << "answered before the time-out";
    clock.advance(1);
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, web_texts::badReply());
}

// Releasing the held answer 100 ms before the time-out gives a normal ok result.
TEST_F(WebClientTest, SlowAnswerWithinTheTimeOutIsTaken)
{
    server.setMode(WebTestServer::Mode::Slow);
    bool done = false;
    WebResult result;
    sendTest(done, result);
    ASSERT_TRUE(runUntil([&] { return server.heldCount() == 1; }));
    clock.advance(client.timeoutMs() - 100);
    server.releaseHeld();
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_TRUE(result.ok) << result.message.toStdString();
}

// A waited request started by an event inside another wait is refused at once with clientBusy
// instead of nesting. Advancing the clock in the handler lets the outer request time out with
// badReply. innerRan keeps the handler from acting twice.
TEST_F(WebClientTest, SecondWaitedRequestDuringAWaitIsRefused)
{
    server.setMode(WebTestServer::Mode::Slow);
    WebResult inner;
    bool innerRan = false;
    QObject::connect(&server, &WebTestServer::requestArrived, [&] {
        if (innerRan)
            return;
        innerRan = true;
        // An event inside the first wait asks for a second exchange.
        inner = client.WebRequest(server.hostText(), QStringLiteral("1"), QStringLiteral("p"),
                                  operationPayload(WebOperation::Test));
        clock.advance(client.timeoutMs()); // lets the first one time out
    });
    const WebResult outer = client.WebRequest(server.hostText(), QStringLiteral("1"),
                                              QStringLiteral("p"), operationPayload(WebOperation::Test));
    EXPECT_TRUE(innerRan);
    EXPECT_EQ(inner.message, web_texts::clientBusy());
    EXPECT_EQ(outer.message, web_texts::badReply());
}

} // namespace
