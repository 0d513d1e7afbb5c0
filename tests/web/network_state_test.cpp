/*
 * Tests how the host's network state is classified and reported. FakeNetwork stands in for
 * NetworkProbe and returns whatever the test sets. ChkConnect turns those answers into a state, a
 * Chinese status line and an optional publish password. hasDefaultRoute reads routing-table text
 * in the Linux /proc/net/route layout. installationIdFrom derives a ten-digit id from a machine
 * id, falling back to the host name.
 */
#include "web/network_state.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Each override returns its matching field unchanged; hostAddresses ignores the name it is asked
// about.
class FakeNetwork : public NetworkProbe {
public:
    std::optional<QString> name;
    std::optional<QStringList> resolved;
    QStringList interfaces;
    bool reachable = false;

    std::optional<QString> hostName() override { return name; }
    std::optional<QStringList> hostAddresses(const QString&) override { return resolved; }
    QStringList interfaceAddresses() override { return interfaces; }
    bool internetReachable() override { return reachable; }
};

struct CheckCase {
    const char* what;
    std::optional<QString> name;
    std::optional<QStringList> resolved;
    QStringList interfaces;
    ConnectionCheck::State state;
    const char* line;
    // Absent and empty differ here. Offline cases expect an empty but present password, while
    // no-adapter cases expect none at all.
    std::optional<QString> password;
};

TEST(ChkConnect, StatesLinesAndPasswords)
{
    const CheckCase cases[] = {
        {"only the loopback address", QStringLiteral("site-pc"), QStringList{QStringLiteral("127.0.0.1")},
         {}, ConnectionCheck::State::Offline,
         "本地计算机名称：site-pc，IP地址：127.0.0.1，没有联网。", QString()},
        {"the last address of the name is used", QStringLiteral("site-pc"),
         QStringList{QStringLiteral("10.1.1.5"), QStringLiteral("192.168.1.20")}, {},
         ConnectionCheck::State::Online, "本地计算机名称：site-pc，IP地址：192.168.1.20，已经联网。",
         QStringLiteral("192_168_1_20")},
        {"a name resolved to loopback on a networked PC", QStringLiteral("deb"),
         QStringList{QStringLiteral("127.0.1.1")}, {QStringLiteral("172.16.0.9")},
         ConnectionCheck::State::Online, "本地计算机名称：deb，IP地址：172.16.0.9，已经联网。",
         QStringLiteral("172_16_0_9")},
        {"a name resolved to loopback without networks", QStringLiteral("deb"),
         QStringList{QStringLiteral("127.0.1.1")}, {}, ConnectionCheck::State::Offline,
         "本地计算机名称：deb，IP地址：127.0.0.1，没有联网。", QString()},
        {"no host name", std::nullopt, std::nullopt, {QStringLiteral("10.0.0.1")},
         ConnectionCheck::State::NoAdapter, "本地计算机名称：，IP地址：，可能无网卡。", std::nullopt},
        {"name without addresses", QStringLiteral("pc"), std::nullopt, {},
         ConnectionCheck::State::NoAdapter, "本地计算机名称：，IP地址：，可能无网卡。", std::nullopt},
    };
    for (const CheckCase& c : cases) {
        FakeNetwork net;
        net.name = c.name;
        net.resolved = c.resolved;
        net.interfaces = c.interfaces;
        const ConnectionCheck check = ChkConnect(net);
        EXPECT_EQ(check.state, c.state) << c.what;
        EXPECT_EQ(check.line, QString::fromUtf8(c.line)) << c.what;
        EXPECT_EQ(check.publishPassword, c.password) << c.what;
    }
}

TEST(ChkConnect, LoopbackLineShowsTheOfflineMark)
{
    FakeNetwork net;
    net.name = QStringLiteral("pc");
    net.resolved = QStringList{QStringLiteral("127.0.0.1")};
    const QString line = ChkConnect(net).line;
    // The main screen's internet indicator looks for this text.
    EXPECT_TRUE(line.endsWith(QStringLiteral("127.0.0.1，没有联网。")));
    EXPECT_TRUE(line.contains(QStringLiteral("127.0.0.1")));
}

// Only a usable default route counts. That means Destination 00000000, a Flags value with the up
// bit (0003 passes, 0002 fails), and an interface other than lo. A header with no rows gives
// false.
TEST(InternetState, DefaultRouteOfTheRoutingTable)
{
    const QString header =
        QStringLiteral("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n");
    struct Case {
        const char* what;
        QString table;
        bool expected;
    } cases[] = {
        {"default route over eth0",
         header + QStringLiteral("eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\n"
                                 "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n"),
         true},
        {"only a local network", header + QStringLiteral("eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"),
         false},
        {"default route that is down", header + QStringLiteral("wlan0\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\n"),
         false},
        {"default route over the loopback", header + QStringLiteral("lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n"),
         false},
        {"empty table", header, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasDefaultRoute(c.table), c.expected) << c.what;
}

// Trailing whitespace in the machine id is ignored: "...\n" and the bare id match, and "" matches
// " \n". A machine id overrides the host name, which only matters when the id is blank.
TEST(InstallationId, StableDigitsPerMachine)
{
    const QString a = installationIdFrom("4c4c4544004a3010804cb4c04f4d3332\n", QStringLiteral("pc1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{10}$")).match(a).hasMatch()) << a.toStdString();
    // The same machine id gives the same id whatever the host name.
    EXPECT_EQ(a, installationIdFrom("4c4c4544004a3010804cb4c04f4d3332", QStringLiteral("other")));
    EXPECT_NE(a, installationIdFrom("4c4c4544004a3010804cb4c04f4d3333", QStringLiteral("pc1")));
    // Without a machine id the host name decides.
    EXPECT_EQ(installationIdFrom("", QStringLiteral("pc1")), installationIdFrom(" \n", QStringLiteral("pc1")));
    EXPECT_NE(installationIdFrom("", QStringLiteral("pc1")), installationIdFrom("", QStringLiteral("pc2")));
    // The running system gives the same id twice.
    SystemNetwork system;
    // The real probe must give a repeatable id, not one that changes between calls.
    EXPECT_EQ(InstallationId(system), InstallationId(system));
}

} // namespace
