/*
 * Tests the online updater: how version texts are padded and compared, how the locator reply
 * yields the update server and base address, how a downloaded updater is checked as a native
 * executable with a valid detached signature, and the whole CheckForUpdate run against the local
 * test server. The run tests pair an OnlineUpdate with a fake view that records its lines,
 * questions and the program it would start, and with a network probe whose reachability a test can
 * switch off. Each fixture run first serves a signed copy of the test binary as updater and offers
 * version 1.2.18, so each case changes only what it needs.
 */
#include "web_fixture.h"

#include "web/online_update.h"
#include "web/update_signature.h"
#include "web/web_texts.h"

#include <QFile>

namespace {

// Reads up to the first 256 KiB of the running test binary through the Linux /proc link, giving a
// real executable of this platform to serve as updater; the result is empty when the link cannot
// be opened, which the tests assert against.
QByteArray thisProgram()
{
    QFile self(QStringLiteral("/proc/self/exe"));
    return self.open(QIODevice::ReadOnly) ? self.read(256 * 1024) : QByteArray();
}

// Builds a 512-byte zero buffer starting with the "MZ" marker of a Windows program, so it looks
// like an executable of another platform.
QByteArray windowsProgram()
{
    QByteArray pe(512, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    pe[24] = 0x40; // what the old check looked at
    return pe;
}

// Own versions are three numbers, each padded to four digits (17 becomes "0017", 12345 stays
// whole). Offered lines accept dot or comma separators, drop a trailing CRLF and keep a fourth
// number unpadded. They give no version when there are fewer than three numbers, or when the line
// is empty or has non-numeric or empty parts.
TEST(UpdateVersions, OwnAndOfferedTexts)
{
    EXPECT_EQ(versionTexts({1, 2, 17}).join(QLatin1Char('-')), QStringLiteral("0001-0002-0017"));
    EXPECT_EQ(versionTexts({12345, 0, 7}).join(QLatin1Char('.')), QStringLiteral("12345.0000.0007"));
    struct Case {
        const char* line;
        const char* expected; // joined with "."; "" = no version
    } cases[] = {
        {"1.2.17", "0001.0002.0017"},
        {"1,2,18", "0001.0002.0018"},
        {"1.2.17.3", "0001.0002.0017.3"},
        {"1.2.17\r\n", "0001.0002.0017"},
        {"2,0", ""},
        {"", ""},
        {"<html>", ""},
        {"1.x.3", ""},
        {"1..3", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QStringList> v = offeredVersion(QString::fromUtf8(c.line));
        EXPECT_EQ(v ? v->join(QLatin1Char('.')) : QString(), QString::fromUtf8(c.expected)) << c.line;
    }
}

TEST(UpdateVersions, ComparisonOfTheTexts)
{
    struct Case {
        std::array<int, 3> own;
        const char* offered;
        bool newer;
    } cases[] = {
        {{1, 2, 17}, "1,2,18", true},     {{1, 2, 17}, "1.2.17", false},
        {{1, 2, 17}, "1.2.16", false},    {{1, 2, 17}, "1.2.17.3", true},
        {{1, 9, 5}, "1.10.0", true},      {{2, 0, 0}, "1.99.99", false},
    };
    // The offered version is dereferenced without a check, so every case here must be a line that
    // offeredVersion accepts.
    for (const auto& c : cases)
        EXPECT_EQ(isNewer(versionTexts(c.own), *offeredVersion(QString::fromUtf8(c.offered))), c.newer)
            << c.offered;
}

TEST(UpdateLocator, AddressAndBase)
{
    EXPECT_EQ(updateServerAddress("SVR2IP=update.example.cn\r\n"), QStringLiteral("update.example.cn"));
    EXPECT_EQ(updateServerAddress("SVR2IP=10.0.0.2\n"), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(updateServerAddress(""), QString());
    EXPECT_EQ(updateBase(QStringLiteral("10.0.0.2"), 81), QStringLiteral("http://10.0.0.2:81/updateOnline/KVR_HID"));
    EXPECT_EQ(updateBase(QStringLiteral("127.0.0.1:8088"), 81),
              QStringLiteral("http://127.0.0.1:8088/updateOnline/KVR_HID"));
}

// The test binary must pass. A Windows-style image, an HTML page and a 12-byte prefix must fail,
// and so must copies whose ELF header is patched at offsets 18-19 (machine) or 16-17 (file type).
TEST(UpdateChecks, ExecutableOfThisPlatform)
{
    const QByteArray self = thisProgram();
    ASSERT_FALSE(self.isEmpty());
    EXPECT_TRUE(isPlatformExecutable(self));
    EXPECT_FALSE(isPlatformExecutable(windowsProgram()));
    EXPECT_FALSE(isPlatformExecutable("<html><body>404</body></html>"));
    EXPECT_FALSE(isPlatformExecutable(self.left(12))); // cut off
    QByteArray otherMachine = self;
    otherMachine[18] = char(40); // ARM
    otherMachine[19] = 0;
    EXPECT_FALSE(isPlatformExecutable(otherMachine));
    QByteArray relocatable = self;
    relocatable[16] = 1; // an object file, not a program
    relocatable[17] = 0;
    EXPECT_FALSE(isPlatformExecutable(relocatable));
}

// Signatures made with the test keys are 64 bytes long. Verification must fail for a one-bit
// change in the data, for the wrong public key, for a signature from another key, for an empty or
// textual signature, and for a key text that is not PEM.
TEST(UpdateChecks, DetachedSignatures)
{
    const TestKeyPair key = generateTestKeyPair();
    const TestKeyPair other = generateTestKeyPair();
    ASSERT_FALSE(key.privatePem.isEmpty());
    const QByteArray data = thisProgram();
    const QByteArray sig = signWithKey(data, key.privatePem);
    ASSERT_EQ(sig.size(), 64);
    EXPECT_TRUE(verifyDetachedSignature(data, sig, key.publicPem));
    QByteArray tampered = data;
    // Flips the lowest bit of byte 100; a single-bit change must already break the signature.
    tampered[100] = char(tampered[100] ^ 1);
    EXPECT_FALSE(verifyDetachedSignature(tampered, sig, key.publicPem));
    EXPECT_FALSE(verifyDetachedSignature(data, sig, other.publicPem));
    EXPECT_FALSE(verifyDetachedSignature(data, signWithKey(data, other.privatePem), key.publicPem));
    EXPECT_FALSE(verifyDetachedSignature(data, QByteArray(), key.publicPem));
    EXPECT_FALSE(verifyDetachedSignature(data, "<html>", key.publicPem));
    EXPECT_FALSE(verifyDetachedSignature(data, sig, "not a key"));
    // The built-in key is a usable key (no test signature matches it).
    EXPECT_FALSE(verifyDetachedSignature(data, sig, builtInUpdateKey()));
}

// Records what OnlineUpdate shows and does instead of acting: its lines, the number of yes/no
// questions, the program and arguments it would start, and whether it asked the program to end.
// answer is the reply given to the close-program question.
class FakeUpdateView : public UpdateView {
public:
    QStringList lines;
    bool answer = true;
    int questions = 0;
    QString startedProgram;
    QStringList startedArguments;
    bool ended = false;

    void addLine(const QString& line) override { lines << line; }
    bool askYesNo(const QString& question, const QString& caption) override
    {
        ++questions;
        // The question and caption are checked inside the fake, so any other prompt fails the test
        // at the moment it is asked.
        EXPECT_EQ(question, web_texts::closeProgramQuestion());
        EXPECT_EQ(caption, web_texts::promptTitle());
        return answer;
    }
    // Always reports that the updater started, without starting anything.
    bool startUpdater(const QString& program, const QStringList& arguments) override
    {
        startedProgram = program;
        startedArguments = arguments;
        return true;
    }
    void endProgram() override { ended = true; }
};

// A probe with a fixed host name and address; reachable is its only switch, used to test a run
// without internet.
class ReachableNetwork : public NetworkProbe {
public:
    bool reachable = true;
    std::optional<QString> hostName() override { return QStringLiteral("pc"); }
    std::optional<QStringList> hostAddresses(const QString&) override { return QStringList{QStringLiteral("10.0.0.3")}; }
    QStringList interfaceAddresses() override { return {}; }
    bool internetReachable() override { return reachable; }
};

class OnlineUpdateTest : public WebFixture {
protected:
    // Each test starts with a fresh key pair, an offered version of 1.2.18 ending in CRLF, and the
    // test binary signed with that key as updater, so an unchanged run goes all the way to
    // starting the updater.
    void SetUp() override
    {
        WebFixture::SetUp();
        key = generateTestKeyPair();
        server.setOfferedVersion("1.2.18\r\n");
        const QByteArray program = thisProgram();
        server.setUpdater(program, signWithKey(program, key.privatePem));
    }

    // Builds a new OnlineUpdate for each run from the fixture's clock, home folder, network and
    // view, points its locator at the test server's svr2ip.txt and gives it the fixture's public
    // key. CheckForUpdate has finished when it returns. own defaults to 1.2.17, one below the
    // offered version.
    void run(std::array<int, 3> own = {1, 2, 17})
    {
        UpdateSource source;
        source.locatorUrl = QStringLiteral("http://%1/svr2ip.txt").arg(server.hostText());
        source.publicKeyPem = key.publicPem;
        OnlineUpdate update(clock, home.context(), network, view, source, own);
        update.CheckForUpdate();
    }
    QString base() const { return QStringLiteral("http://%1/updateOnline/KVR_HID").arg(server.hostText()); }
    QString updaterPath() const { return home.path(QStringLiteral("Update.exe")); }

    TestKeyPair key;
    ReachableNetwork network;
    FakeUpdateView view;
};

// The full path: all six lines in order, exactly one question, and the updater started with the
// base as its only argument. The program must end, the saved updater must be executable, and
// NewVer.txt must hold the server's bytes with CRLF intact.
TEST_F(OnlineUpdateTest, SignedUpdaterIsStartedAndTheProgramEnds)
{
    run();
    const QStringList expected{
        QStringLiteral("获取升级服务器地址成功；"), QStringLiteral("检查当前版本号为：0001-0002-0017"),
        QStringLiteral("在线提供的版本号：0001-0002-0018"), QStringLiteral("您使用的软件需要升级！"),
        QStringLiteral("正在获取升级引擎……"), QStringLiteral("获取到可用的升级引擎！")};
    EXPECT_EQ(view.lines, expected);
    EXPECT_EQ(view.questions, 1);
    EXPECT_EQ(view.startedProgram, updaterPath());
    EXPECT_EQ(view.startedArguments, QStringList{base()});
    EXPECT_TRUE(view.ended);
    EXPECT_TRUE(QFileInfo(updaterPath()).isExecutable());
    EXPECT_EQ(home.readFile(QStringLiteral("NewVer.txt")), QByteArray("1.2.18\r\n"));
}

// The fourth number appears after a dash in the shown text and still counts as newer, so the run
// reaches its end.
TEST_F(OnlineUpdateTest, FourthNumberMakesAVersionNewer)
{
    server.setOfferedVersion("1.2.17.3");
    run();
    ASSERT_GE(view.lines.size(), 3);
    EXPECT_EQ(view.lines.at(2), QStringLiteral("在线提供的版本号：0001-0002-0017-3"));
    EXPECT_TRUE(view.ended);
}

// Answering no stops the run before the updater starts: the last line is updateCancelled and
// endProgram is never called.
TEST_F(OnlineUpdateTest, DecliningKeepsTheProgramRunning)
{
    view.answer = false;
    run();
    EXPECT_EQ(view.lines.last(), web_texts::updateCancelled());
    EXPECT_TRUE(view.startedProgram.isEmpty());
    EXPECT_FALSE(view.ended);
}

// One way the run can stop early: prepare alters the server, using the fixture's key pair where it
// signs; own is the program's version and lastLine is the text the view must show last.
struct StopCase {
    const char* what;
    std::function<void(WebTestServer&, const TestKeyPair&)> prepare;
    std::array<int, 3> own;
    const char* lastLine;
};

// Every early stop must end on its own line, ask nothing and leave the program running. No
// Update.exe may remain in the home folder, so an updater that fails the executable or signature
// check is never kept.
TEST_F(OnlineUpdateTest, EveryStopHasItsLine)
{
    const QByteArray program = thisProgram();
    const StopCase cases[] = {
        {"two-number version", [](WebTestServer& s, const TestKeyPair&) { s.setOfferedVersion("2,0"); },
         {1, 2, 17}, "没有找到最新的版本信息！升级任务被中断退出。"},
        {"no version file", [](WebTestServer& s, const TestKeyPair&) { s.setOfferedVersion(QByteArray()); },
         {1, 2, 17}, "没有找到最新的版本信息！升级任务被中断退出。"},
        {"locator names no server", [](WebTestServer& s, const TestKeyPair&) { s.setLocator(""); },
         {1, 2, 17}, "没有找到最新的版本信息！升级任务被中断退出。"},
        {"same version", [](WebTestServer& s, const TestKeyPair&) { s.setOfferedVersion("1.2.17"); },
         {1, 2, 17}, "已经是最新版本,无须升级！任务完成！"},
        {"older version", [](WebTestServer&, const TestKeyPair&) {}, {1, 3, 0},
         "已经是最新版本,无须升级！任务完成！"},
        {"HTML error page as updater",
         [](WebTestServer& s, const TestKeyPair& k) {
             const QByteArray page = "<html><body><h1>500 Internal Server Error</h1></body></html>";
             s.setUpdater(page, signWithKey(page, k.privatePem));
         },
         {1, 2, 17}, "没有获取到可用的升级引擎！升级任务被中断退出。"},
        {"Windows program, signed",
         [](WebTestServer& s, const TestKeyPair& k) {
             s.setUpdater(windowsProgram(), signWithKey(windowsProgram(), k.privatePem));
         },
         {1, 2, 17}, "没有获取到可用的升级引擎！升级任务被中断退出。"},
        {"signed with another key",
         [program](WebTestServer& s, const TestKeyPair&) {
             // Signs with a freshly generated key whose public half the run never receives.
             s.setUpdater(program, signWithKey(program, generateTestKeyPair().privatePem));
         },
         {1, 2, 17}, "没有获取到可用的升级引擎！升级任务被中断退出。"},
        {"unsigned", [program](WebTestServer& s, const TestKeyPair&) { s.setUpdater(program, QByteArray()); },
         {1, 2, 17}, "没有获取到可用的升级引擎！升级任务被中断退出。"},
        {"signature of another file",
         [program](WebTestServer& s, const TestKeyPair& k) {
             // The signature covers only the first 1000 bytes, so it must fail against the whole
             // file.
             s.setUpdater(program, signWithKey(program.left(1000), k.privatePem));
         },
         {1, 2, 17}, "没有获取到可用的升级引擎！升级任务被中断退出。"},
    };
    // Version, locator and updater are reset before each case, so one case's prepare does not
    // carry over into the next.
    for (const StopCase& c : cases) {
        server.setOfferedVersion("1.2.18\r\n");
        server.setLocator(QByteArray());
        server.setUpdater(program, signWithKey(program, key.privatePem));
        c.prepare(server, key);
        // A fresh view, so lines and questions are counted per case.
        view = FakeUpdateView();
        run(c.own);
        ASSERT_FALSE(view.lines.isEmpty()) << c.what;
        EXPECT_EQ(view.lines.last(), QString::fromUtf8(c.lastLine)) << c.what;
        EXPECT_FALSE(view.ended) << c.what;
        EXPECT_EQ(view.questions, 0) << c.what;
        // Nothing unchecked stays behind to be run.
        EXPECT_FALSE(QFile::exists(updaterPath())) << c.what;
    }
}

// Without internet the only line is needInternet and the server sees no request at all, so
// reachability is checked before any download.
TEST_F(OnlineUpdateTest, WithoutInternetNothingIsFetched)
{
    network.reachable = false;
    run();
    EXPECT_EQ(view.lines, QStringList{web_texts::needInternet()});
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(OnlineUpdateTest, SlowVersionServerTimesOut)
{
    // When the version file is requested, the server switches to holding its answers and the
    // virtual clock jumps 60 s. The download then times out with no real waiting, and the run must
    // stop with noVersionInfo without writing NewVer.txt.
    QObject::connect(&server, &WebTestServer::requestArrived, [this](const QString& path) {
        if (path.endsWith(QStringLiteral("NewVer.txt"))) {
            server.setMode(WebTestServer::Mode::Slow);
            clock.advance(60000); // the download's time-out on the virtual clock
        }
    });
    run();
    EXPECT_EQ(view.lines.last(), web_texts::noVersionInfo());
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("NewVer.txt"))));
}

} // namespace
