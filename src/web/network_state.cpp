/*
 * Reports this PC's network identity and reachability for the web features. SystemNetwork answers
 * the NetworkProbe questions from gethostname, an IPv4 getaddrinfo lookup, Qt's interface list and
 * /proc/net/route. ChkConnect combines the first three into a state, an address, a status line and
 * a publishing password. IsInternetConnected passes on the route check, and InstallationId hashes
 * the machine id file, or the host name when that is blank, into a ten-digit text. Each function
 * takes the probe as a parameter, so a fake probe can drive all of them without touching the
 * system.
 */
#include "web/network_state.h"

#include "web/web_texts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>

#include <algorithm>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

bool isLoopback(const QString& address)
{
    return address.startsWith(QStringLiteral("127."));
}

} // namespace

std::optional<QString> SystemNetwork::hostName()
{
    char name[256] = {};
    // The buffer is zeroed and gethostname gets one byte less than its size, so the last byte
    // always stays a terminator even for a truncated name; an empty name is treated as failure.
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return std::nullopt;
    return QString::fromLocal8Bit(name);
}

std::optional<QStringList> SystemNetwork::hostAddresses(const QString& name)
{
    addrinfo hints{};
    // Restricting the lookup to IPv4 and one socket type keeps IPv6 entries out and avoids one
    // entry per socket type for the same address.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.toLocal8Bit().constData(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    QStringList addresses;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            addresses << QString::fromLatin1(text);
    }
    // The list is freed on every path that got one; the early return above only happens when
    // getaddrinfo allocated nothing.
    freeaddrinfo(found);
    // An address returned twice counts once, and an empty result is reported like a failed lookup,
    // so callers never see an empty list.
    addresses.removeDuplicates();
    if (addresses.isEmpty())
        return std::nullopt;
    return addresses;
}

QStringList SystemNetwork::interfaceAddresses()
{
    QStringList addresses;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        // Interfaces that are down, not running or loopback are skipped; the result keeps Qt's
        // interface order and may be empty.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                addresses << ip.toString();
        }
    }
    return addresses;
}

bool SystemNetwork::internetReachable()
{
    QFile routes(QStringLiteral("/proc/net/route"));
    // A route table that cannot be opened is read as no route.
    if (!routes.open(QIODevice::ReadOnly))
        return false;
    return hasDefaultRoute(QString::fromLatin1(routes.readAll()));
}

bool hasDefaultRoute(const QString& routeTable)
{
    // Columns: Iface Destination Gateway Flags ...; destination 00000000 is
    // the default route, flag 0x1 means the route is up.
    const QStringList lines = routeTable.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 to skip the table's header line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cols = lines.at(i).split(QRegularExpression(QStringLiteral("\\s+")),
                                                   Qt::SkipEmptyParts);
        // Short lines and the loopback interface never count, even with a default destination.
        if (cols.size() < 4 || cols.at(0) == QStringLiteral("lo"))
            continue;
        bool ok = false;
        // Flags are hexadecimal text: "0003" gives 3, whose 0x1 bit is set, so a line "eth0
        // 00000000 … 0003" is a default route. A flags column that does not parse never matches.
        const uint flags = cols.at(3).toUInt(&ok, 16);
        if (cols.at(1) == QStringLiteral("00000000") && ok && (flags & 0x1))
            return true;
    }
    return false;
}

ConnectionCheck ChkConnect(NetworkProbe& probe)
{
    ConnectionCheck check;
    const std::optional<QString> name = probe.hostName();
    std::optional<QStringList> addresses;
    // The address lookup only runs when a name was obtained; either failure gives NoAdapter with
    // empty name and address and publishPassword left empty (nullopt).
    if (name)
        addresses = probe.hostAddresses(*name);
    if (!name || !addresses) {
        check.state = ConnectionCheck::State::NoAdapter;
    } else {
        QStringList list = *addresses;
        const bool onlyLoopback =
            std::all_of(list.cbegin(), list.cend(), [](const QString& a) { return isLoopback(a); });
        if (onlyLoopback) {
            list = probe.interfaceAddresses();
            if (list.isEmpty())
                list = QStringList{QStringLiteral("127.0.0.1")};
        }
        check.hostName = *name;
        check.address = list.last();
        const bool offline = check.address == QStringLiteral("127.0.0.1");
        check.state = offline ? ConnectionCheck::State::Offline : ConnectionCheck::State::Online;
        check.publishPassword =
            offline ? QString() : QString(check.address).replace(QLatin1Char('.'), QLatin1Char('_'));
    }
    const QString stateText = check.state == ConnectionCheck::State::Online    ? web_texts::online()
                              : check.state == ConnectionCheck::State::Offline ? web_texts::offline()
                                                                               : web_texts::noAdapter();
    // The line is built for every state; for NoAdapter the name and address parts are empty.
    check.line = web_texts::hostNamePrefix() + check.hostName + web_texts::addressPrefix() +
                 check.address + web_texts::stateSeparator() + stateText;
    return check;
}

bool IsInternetConnected(NetworkProbe& probe)
{
    return probe.internetReachable();
}

QString installationIdFrom(const QByteArray& machineId, const QString& hostName)
{
    // The prefixes keep the two sources apart, so a host name whose text equals some machine id
    // still hashes to a different value.
    const QByteArray source = machineId.trimmed().isEmpty()
                                  ? QByteArrayLiteral("host:") + hostName.toUtf8()
                                  : QByteArrayLiteral("machine:") + machineId.trimmed();
    const QByteArray digest = QCryptographicHash::hash(source, QCryptographicHash::Sha256);
    // The first eight digest bytes are read big-endian into 64 bits, then reduced modulo 10^10 and
    // zero-padded: a remainder of 42 gives "0000000042".
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(digest.at(i));
    // Ten digits: short enough to read out on the telephone.
    return QStringLiteral("%1").arg(value % 10000000000ULL, 10, 10, QLatin1Char('0'));
}

QString InstallationId(NetworkProbe& probe)
{
    QByteArray machineId;
    // A file that exists but is blank does not end the search; if both are blank or missing,
    // installationIdFrom falls back to the host name.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            machineId = file.readAll();
            if (!machineId.trimmed().isEmpty())
                break;
        }
    }
    return installationIdFrom(machineId, probe.hostName().value_or(QString()));
}
