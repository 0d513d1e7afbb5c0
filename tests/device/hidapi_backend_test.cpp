/*
 * Drives HidapiBackend over the scripted hidapi functions and a device monitor that tests fire by
 * hand, checking which paths are opened, which bytes are written and which events reach the
 * callbacks. Each fixture resets the shared hid record before and after, and gives the backend a
 * lock folder in a temporary home, so that two backends can compete for one line. The tests expect
 * events to be queued on the virtual clock and to run only from processEvents or advance, so many
 * of them check the log both before and after events run. The last two tests put a UsbLink on top
 * of the backend.
 */
#include "device/fake_hidapi.h"
#include "device/hidapi/hidapi_backend.h"
#include "device/usb_link.h"

#include "common/virtual_clock.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class FakeMonitor final : public DeviceMonitor {
public:
    void start(std::function<void()> changed) override
    {
        // Keeps the callback and marks the monitor running; fire() calls it only while running, so
        // udev news after stop() is dropped.
        changed_ = std::move(changed);
        running = true;
    }
    void stop() override { running = false; }
    // udev saw a hidraw device arrive or leave.
    void fire()
    {
        if (running)
            changed_();
    }
    bool running = false;

private:
    std::function<void()> changed_;
};

std::vector<unsigned char> bytes(std::initializer_list<int> values, std::size_t size = 64)
{
    // Values are cut to bytes and padded with zeros up to size, 64 by default.
    std::vector<unsigned char> v;
    for (int x : values)
        v.push_back(static_cast<unsigned char>(x));
    v.resize(size, 0);
    return v;
}

class HidapiBackendTest : public ::testing::Test {
protected:
    HidapiBackendTest()
    {
        fakeHid().reset();
        auto m = std::make_unique<FakeMonitor>();
        // The backend takes ownership of the monitor; this raw pointer stays valid until backend
        // is reset.
        monitor = m.get();
        backend = std::make_unique<HidapiBackend>(clock, std::move(m));
        backend->setLockFolder(locks.context().programFolder());
    }
    ~HidapiBackendTest() override
    {
        // The backend is destroyed first so that it closes its handle before the record is
        // cleared.
        backend.reset();
        fakeHid().reset();
    }

    void connect()
    {
        // Every callback appends to log, so tests compare the order of events as a list of
        // strings; report also keeps the bytes.
        Transport::Events e;
        e.plugged = [this] { log.push_back("plugged"); };
        e.unplugged = [this] { log.push_back("unplugged"); };
        e.changed = [this] { log.push_back("changed"); };
        e.accessDenied = [this](const std::string& node) { log.push_back("denied " + node); };
        e.report = [this](const HidPayload& p) {
            reports.emplace_back(p.begin(), p.end());
            log.push_back("report");
        };
        backend->connect(std::move(e));
    }

    TempHome locks;
    VirtualClock clock;
    FakeMonitor* monitor = nullptr;
    std::unique_ptr<HidapiBackend> backend;
    std::vector<std::string> log;
    std::vector<std::vector<unsigned char>> reports;
};

TEST_F(HidapiBackendTest, OpensTheLineAndAnnouncesItWhereEventsRun)
{
    fakeHid().attach(0x0531, 0x0002, "/dev/hidraw0"); // same vendor, other product
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw3");
    connect();
    // Only the path with product 0x0001 is opened; the other product of the same vendor is never
    // tried.
    EXPECT_EQ(fakeHid().opened, std::vector<std::string>{"/dev/hidraw3"});
    EXPECT_TRUE(backend->devicePresent());
    EXPECT_TRUE(log.empty()) << "no event from inside connect()";
    clock.processEvents();
    EXPECT_EQ(log, std::vector<std::string>{"plugged"});
}

TEST_F(HidapiBackendTest, WritesReportIdZeroAndTheSixtyFourBytes)
{
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw3");
    connect();
    HidPayload payload{};
    payload[0] = 240;
    payload[1] = 241;
    payload[63] = 7;
    backend->write(payload);
    ASSERT_EQ(fakeHid().writes.size(), 1u);
    // hid_write must get 65 bytes: a leading report ID 0, then the 64 payload bytes unchanged.
    std::vector<unsigned char> expected = {0};
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(fakeHid().writes[0], expected);
}

TEST_F(HidapiBackendTest, WritesWithoutTheLineAreLost)
{
    // Nothing is attached, so there is no handle and the write cannot reach hid_write.
    connect();
    backend->write(HidPayload{});
    EXPECT_TRUE(fakeHid().writes.empty());
    EXPECT_FALSE(backend->devicePresent());
}

TEST_F(HidapiBackendTest, ReadsArriveInOrderOnlyWhereEventsRun)
{
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw3");
    connect();
    clock.processEvents();
    fakeHid().queueReport(bytes({246, 247, 248, 1}));
    fakeHid().queueReport(bytes({246, 247, 248, 2}));
    fakeHid().queueReport(bytes({246, 247, 248, 3}, 10)); // a short read
    // sleepMs moves time without running events, so the three queued reports stay unread.
    clock.sleepMs(50);
    EXPECT_TRUE(reports.empty()) << "nothing is read while no events run";
    clock.processEvents();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], bytes({246, 247, 248, 1}));
    EXPECT_EQ(reports[1], bytes({246, 247, 248, 2}));
    EXPECT_EQ(reports[2], bytes({246, 247, 248, 3})) << "a short report is filled with zeros";
    // Each read asks for the full 64 bytes; the 10-byte report is returned zero-filled to 64.
    EXPECT_EQ(fakeHid().lastReadLength, 64u);
}

TEST_F(HidapiBackendTest, ReadErrorMeansTheLineHasGone)
{
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw3");
    connect();
    clock.processEvents();
    // A -1 read is queued ahead of a report and the device is removed, so the error closes the
    // handle and the report behind it never reaches the callbacks.
    fakeHid().reads.push_back({-1, {}});
    fakeHid().queueReport(bytes({9}));
    fakeHid().detachAll();
    clock.advance(20);
    EXPECT_EQ(log, (std::vector<std::string>{"plugged", "unplugged"}));
    EXPECT_EQ(fakeHid().openHandles, 0);
    EXPECT_FALSE(backend->devicePresent());
    // udev reports the removal afterwards: nothing more to announce.
    monitor->fire();
    clock.processEvents();
    // The later udev event only adds changed; no second unplugged is announced.
    EXPECT_EQ(log, (std::vector<std::string>{"plugged", "unplugged", "changed"}));
}

TEST_F(HidapiBackendTest, LineBackBeforeUdevToldIsOpenedAgainAfterAReadError)
{
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw3");
    connect();
    clock.processEvents();
    // Unplugged and plugged back at once: the old handle fails, no udev event
    // has been taken in yet, and the line is listed again.
    fakeHid().reads.push_back({-1, {}});
    clock.advance(20);
    EXPECT_EQ(log, (std::vector<std::string>{"plugged", "unplugged"}));
    EXPECT_EQ(fakeHid().openHandles, 0);
    clock.advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"plugged", "unplugged", "plugged"}));
    EXPECT_EQ(fakeHid().openHandles, 1);
    fakeHid().queueReport(bytes({246, 247, 248}));
    clock.advance(10);
    EXPECT_EQ(log.back(), "report") << "reports flow again through the new handle";
}

TEST_F(HidapiBackendTest, NoEventOutlivesTheBackend)
{
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw3");
    connect(); // queues the plug event
    // Both connect and fire queue events, so something is pending when the backend is destroyed.
    monitor->fire();
    ASSERT_GT(clock.pendingEvents(), 0u);
    backend.reset();
    EXPECT_EQ(clock.pendingEvents(), 0u) << "a queued event would run on a destroyed backend";
    clock.advance(2000);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(fakeHid().openHandles, 0);
}

TEST_F(HidapiBackendTest, PlugAndUnplugFromTheMonitor)
{
    connect();
    clock.processEvents();
    EXPECT_TRUE(log.empty()) << "nothing attached at start";

    fakeHid().attach(0x0531, 0x0002, "/dev/hidraw1"); // not our line
    monitor->fire();
    clock.processEvents();
    EXPECT_EQ(log, std::vector<std::string>{"changed"});

    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw2");
    monitor->fire();
    clock.processEvents();
    // Every fire gives changed; plugged follows only once the line with product 0x0001 is
    // attached.
    EXPECT_EQ(log, (std::vector<std::string>{"changed", "changed", "plugged"}));
    EXPECT_EQ(fakeHid().openHandles, 1);

    // Removes /dev/hidraw2, the opened line, so the next fire must close it.
    fakeHid().attached.pop_back();
    monitor->fire();
    clock.processEvents();
    EXPECT_EQ(log.back(), "unplugged");
    EXPECT_EQ(fakeHid().openHandles, 0);
}

TEST_F(HidapiBackendTest, LineThatCannotBeOpenedYetIsTriedEverySecond)
{
    // false makes each open fail with openErrno 0, which is not a permission refusal, so nothing
    // is logged.
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw2", false);
    connect();
    clock.advance(999);
    EXPECT_TRUE(log.empty());
    fakeHid().attached[0].openable = true;
    // Opens are retried every 1000 ms: the try at 1000 ms succeeds, making two opens in all.
    clock.advance(1);
    clock.processEvents();
    EXPECT_EQ(log, std::vector<std::string>{"plugged"});
    EXPECT_EQ(fakeHid().opened.size(), 2u);
}

TEST_F(HidapiBackendTest, PermissionRefusalIsToldOnceAndTheLineOpensOnceAllowed)
{
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw2", false);
    fakeHid().attached[0].openErrno = EACCES;
    connect();
    clock.processEvents();
    EXPECT_EQ(log, std::vector<std::string>{"denied /dev/hidraw2"});
    clock.advance(3000); // three more refused tries: nothing more to tell
    clock.processEvents();
    EXPECT_EQ(log, std::vector<std::string>{"denied /dev/hidraw2"});
    // One try at connect and three more in 3000 ms give four recorded opens.
    EXPECT_EQ(fakeHid().opened.size(), 4u);
    fakeHid().attached[0].openable = true; // the device rule took effect
    clock.advance(1000);
    clock.processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"denied /dev/hidraw2", "plugged"}));
}

TEST_F(HidapiBackendTest, OtherOpenFailuresAreNotReportedAsMissingPermission)
{
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw2", false);
    // EBUSY refusals are retried silently: no denied event and no plugged.
    fakeHid().attached[0].openErrno = EBUSY;
    connect();
    clock.advance(2000);
    clock.processEvents();
    EXPECT_TRUE(log.empty());
}

TEST_F(HidapiBackendTest, ALineInUseByAnotherProgramIsLeftAloneUntilItIsFree)
{
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw3");
    // Another copy of the program (its own backend, its own ProgramFolder)
    // drives the line.
    VirtualClock otherClock;
    HidapiBackend other(otherClock, std::make_unique<FakeMonitor>());
    // Both backends share one lock folder, so the lock the other backend holds keeps this one from
    // opening the line.
    other.setLockFolder(locks.context().programFolder());
    // Connecting with no callbacks still opens the line at once, giving the single recorded open.
    other.connect({});
    ASSERT_EQ(fakeHid().opened.size(), 1u);

    connect();
    clock.advance(3000);
    EXPECT_EQ(fakeHid().opened.size(), 1u) << "the line is never opened twice";
    EXPECT_TRUE(backend->lineInUseElsewhere());
    EXPECT_TRUE(log.empty());

    other.disconnect();
    // Once the other backend has disconnected, the next one-second retry opens the line.
    clock.advance(1000);
    EXPECT_EQ(fakeHid().opened.size(), 2u);
    EXPECT_FALSE(backend->lineInUseElsewhere());
    EXPECT_EQ(log, std::vector<std::string>{"plugged"});
}

TEST_F(HidapiBackendTest, DisconnectDropsQueuedEventsAndClosesTheLine)
{
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw3");
    connect();
    // The report is queued before disconnect and stays in the hid record, so the reconnect below
    // delivers it right after plugged.
    fakeHid().queueReport(bytes({1}));
    backend->disconnect();
    clock.advance(100);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(fakeHid().openHandles, 0);
    // disconnect stops the monitor as well, so udev news no longer reaches the backend.
    EXPECT_FALSE(monitor->running);
    backend->write(HidPayload{});
    EXPECT_TRUE(fakeHid().writes.empty());
    // The line is still attached: a reconnect opens and announces it again.
    connect();
    clock.advance(10);
    EXPECT_EQ(log, (std::vector<std::string>{"plugged", "report"}));
}

TEST_F(HidapiBackendTest, LinkAnswersKeepAliveThroughTheRealBackend)
{
    TempHome home;
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw3");
    UsbLink link(clock, *backend, home.context());
    link.StartLink();
    link.WaitSeconds(1);
    EXPECT_EQ(link.connectionText(), QString::fromUtf8("已连接"));
    ASSERT_EQ(fakeHid().writes.size(), 1u);
    // The link's first write on plug-in is 65 bytes: report ID 0, then 240, 241, 243, 102, 24 and
    // zeros.
    EXPECT_EQ(fakeHid().writes[0], bytes({0, 240, 241, 243, 102, 24, 0, 0, 0}, 65));

    // The first report is answered with a write ending in 200 and kept out of the text; only the
    // second report is appended to it.
    fakeHid().queueReport(bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    fakeHid().queueReport(bytes({246, 247, 248, 12, 34}));
    link.WaitSeconds(1);
    ASSERT_EQ(fakeHid().writes.size(), 2u);
    EXPECT_EQ(fakeHid().writes[1], bytes({0, 240, 241, 243, 200, 0, 0, 0, 0}, 65));
    EXPECT_TRUE(link.myIndt_Str().startsWith(QStringLiteral("246,247,248,12,34,0,")));
    // Only the 64 bytes of the second report are counted.
    EXPECT_EQ(link.receivedByteCount(), 64);
}

TEST_F(HidapiBackendTest, LinkTellsTheOperatorWhyAnAttachedLineStaysClosed)
{
    struct StatusBox final : UsbLinkObserver {
        // Collects every status text the link passes to its observers.
        void statusText(const QString& text) override { texts << text; }
        QStringList texts;
    } box;
    TempHome home;
    fakeHid().attach(0x0531, 0x0001, "/dev/hidraw5", false);
    fakeHid().attached[0].openErrno = EACCES;
    UsbLink link(clock, *backend, home.context());
    link.addObserver(&box);
    link.StartLink();
    // Three seconds of refused opens must give exactly one status text, the one naming the refused
    // node.
    link.WaitSeconds(3);
    EXPECT_EQ(box.texts, QStringList{usbAccessDeniedText(QStringLiteral("/dev/hidraw5"))});
    EXPECT_TRUE(box.texts.value(0).contains(QStringLiteral("/dev/hidraw5")));
    EXPECT_TRUE(box.texts.value(0).contains(QStringLiteral("60-corvexa-adapter.rules")));
    EXPECT_EQ(link.connectionText(), QString::fromUtf8("未连接"));
    link.removeObserver(&box);
}

} // namespace
