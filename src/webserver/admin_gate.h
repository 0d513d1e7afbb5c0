#pragma once

#include "webserver/login_limiter.h"
#include "webserver/reading_store.h"

#include <optional>

// The door of the administration page: an account's administrator password,
// checked only while neither that account at this client nor the client as a
// whole is locked out after too many wrong passwords.
class AdminGate {
public:
    enum class Verdict { NoPassword, Allowed, Refused, LockedOut };
    struct Outcome {
        Verdict verdict = Verdict::NoPassword;
        qint64 lockedMs = 0; // how long a lock-out still lasts
        QString logError;    // one log line, empty when nothing is worth logging
        // The lock-out's rest in whole minutes, a started minute counting.
        int lockedMinutes() const { return int((lockedMs + 59'999) / 60'000); }
    };

    // Five wrong passwords for one account from one client within 15 minutes,
    // or twenty for any accounts from one client, lock out for 15 minutes.
    static LoginLimiter::Limits perAccountLimits() { return {}; }
    static LoginLimiter::Limits perClientLimits()
    {
        LoginLimiter::Limits l;
        l.maxFailures = 20;
        return l;
    }

    explicit AdminGate(Clock& clock, LoginLimiter::Limits perAccount = perAccountLimits(),
                       LoginLimiter::Limits perClient = perClientLimits());

    // `account` is the stored account named `name`, nothing when there is none.
    Outcome check(const std::optional<SiteAccount>& account, const QString& name, const QString& password,
                  const QString& peer);

private:
    LoginLimiter perAccount_;
    LoginLimiter perClient_;
};
