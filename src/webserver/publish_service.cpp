/*
 * Serves the publishing protocol. handle() parses the argument, spends one of the account's rate
 * tokens, then finds, creates or checks the account before replyFor() runs the operation. Account
 * reads and password changes go straight to the store and answer at once. Readings, deletes,
 * visits and statistics go through the writer, whose queue keeps the request order, and they
 * answer from its callback. The token buckets and reading counts live only in this object and are
 * changed both from handle() and from those callbacks.
 */
#include "webserver/publish_service.h"

#include "webserver/password_hash.h"
#include "webserver/webserver_texts.h"

#include <algorithm>

namespace T = webserver_texts;

namespace {

// Three fields in UTF-8: reply("1001", x) gives "1001|x|0".
QByteArray reply(const QString& first, const QString& text)
{
    return (first + QLatin1Char('|') + text + QStringLiteral("|0")).toUtf8();
}

// The refused-account text stands in place of the account, and the reason is kept for the log.
PublishOutcome refused(const QString& text, const QString& logError)
{
    return {reply(T::refusedAccount(), text), logError};
}

} // namespace

PublishService::PublishService(ReadingStore& store, StoreWriter& writer, Clock& clock, PublishLimits limits)
    : store_(store), writer_(writer), clock_(clock), limits_(limits)
{
}

// Each account has a token bucket that gains perSecond tokens per elapsed second, up to burst, and
// each request spends one. With the defaults an idle bucket is full again after 600 × 1000 / 2 =
// 300000 ms. After 1500 ms it regains 3 tokens. With 0.6 tokens the request is refused but the
// fraction is kept. A new account starts full.
bool PublishService::takeToken(const QString& account)
{
    const qint64 now = clock_.monotonicMs();
    if (buckets_.size() >= limits_.maxTracked) {
        // Requests with ever new account numbers must not grow the table without
        // end: buckets that have refilled completely hold nothing worth keeping.
        const double fullAfterMs = limits_.burst * 1000.0 / limits_.perSecond;
        buckets_.removeIf([&](const auto& entry) {
            return double(now - entry.value().lastMs) >= fullAfterMs;
        });
        // If pruning frees nothing, the request is refused even for an account already in the
        // table, because this check comes before the lookup.
        if (buckets_.size() >= limits_.maxTracked)
            return false;
    }
    auto it = buckets_.find(account);
    if (it == buckets_.end())
        it = buckets_.insert(account, Bucket{limits_.burst, now});
    Bucket& b = it.value();
    b.tokens = std::min(limits_.burst, b.tokens + double(now - b.lastMs) * limits_.perSecond / 1000.0);
    // lastMs moves on every call, also when the request is then refused, so elapsed time is never
    // credited twice.
    b.lastMs = now;
    if (b.tokens < 1.0)
        return false;
    b.tokens -= 1.0;
    return true;
}

void PublishService::handle(const QString& myArg, Done done)
{
    // A malformed argument or an exhausted rate is refused before the store is read.
    const std::optional<PublishArg> arg = parsePublishArg(myArg);
    if (!arg)
        return done(refused(T::badRequest(), QStringLiteral("malformed MyArg (%1 characters)").arg(myArg.size())));
    if (!takeToken(arg->account))
        return done(refused(T::tooFast(), QStringLiteral("account %1 over its request rate").arg(arg->account)));

    std::optional<SiteAccount> account = store_.account(arg->account);
    if (!account && !store_.isOpen()) // the database, not the account, is missing
        return done(refused(T::storageFailed(), QStringLiteral("cannot read account %1: %2")
                                                    .arg(arg->account, store_.errorText())));
    // Only a test request may create an account, and only below maxAccounts. The record is read
    // back so replyFor() gets what the store holds.
    if (!account) {
        if (arg->operation != WebOperation::Test)
            return done(refused(T::unknownAccount(), QStringLiteral("unknown account %1").arg(arg->account)));
        if (store_.accountCount() >= limits_.maxAccounts)
            return done(refused(T::serverFull(), QStringLiteral("account limit reached")));
        const QString hash = password_hash::make(arg->password, password_hash::kPublishRounds);
        const QString created = clock_.now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // An empty hash counts as a failure, like a refused insert.
        if (hash.isEmpty() || !store_.createAccount(arg->account, hash, created))
            return done(refused(T::storageFailed(), QStringLiteral("cannot create account %1: %2")
                                                        .arg(arg->account, store_.errorText())));
        account = store_.account(arg->account);
        if (!account)
            return done(refused(T::storageFailed(), store_.errorText()));
    } else if (account->publishHash.isEmpty() && arg->operation == WebOperation::Test) {
        // Released by the administrator (the site's address changed): the
        // test request binds the site's new publish password.
        const QString hash = password_hash::make(arg->password, password_hash::kPublishRounds);
        if (hash.isEmpty() || !store_.setPublishHash(arg->account, hash))
            return done(refused(T::storageFailed(), store_.errorText()));
    } else if (!password_hash::matches(arg->password, account->publishHash)) {
        return done(refused(T::wrongPassword(), QStringLiteral("wrong password for account %1").arg(arg->account)));
    }
    // The visit is queued before the operation's own write, so a statistics request counts its own
    // visit.
    writer_.countVisit(arg->account);
    replyFor(*arg, *account, std::move(done));
}

void PublishService::storeReading(const QString& id, const PublishedReading& reading, Done done)
{
    // The count is loaded from the store on first use and is then kept in memory. With the default
    // bound, a count of 19999999 lets one more reading through and refuses the next one before it
    // is written.
    auto count = readingCounts_.find(id);
    if (count == readingCounts_.end())
        count = readingCounts_.insert(id, store_.figures(id).readings);
    if (count.value() >= limits_.maxReadingsPerAccount)
        return done({reply(id, T::accountFull()), QStringLiteral("account %1 is full").arg(id)});
    ++count.value(); // taken now, so a burst cannot pass the bound while it is written
    writer_.storeReading(id, reading, [this, id, done = std::move(done)](const WriteResult& w) {
        // The slot is given back when no row was added. A duplicate is still answered as stored,
        // since that reading is already kept.
        if (w.outcome != StoreOutcome::Stored) {
            if (auto c = readingCounts_.find(id); c != readingCounts_.end())
                --c.value();
        }
        if (w.outcome == StoreOutcome::Failed)
            return done(refused(T::storageFailed(), QStringLiteral("cannot store a reading of %1: %2").arg(id, w.error)));
        done({reply(id, T::stored()), {}});
    });
}

// Every answer carries the account as its first field. An operation that no case handles falls
// through to the unknown-operation reply.
void PublishService::replyFor(const PublishArg& arg, const SiteAccount& account, Done done)
{
    const QString id = account.account;
    switch (arg.operation) {
    case WebOperation::Test:
        return done({reply(id, T::serverOk()), {}});
    case WebOperation::StoreReading: {
        const std::optional<PublishedReading> reading = parseReading(arg.fields);
        if (!reading)
            return done({reply(id, T::badReading()), QStringLiteral("malformed reading from %1").arg(id)});
        return storeReading(id, *reading, std::move(done));
    }
    case WebOperation::DeleteAll:
        return writer_.deleteReadings(id, [this, id, done = std::move(done)](const WriteResult& w) {
            // The cached count is dropped whether or not the delete succeeded, so the next reading
            // recounts from the store.
            readingCounts_.remove(id);
            if (w.deleted < 0)
                return done(refused(T::storageFailed(), QStringLiteral("cannot delete the readings of %1: %2").arg(id, w.error)));
            done({reply(id, T::deleted(w.deleted)), {}});
        });
    case WebOperation::SetAdminPassword: {
        const QString& password = arg.fields.at(1);
        if (!acceptableAdminPassword(password))
            return done({reply(id, T::badAdminPassword()),
                         QStringLiteral("unusable administrator password from %1").arg(id)});
        // This uses the administrator rounds and writes straight to the store, not through the
        // writer.
        const QString hash = password_hash::make(password, password_hash::kAdminRounds);
        if (hash.isEmpty() || !store_.setAdminHash(id, hash))
            return done(refused(T::storageFailed(), store_.errorText()));
        return done({reply(id, T::adminPasswordSet()), {}});
    }
    case WebOperation::Statistics:
        // Asking through the writer means the figures follow every write queued before this
        // request.
        return writer_.figures(id, [id, done = std::move(done)](const WriteResult& w) {
            const AccountFigures& f = w.figures;
            done({reply(id, T::statistics(f.visits, f.readings, f.stations, f.lastReceived)), {}});
        });
    }
    done({reply(id, T::unknownOperation()), {}});
}
