/*
 * Unit tests for the parts behind the alarm and the admin login. The alarm rule turns stored
 * sensor texts into a rounded temperature difference and alarm text, and a parser reads
 * thresholds. A failure counter locks out a key after repeated wrong passwords, peer addresses are
 * mapped to client keys, and a gate puts these together with the admin password hash check. Time
 * comes from a virtual clock moved by hand, so windows and lock-outs are checked to the
 * millisecond.
 */
#include "webserver/admin_gate.h"
#include "webserver/login_limiter.h"
#include "webserver/password_hash.h"
#include "webserver/station_alarm.h"

#include "common/virtual_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(StationAlarm, JudgesStoredValuesByTheProgramsRule)
{
    struct Case {
        const char* what;
        QStringList values;
        int threshold;
        std::optional<int> difference;
        const char* text; // UTF-8, empty when no alarm
    };
    // Worked cases: in "ties", 35 at sensor 4 is highest and 20 sits at sensors 1 and 7, so 7 is
    // named. In "negative values", 23.45 - (-5.40) = 28.85 rounds to 29; rounding each value first
    // would give 23 - (-5) = 28. In "halves", 24.5 rounds to the even 24, which is not above 24. A
    // difference equal to the threshold raises no alarm.
    const Case cases[] = {
        {"no alarm below the threshold", {"20", "21", "22", "23", "24", "25", "26", "30"}, 25, 10, ""},
        {"equal to the threshold is no alarm", {"20", "45", "30", "30", "30", "30", "30", "30"}, 25, 25, ""},
        {"ties go to the later sensor",
         {"20", "22", "202", "35", "E1", "21", "20", "24"}, 12, 15, "4#和7#传感器温差=15>12℃"},
        // Stored codes are not degrees: read as numbers, "202" and "201" would raise an alarm.
        {"no-data and fault codes take no part", {"20", "202", "201", "E1", "22", "", "---", "21"}, 1, 2, "5#和1#传感器温差=2>1℃"},
        {"empty values take no part (the program would read 0)", {"", "30", "", "", "", "", "", ""}, 25, 0, ""},
        {"other texts take no part", {"abc", "30", "1e2", "12abc", "-", "inf", "nan", "31"}, 0, 1, "8#和2#传感器温差=1>0℃"},
        {"nothing usable", {"E1", "E1", "202", "202", "", "", "---", "x"}, 0, std::nullopt, ""},
        {"negative values", {"-05.40", "023.45", "202", "202", "202", "202", "202", "202"}, 25, 29, "2#和1#传感器温差=29>25℃"},
        {"halves round to even", {"44.5", "20", "", "", "", "", "", ""}, 24, 24, ""},
        {"blanks around a value", {" 50 ", "20", "", "", "", "", "", ""}, 25, 30, "1#和2#传感器温差=30>25℃"},
        {"a short row", {"50", "20"}, 25, 30, "1#和2#传感器温差=30>25℃"},
    };
    for (const Case& c : cases) {
        const StationAlarm a = stationAlarm(c.values, c.threshold);
        EXPECT_EQ(a.difference, c.difference) << c.what;
        EXPECT_EQ(a.text, QString::fromUtf8(c.text)) << c.what;
        // alarm() must be true exactly when the alarm text is non-empty.
        EXPECT_EQ(a.alarm(), *c.text != '\0') << c.what;
    }
    // A sensor gone wild: the difference is capped instead of overflowing.
    const StationAlarm wild = stationAlarm({"-999999999999999", "30", "", "", "", "", "", ""}, 25);
    // 9999 is the cap: 30 minus the huge negative value would not fit an int.
    EXPECT_EQ(wild.difference, 9999);
    EXPECT_TRUE(wild.alarm());
}

TEST(StationAlarm, ThresholdsAreWholeDegreesFrom0To99)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Only plain ASCII digits from 0 to 99, after trimming blanks, are accepted, and leading zeros
    // are allowed. Signs, decimals, units, exponents, hex, full-width digits and larger values
    // give nullopt, and the 20-digit case checks that overflow is refused rather than wrapped.
    const Case cases[] = {
        {"25", 25}, {"0", 0}, {"99", 99}, {" 30 ", 30}, {"007", 7},
        {"100", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt}, {"2.5", std::nullopt},
        {"25℃", std::nullopt}, {"1e1", std::nullopt}, {"+5", std::nullopt}, {"0x10", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"２５", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseAlarmThreshold(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Milliseconds, the unit of the clock and of lockedForMs().
constexpr qint64 kMinute = 60 * 1000;

TEST(LoginLimiter, LocksAfterRepeatedFailuresWithinTheWindow)
{
    VirtualClock clock;
    LoginLimiter limiter(clock, {});
    // The limiter treats keys as plain strings; this one joins an account and an address with a
    // newline.
    const QString key = QStringLiteral("4711\n10.0.0.5");
    // Failures spread over more than the window never add up to a lock-out.
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(limiter.recordFailure(key)) << i;
        // Failures 4 minutes apart mean any five of them span 16 minutes, more than the window, so
        // five never fall inside it at once.
        clock.advance(4 * kMinute);
    }
    EXPECT_EQ(limiter.lockedForMs(key), 0);

    LoginLimiter fresh(clock, {});
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(fresh.recordFailure(key));
    EXPECT_EQ(fresh.lockedForMs(key), 0);
    // The fifth failure inside the window returns true and starts a 15-minute lock.
    EXPECT_TRUE(fresh.recordFailure(key));
    EXPECT_EQ(fresh.lockedForMs(key), 15 * kMinute);
    EXPECT_EQ(fresh.lockedForMs(QStringLiteral("4711\n10.0.0.6")), 0); // other keys are not touched
    clock.advance(15 * kMinute - 1);
    // lockedForMs() counts down to the millisecond: one is left, then none.
    EXPECT_EQ(fresh.lockedForMs(key), 1);
    clock.advance(1);
    EXPECT_EQ(fresh.lockedForMs(key), 0);
    // After the lock-out the count starts again.
    EXPECT_FALSE(fresh.recordFailure(key));

    // A correct password forgets the failures so far.
    const QString other = QStringLiteral("4712\n10.0.0.5");
    for (int i = 0; i < 4; ++i)
        fresh.recordFailure(other);
    // Four failures followed by a success: the next failure counts as the first again, so there is
    // no lock.
    fresh.recordSuccess(other);
    EXPECT_FALSE(fresh.recordFailure(other));
}

TEST(LoginLimiter, FollowsABoundedNumberOfKeys)
{
    VirtualClock clock;
    LoginLimiter::Limits limits;
    limits.maxTracked = 100;
    LoginLimiter limiter(clock, limits);
    for (int i = 0; i < 5; ++i)
        limiter.recordFailure(QStringLiteral("locked"));
    ASSERT_GT(limiter.lockedForMs(QStringLiteral("locked")), 0);
    // A flood of new keys within the window: the table stays within its bound
    // and the lock-out is not washed out.
    for (int i = 0; i < 1000; ++i) {
        // A thousand keys 100 ms apart cover 100 s, all inside the window, so the bound of 100
        // must be kept without dropping the locked key.
        limiter.recordFailure(QStringLiteral("client %1").arg(i));
        clock.advance(100);
        EXPECT_LE(limiter.trackedKeys(), 100);
    }
    EXPECT_GT(limiter.lockedForMs(QStringLiteral("locked")), 0);
    // The newest keys are still followed.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(limiter.recordFailure(QStringLiteral("client 999")));
    EXPECT_TRUE(limiter.recordFailure(QStringLiteral("client 999")));
    // Keys with nothing recent are dropped before any busy one.
    clock.advance(16 * kMinute);
    limiter.recordFailure(QStringLiteral("late"));
    EXPECT_LE(limiter.trackedKeys(), 2);
}

TEST(LoginLimiter, ClientKeys)
{
    struct Case {
        const char* peer;
        const char* key;
    };
    // An IPv4-mapped address reduces to the plain IPv4 address, and an IPv6 address reduces to its
    // /64 prefix, so one network counts as one client; an empty peer gives an empty key.
    const Case cases[] = {
        {"10.0.0.5", "10.0.0.5"},
        {"::ffff:10.0.0.5", "10.0.0.5"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clientKey(QString::fromLatin1(c.peer)), QString::fromLatin1(c.key)) << c.peer;
}

class AdminGateTest : public ::testing::Test {
protected:
    // Every account built here shares one hash of the same password, so the right password works
    // under any account name.
    SiteAccount account(const QString& name) const
    {
        return SiteAccount{name, QString(), hash, 0, QStringLiteral("2026-03-02 08:00:00")};
    }
    AdminGate::Verdict attempt(const QString& name, const QString& password, const QString& peer)
    {
        last = gate.check(account(name), name, password, peer);
        return last.verdict;
    }

    VirtualClock clock;
    AdminGate gate{clock};
    const QString hash = password_hash::make(QStringLiteral("s3cret!"), 1000);
    AdminGate::Outcome last;
};

TEST_F(AdminGateTest, FiveWrongPasswordsLockOutTheAccountAtThatClient)
{
    using V = AdminGate::Verdict;
    const QString site = QStringLiteral("4711"), here = QStringLiteral("10.0.0.5");
    EXPECT_EQ(attempt(site, QString(), here), V::NoPassword); // the empty form costs nothing
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(attempt(site, QStringLiteral("guess%1").arg(i), here), V::Refused);
        EXPECT_FALSE(last.logError.isEmpty());
    }
    // The fifth wrong password for this account from this client locks it for 15 minutes, and the
    // lock is logged.
    EXPECT_EQ(attempt(site, QStringLiteral("guess4"), here), V::LockedOut);
    EXPECT_EQ(last.lockedMs, 15 * kMinute);
    EXPECT_TRUE(last.logError.contains(QStringLiteral("locked"))) << last.logError.toStdString();
    // While locked even the right password is not checked, and nothing more is logged.
    clock.advance(14 * kMinute);
    EXPECT_EQ(attempt(site, QStringLiteral("s3cret!"), here), V::LockedOut);
    // lockedMs reports the time left: 15 - 14 = 1 minute.
    EXPECT_EQ(last.lockedMs, kMinute);
    EXPECT_TRUE(last.logError.isEmpty());
    // Another client, and this client's other accounts, are not held up.
    EXPECT_EQ(attempt(site, QStringLiteral("s3cret!"), QStringLiteral("10.0.0.6")), V::Allowed);
    EXPECT_EQ(attempt(QStringLiteral("4712"), QStringLiteral("s3cret!"), here), V::Allowed);
    clock.advance(kMinute);
    EXPECT_EQ(attempt(site, QStringLiteral("s3cret!"), here), V::Allowed);
}

TEST_F(AdminGateTest, OneClientGuessingManyAccountsIsLockedOutEverywhere)
{
    using V = AdminGate::Verdict;
    const QString here = QStringLiteral("2001:db8::5");
    int refused = 0;
    // Nineteen different accounts, each refused once from one client: no account comes near five
    // on its own, yet the twentieth attempt locks this client for every account.
    for (int i = 0; i < 19; ++i)
        refused += attempt(QStringLiteral("%1").arg(5000 + i), QStringLiteral("guess"), here) == V::Refused;
    EXPECT_EQ(refused, 19);
    EXPECT_EQ(attempt(QStringLiteral("6000"), QStringLiteral("guess"), here), V::LockedOut);
    EXPECT_TRUE(last.logError.contains(QStringLiteral("every account"))) << last.logError.toStdString();
    // Another address of the same /64 network is the same client.
    EXPECT_EQ(attempt(QStringLiteral("4711"), QStringLiteral("s3cret!"), QStringLiteral("2001:db8::77")), V::LockedOut);
    EXPECT_EQ(attempt(QStringLiteral("4711"), QStringLiteral("s3cret!"), QStringLiteral("2001:db9::77")), V::Allowed);
    clock.advance(15 * kMinute);
    // After 15 minutes the client-wide lock has ended.
    EXPECT_EQ(attempt(QStringLiteral("4711"), QStringLiteral("s3cret!"), here), V::Allowed);
}

TEST_F(AdminGateTest, UnknownAccountsAndAccountsWithoutPasswordCountAsFailures)
{
    using V = AdminGate::Verdict;
    const QString here = QStringLiteral("10.0.0.5");
    // An unknown account counts toward the same per-account limit: the fifth try locks it.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gate.check(std::nullopt, QStringLiteral("9999"), QStringLiteral("x"), here).verdict, V::Refused);
    EXPECT_EQ(gate.check(std::nullopt, QStringLiteral("9999"), QStringLiteral("x"), here).verdict, V::LockedOut);
    SiteAccount noPassword = account(QStringLiteral("4711"));
    noPassword.adminHash.clear();
    // An account whose admin hash is empty refuses even the right password.
    EXPECT_EQ(gate.check(noPassword, QStringLiteral("4711"), QStringLiteral("s3cret!"), here).verdict, V::Refused);
}

} // namespace
