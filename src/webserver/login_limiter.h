#pragma once

#include "common/clock.h"

#include <QHash>
#include <QString>

#include <vector>

// Limits password attempts per key (an account and a client address, or a
// client address alone): after `maxFailures` failures within `windowMs` the
// key is locked for `lockMs`, during which attempts are refused unchecked.
// At most `maxTracked` keys are followed; when that many are busy, keys that
// are not locked are forgotten first, the one idle longest first. Time comes
// from the program's clock.
class LoginLimiter {
public:
    struct Limits {
        int maxFailures = 5;
        qint64 windowMs = 15 * 60 * 1000;
        qint64 lockMs = 15 * 60 * 1000;
        qsizetype maxTracked = 10'000;
    };

    explicit LoginLimiter(Clock& clock, Limits limits);

    // Milliseconds the key stays locked; 0 when an attempt may be checked.
    qint64 lockedForMs(const QString& key);
    // Counts a failed attempt; true when it locks the key.
    bool recordFailure(const QString& key);
    // A correct password forgets the key's failures.
    void recordSuccess(const QString& key);

    qsizetype trackedKeys() const { return keys_.size(); }
    const Limits& limits() const { return limits_; }

private:
    struct Entry {
        std::vector<qint64> failures; // times of the failures within the window, oldest first (a few)
        qint64 lockedUntil = 0;
        qint64 lastSeen = 0;
    };
    void forgetOld(Entry& e, qint64 now) const;
    void makeRoom(qint64 now);

    Clock& clock_;
    Limits limits_;
    QHash<QString, Entry> keys_;
};

// The part of a client address that counts as one client: an IPv4 address
// as it is, an IPv6 address by its /64 network (one machine easily has many
// addresses within it).
QString clientKey(const QString& peer);
