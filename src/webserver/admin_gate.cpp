/*
 * Decides an administration login. An empty password is no attempt, and a running lock-out refuses
 * before the password is checked. A match against the stored hash is allowed; a mismatch counts
 * against both the account-at-client key and the client key.
 */
#include "webserver/admin_gate.h"

#include "webserver/password_hash.h"

#include <algorithm>

AdminGate::AdminGate(Clock& clock, LoginLimiter::Limits perAccount, LoginLimiter::Limits perClient)
    : perAccount_(clock, perAccount), perClient_(clock, perClient)
{
}

AdminGate::Outcome AdminGate::check(const std::optional<SiteAccount>& account, const QString& name,
                                    const QString& password, const QString& peer)
{
    // Returning before the limiters keeps an empty field from counting as a failure.
    if (password.isEmpty())
        return {};
    const QString client = clientKey(peer);
    // Bounded, so that a long typed number cannot make the key large.
    const QString accountKey = name.left(40) + QLatin1Char('\n') + client;
    const qint64 locked = std::max(perAccount_.lockedForMs(accountKey), perClient_.lockedForMs(client));
    if (locked > 0)
        return {Verdict::LockedOut, locked, {}};
    // Only the per-account limiter is told of the success.
    if (account && !account->adminHash.isEmpty() && password_hash::matches(password, account->adminHash)) {
        perAccount_.recordSuccess(accountKey);
        return {Verdict::Allowed, 0, {}};
    }
    // Both failures are recorded before the test, so the || short-circuit cannot skip either
    // limiter.
    const bool accountLocked = perAccount_.recordFailure(accountKey);
    const bool clientLocked = perClient_.recordFailure(client);
    if (accountLocked || clientLocked) {
        Outcome locked{Verdict::LockedOut,
                       std::max(perAccount_.lockedForMs(accountKey), perClient_.lockedForMs(client)), {}};
        locked.logError =
            QStringLiteral("administrator login locked for %1 min after repeated wrong passwords: account %2%3")
                .arg(locked.lockedMinutes())
                .arg(name.left(40), clientLocked ? QStringLiteral(" and every account of this client") : QString());
        return locked;
    }
    return {Verdict::Refused, 0, QStringLiteral("administration refused for account %1").arg(name.left(40))};
}
