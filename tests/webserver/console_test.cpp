/*
 * Runs the console's operations against a live publishing server on every backend. A fake window
 * records each line the console writes and gives fixed answers, and a fake network probe reports
 * one host and one address. Each operation appends lines to ListView::list, and the tests read the
 * reply at a fixed index or just before the last line. TestServer runs first so that the account
 * exists and is bound to the password.
 */
#include "server_fixture.h"

#include "support/temp_home.h"
#include "web/web_console.h"
#include "web/web_texts.h"
#include "webserver/webserver_texts.h"

namespace {

// The console window as its logic sees it: the list, and fixed answers.
class ListView : public ConsoleView {
public:
    QStringList list;
    void clearList() override { list.clear(); }
    void addLine(const QString& line) override { list << line; }
    // Every input box returns Admin5, so SetAdminPassword below sets that password and the
    // Admin.asp check can use it.
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
    {
        return QStringLiteral("Admin5");
    }
    // No test here sets yesAnswer to false, so every yes/no question is answered yes.
    bool askYesNo(const QString&, const QString&) override { return yesAnswer; }
    void showMessage(const QString&, const QString&) override {}
    void openAddress(const QString&) override {}
    bool yesAnswer = true;
};

class SitePc : public NetworkProbe {
public:
    std::optional<QString> hostName() override { return QStringLiteral("site-pc"); }
    std::optional<QStringList> hostAddresses(const QString&) override
    {
        return QStringList{QStringLiteral("192.168.3.40")};
    }
    QStringList interfaceAddresses() override { return {}; }
    bool internetReachable() override { return true; }
};

class ConsoleAgainstServer : public BackendFixture {
protected:
    ConsoleFields fields() const
    {
        ConsoleFields f;
        f.host = host();
        f.user = QStringLiteral("2718281828");
        // The digits match the address SitePc reports, written with underscores; the second test
        // swaps in other digits for a second PC.
        f.password = QStringLiteral("192_168_3_40");
        return f;
    }
    // The line of the operation's own reply (after the test request's line).
    QString lastReply() const { return view.list.value(view.list.size() - 2); }

    TempHome home;
    SitePc network;
    ListView view;
    WebConsole console{home.context(), client, network, view};
};

TEST_P(ConsoleAgainstServer, TestStatisticsPasswordAndDelete)
{
    const QString ok = web_texts::replySeparator() + web_texts::replyOk();
    console.TestServer(fields());
    // The server's reply to the test request is the third line, joined to the client's ok text by
    // the separator.
    EXPECT_EQ(view.list.value(2), webserver_texts::serverOk() + ok);
    EXPECT_EQ(view.list.last(), web_texts::operationDone());

    ASSERT_TRUE(request(fields().user, fields().password,
                        recordedPayload(QDateTime(QDate(2026, 3, 2), QTime(8, 0)), 4, QStringLiteral("31.5")))
                    .ok);
    console.ShowStatistics(fields());
    EXPECT_EQ(lastReply(),
              webserver_texts::statistics(4, 1, 1, QStringLiteral("2026-03-02 08:00:00")) + ok);

    console.SetAdminPassword(fields());
    EXPECT_TRUE(view.list.contains(webserver_texts::adminPasswordSet() + ok)) << view.list.join('\n').toStdString();
    // The password taken from the input box now opens this account's administration page.
    EXPECT_TRUE(get("/ZelkWebData/Admin.asp?UserId=2718281828&AdminPW=Admin5").startsWith("HTTP/1.1 200"));

    console.DeleteServerData(fields());
    EXPECT_EQ(lastReply(), webserver_texts::deleted(1) + ok);
    // The reply reports one removed reading, and the store confirms that none remain.
    EXPECT_EQ(store->figures(fields().user).readings, 0);
}

TEST_P(ConsoleAgainstServer, AnotherPcWithTheSameIdIsRefused)
{
    console.TestServer(fields());
    ConsoleFields intruder = fields();
    // This is the same account number, but not the password that the first test request bound to
    // it.
    intruder.password = QStringLiteral("10_9_9_9");
    console.ShowStatistics(intruder);
    EXPECT_EQ(view.list.value(2), webserver_texts::wrongPassword() + web_texts::replySeparator() +
                                      web_texts::accountRejected());
}

CORVEXA_ON_EVERY_BACKEND(ConsoleAgainstServer);

} // namespace
