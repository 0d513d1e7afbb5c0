/*
 * Tests WebConsole, which reads and writes the publishing settings, reports the network state and
 * runs the server operations (test, delete, statistics, admin password) through a WebClient,
 * showing each step as a line in its view. The fake view records list lines, questions, messages
 * and opened addresses, and replies with preset answers. The fake network reports a fixed host
 * name and an address list a test can change. A normal operation shows a network line and a
 * contacting line, sends a test request first and ends with operationDone.
 */
#include "web_fixture.h"

#include "web/web_console.h"
#include "web/web_texts.h"

namespace {

// inputBox checks its prompt and caption, so only the admin password prompt may use it; it records
// the default text shown and returns answer, which a test may leave empty or absent.
class FakeConsoleView : public ConsoleView {
public:
    QStringList list;
    std::optional<QString> answer;
    QString shownDefault;
    bool yes = true;
    QStringList questions;
    QStringList messages;
    QStringList opened;

    void clearList() override { list.clear(); }
    void addLine(const QString& line) override { list << line; }
    std::optional<QString> inputBox(const QString& prompt, const QString& caption,
                                    const QString& defaultText) override
    {
        EXPECT_EQ(prompt, web_texts::adminPasswordPrompt());
        EXPECT_EQ(caption, web_texts::adminPasswordCaption());
        shownDefault = defaultText;
        return answer;
    }
    bool askYesNo(const QString& question, const QString&) override
    {
        questions << question;
        return yes;
    }
    void showMessage(const QString& text, const QString&) override { messages << text; }
    void openAddress(const QString& address) override { opened << address; }
};

// resolved is what the host name resolves to; setting it to the loopback address alone makes the
// console treat the PC as offline.
class FakeNetwork : public NetworkProbe {
public:
    QStringList resolved{QStringLiteral("192.168.3.40")};
    std::optional<QString> hostName() override { return QStringLiteral("site-pc"); }
    std::optional<QStringList> hostAddresses(const QString&) override { return resolved; }
    QStringList interfaceAddresses() override { return {}; }
    bool internetReachable() override { return true; }
};

class WebConsoleTest : public WebFixture {
protected:
    // Fields that point at the test server with a fixed account and a password in the underscored
    // form of the fake's address; adminLink is derived from the host.
    ConsoleFields fields() const
    {
        ConsoleFields f;
        f.host = server.hostText();
        f.user = QStringLiteral("2718281828");
        f.password = QStringLiteral("192_168_3_40");
        f.adminLink = adminAddress(f.host);
        return f;
    }
    // The status line expected while the fake network is online, built from its host name and
    // resolved address.
    QString networkLine() const { return QStringLiteral("本地计算机名称：site-pc，IP地址：192.168.3.40，已经联网。"); }

    FakeNetwork network;
    FakeConsoleView view;
    WebClient client{clock};
    // Declared after client, network and view, so those members are already built when the console
    // is constructed from them.
    WebConsole console{home.context(), client, network, view};
};

// opening takes host, password and publish from the settings but ignores the saved user name,
// using the InstallationId of the network in its place.
TEST_F(WebConsoleTest, OpeningTakesTheSavedSettingsAndThisPcsId)
{
    configure(QStringLiteral("web.example.cn"), QStringLiteral("typed-by-hand"), QStringLiteral("1_2_3_4"));
    const ConsoleFields f = console.opening();
    EXPECT_EQ(f.host, QStringLiteral("web.example.cn"));
    EXPECT_EQ(f.user, InstallationId(network));
    EXPECT_EQ(f.password, QStringLiteral("1_2_3_4"));
    EXPECT_TRUE(f.publish);
    EXPECT_EQ(f.adminLink, QStringLiteral("http://："));
}

// save writes each field to its own setting key, with publish stored as "1" or "0".
TEST_F(WebConsoleTest, SaveWritesTheFourSettings)
{
    ConsoleFields f = fields();
    f.publish = true;
    console.save(f);
    const AppContext& ctx = home.context();
    EXPECT_EQ(readSetting(ctx, keys::WebSite), f.host);
    EXPECT_EQ(readSetting(ctx, keys::WebUserName), f.user);
    EXPECT_EQ(readSetting(ctx, keys::WebPassWord), f.password);
    EXPECT_EQ(readSetting(ctx, keys::Send2WebYN), QStringLiteral("1"));
    f.publish = false;
    console.save(f);
    EXPECT_EQ(readSetting(ctx, keys::Send2WebYN), QStringLiteral("0"));
}

TEST_F(WebConsoleTest, NetworkStateDecidesSwitchPasswordAndLinks)
{
    ConsoleNetwork online = console.networkState(QStringLiteral("http://web.cn"));
    EXPECT_EQ(online.statusLine, networkLine());
    EXPECT_EQ(online.publishSwitch, ConsoleNetwork::Switch::Enable);
    EXPECT_EQ(online.password, QStringLiteral("192_168_3_40"));
    // The links take the host as typed, scheme and all.
    EXPECT_EQ(online.browseLink, QStringLiteral("http://http://web.cn/ZelkWebData/"));
    EXPECT_EQ(online.adminLink, QStringLiteral("http://http://web.cn/ZelkWebData/Admin.asp"));

    network.resolved = {QStringLiteral("127.0.0.1")};
    const ConsoleNetwork offline = console.networkState(QStringLiteral("web.cn"));
    EXPECT_EQ(offline.publishSwitch, ConsoleNetwork::Switch::Disable);
    EXPECT_EQ(offline.password, QString());
    EXPECT_FALSE(offline.browseLink.has_value());
}

// The reply text and the standard ok message appear joined by a dash, between the contacting line
// and operationDone.
TEST_F(WebConsoleTest, TestServerShowsTheReply)
{
    console.TestServer(fields());
    EXPECT_EQ(view.list, (QStringList{networkLine(), web_texts::contactingServer(),
                                      QStringLiteral("服务器工作正常-服务器正常应答。"),
                                      web_texts::operationDone()}));
}

// With an empty host the emptyHost message follows a dash with nothing before it, and no request
// goes out.
TEST_F(WebConsoleTest, EmptyHostMakesNoRequest)
{
    ConsoleFields f = fields();
    f.host.clear();
    console.ShowStatistics(f);
    EXPECT_EQ(view.list, (QStringList{networkLine(), web_texts::contactingServer(),
                                      QStringLiteral("-服务器地址设置为空。"), web_texts::operationDone()}));
    EXPECT_TRUE(server.requests().empty());
}

// A password of blanks counts as empty. Each of the four operations then leaves only
// accountOrPasswordEmpty and operationDone in the list and sends nothing, even with an admin
// password answer ready.
TEST_F(WebConsoleTest, EveryOperationNeedsAccountAndPassword)
{
    ConsoleFields f = fields();
    f.password = QStringLiteral("  "); // only the loopback address: no password
    view.answer = QStringLiteral("Admin5");
    const std::function<void()> operations[] = {
        [&] { console.TestServer(f); }, [&] { console.DeleteServerData(f); },
        [&] { console.ShowStatistics(f); }, [&] { console.SetAdminPassword(f); }};
    for (const auto& op : operations) {
        op();
        EXPECT_EQ(view.list, (QStringList{web_texts::accountOrPasswordEmpty(), web_texts::operationDone()}));
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebConsoleTest, DeleteAsksFirstAndNeedsAPassedTest)
{
    server.setMode(WebTestServer::Mode::Normal);
    // A separate WebClient on the same clock stores one reading, so that there is something to
    // delete.
    WebClient(clock).WebRequest(server.hostText(), fields().user, fields().password,
                                QStringLiteral("1|a|b|c|d|e|0|0|0|0|0|0|0|0"));
    ASSERT_EQ(server.readings(fields().user).size(), 1);

    // Declining shows only deleteCancelled and operationDone, before any network line, and the
    // reading stays on the server.
    view.yes = false;
    console.DeleteServerData(fields());
    EXPECT_EQ(view.list, (QStringList{web_texts::deleteCancelled(), web_texts::operationDone()}));
    EXPECT_EQ(view.questions, QStringList{web_texts::deleteConfirmQuestion()});
    EXPECT_EQ(server.readings(fields().user).size(), 1);

    // Accepting runs the test and then the delete; the fourth line reports one deleted reading and
    // the server holds none afterwards.
    view.yes = true;
    console.DeleteServerData(fields());
    EXPECT_EQ(view.list.value(3), QStringLiteral("已删除1条测温数据-服务器正常应答。"));
    EXPECT_EQ(view.list.last(), web_texts::operationDone());
    EXPECT_TRUE(server.readings(fields().user).isEmpty());
}

// With the server stopped the test request fails, and neither delete nor statistics goes further:
// each run shows four lines ending in operationDone.
TEST_F(WebConsoleTest, FailedTestStopsDeleteAndStatistics)
{
    server.stop();
    console.DeleteServerData(fields());
    EXPECT_EQ(view.list, (QStringList{networkLine(), web_texts::contactingServer(),
                                      QStringLiteral("-服务器应答错误或无应答。"), web_texts::operationDone()}));
    console.ShowStatistics(fields());
    EXPECT_EQ(view.list.size(), 4);
}

// The statistics come back as the server's reply text on the fourth line.
TEST_F(WebConsoleTest, StatisticsComeInTheReplyText)
{
    console.ShowStatistics(fields());
    EXPECT_EQ(view.list.value(3), QStringLiteral("访问次数：2，测温数据：0条-服务器正常应答。"));
}

// The saved admin password is offered as the default. The new one is saved and sent as operation 3
// even though the test request before it got a garbage reply. After the further-settings question,
// the new password is opened together with the account in the admin setup address.
TEST_F(WebConsoleTest, AdminPasswordIsSavedSentAndOffered)
{
    const SettingKey key = keys::webAdminPassword(fields().user);
    writeSetting(home.context(), key, QStringLiteral("Old12"));
    // The test request fails, operation 3 is sent all the same.
    int seen = 0;
    QObject::connect(&server, &WebTestServer::requestArrived, [&] {
        // The mode is set as each request arrives, before it is answered: the first request gets
        // garbage and every later one a normal reply.
        server.setMode(++seen == 1 ? WebTestServer::Mode::Garbage : WebTestServer::Mode::Normal);
    });
    view.answer = QStringLiteral("New99");
    console.SetAdminPassword(fields());
    EXPECT_EQ(view.shownDefault, QStringLiteral("Old12"));
    EXPECT_EQ(readSetting(home.context(), key), QStringLiteral("New99"));
    EXPECT_EQ(server.adminPassword(fields().user), QStringLiteral("New99"));
    EXPECT_EQ(view.list, (QStringList{networkLine(), web_texts::contactingServer(),
                                      QStringLiteral("-服务器应答错误或无应答。"),
                                      QStringLiteral("管理员密码已设置-服务器正常应答。"),
                                      web_texts::operationDone()}));
    EXPECT_EQ(view.questions, QStringList{web_texts::moreSettingsQuestion()});
    EXPECT_EQ(view.opened, QStringList{adminAddress(server.hostText()) +
                                       QStringLiteral("?UserId=2718281828&AdminPW=New99")});
}

// Both an empty answer and no answer show adminPasswordEmpty, send nothing and keep the saved
// password. The further-settings question still follows and opens the admin page with the saved
// password.
TEST_F(WebConsoleTest, EmptyAdminPasswordIsRefusedButTheQuestionFollows)
{
    const SettingKey key = keys::webAdminPassword(fields().user);
    writeSetting(home.context(), key, QStringLiteral("Kept7"));
    for (const std::optional<QString>& answer : {std::optional<QString>(QString()), std::optional<QString>()}) {
        // A fresh view for each answer, so messages, questions and opened addresses are checked
        // per run.
        view = FakeConsoleView();
        view.answer = answer;
        console.SetAdminPassword(fields());
        EXPECT_EQ(view.messages, QStringList{web_texts::adminPasswordEmpty()});
        EXPECT_EQ(view.questions, QStringList{web_texts::moreSettingsQuestion()});
        EXPECT_EQ(view.opened, QStringList{adminAddress(server.hostText()) +
                                           QStringLiteral("?UserId=2718281828&AdminPW=Kept7")});
        EXPECT_EQ(readSetting(home.context(), key), QStringLiteral("Kept7"));
    }
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
