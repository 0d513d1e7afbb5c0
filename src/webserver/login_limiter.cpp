#include "webserver/login_limiter.h"

#include <QHostAddress>

#include <algorithm>

LoginLimiter::LoginLimiter(Clock& clock, Limits limits) : clock_(clock), limits_(limits) {}

void LoginLimiter::forgetOld(Entry& e, qint64 now) const
{
    const auto recent = std::find_if(e.failures.begin(), e.failures.end(),
                                     [&](qint64 t) { return now - t < limits_.windowMs; });
    e.failures.erase(e.failures.begin(), recent);
}

qint64 LoginLimiter::lockedForMs(const QString& key)
{
    const auto it = keys_.constFind(key);
    if (it == keys_.constEnd())
        return 0;
    return std::max<qint64>(0, it->lockedUntil - clock_.monotonicMs());
}

void LoginLimiter::makeRoom(qint64 now)
{
    // Keys that are neither locked nor hold a recent failure are worth nothing.
    keys_.removeIf([&](const auto& entry) {
        const Entry& e = entry.value();
        return e.lockedUntil <= now && (e.failures.empty() || now - e.failures.back() >= limits_.windowMs);
    });
    if (keys_.size() < limits_.maxTracked)
        return;
    // All busy: a lock-out is kept longest, so that a flood of new keys cannot
    // wash it out; among equals the key idle longest goes.
    const auto rank = [now](const Entry& e) { return std::pair(e.lockedUntil > now, e.lastSeen); };
    auto victim = keys_.begin();
    for (auto it = keys_.begin(); it != keys_.end(); ++it) {
        if (rank(*it) < rank(*victim))
            victim = it;
    }
    keys_.erase(victim);
}

bool LoginLimiter::recordFailure(const QString& key)
{
    const qint64 now = clock_.monotonicMs();
    if (!keys_.contains(key) && keys_.size() >= limits_.maxTracked)
        makeRoom(now);
    Entry& e = keys_[key];
    e.lastSeen = now;
    forgetOld(e, now);
    e.failures.push_back(now);
    if (int(e.failures.size()) < limits_.maxFailures)
        return false;
    e.failures.clear();
    e.lockedUntil = now + limits_.lockMs;
    return true;
}

void LoginLimiter::recordSuccess(const QString& key)
{
    keys_.remove(key);
}

QString clientKey(const QString& peer)
{
    QHostAddress address(peer);
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4).toString();
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return peer;
    Q_IPV6ADDR bytes = address.toIPv6Address();
    std::fill(bytes.c + 8, bytes.c + 16, quint8(0));
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}
