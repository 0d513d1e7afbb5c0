#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What this PC's network looks like: its name, its IPv4 addresses and whether
// it has a way to the internet. The program asks SystemNetwork; tests give a
// fake.
class NetworkProbe {
public:
    virtual ~NetworkProbe() = default;
    // The local host name; nothing when it cannot be obtained.
    virtual std::optional<QString> hostName() = 0;
    // The IPv4 addresses the name resolves to, in the resolver's order;
    // nothing when the lookup fails.
    virtual std::optional<QStringList> hostAddresses(const QString& name) = 0;
    // IPv4 addresses of the network interfaces that are up, loopback excluded.
    virtual QStringList interfaceAddresses() = 0;
    // The operating system's view: true when there is a route to the internet.
    virtual bool internetReachable() = 0;
};

// gethostname/getaddrinfo, the interface list and the routing table.
class SystemNetwork final : public NetworkProbe {
public:
    std::optional<QString> hostName() override;
    std::optional<QStringList> hostAddresses(const QString& name) override;
    QStringList interfaceAddresses() override;
    bool internetReachable() override;
};

// The result of ChkConnect.
struct ConnectionCheck {
    enum class State { Online, Offline, NoAdapter };
    State state = State::NoAdapter;
    QString hostName;
    QString address; // the address used, "a.b.c.d"
    QString line;    // "本地计算机名称：…，IP地址：…，" + state text
    // The PublishPassword found ("192_168_1_20"; "" with only the loopback
    // address); nothing when the lookup failed (the caller keeps its own).
    std::optional<QString> publishPassword;
};

// Looks up the host name and its IPv4 addresses and uses the last one. Many
// systems resolve their own name to a loopback address (127.0.1.1 on Debian)
// even when the PC is on a network; then the addresses of the running
// network interfaces are used instead, and with none of those the PC has only
// 127.0.0.1.
ConnectionCheck ChkConnect(NetworkProbe& probe);

// True when the system has a route to the internet (used by the online update).
bool IsInternetConnected(NetworkProbe& probe);

// True when the routing table (the text of /proc/net/route) has a default
// route over an interface other than the loopback.
bool hasDefaultRoute(const QString& routeTable);

// A digit text that identifies this PC and stays the same from run to run:
// derived from the system's machine id (/etc/machine-id), or from the host
// name where there is none. `machineId` is the content of that file.
QString installationIdFrom(const QByteArray& machineId, const QString& hostName);
QString InstallationId(NetworkProbe& probe);
