#pragma once

#include "common/clock.h"
#include "webserver/publish_arg.h"
#include "webserver/reading_store.h"
#include "webserver/store_writer.h"

#include <QHash>
#include <QString>

#include <functional>

// Bounds that keep one misbehaving site from filling the disk or the server.
struct PublishLimits {
    // Requests per account: a bucket of `burst` requests that refills by
    // `perSecond` (a site of 255 stations sends 255 readings within a minute
    // every half hour; the console adds a few).
    double burst = 600;
    double perSecond = 2.0;
    qint64 maxReadingsPerAccount = 20'000'000;
    qint64 maxAccounts = 10'000;
    // Account numbers whose request rate is followed at one time (requests
    // with ever new numbers are refused once they are all busy).
    qsizetype maxTracked = 100'000;
};

// What a request did, for the server's log.
struct PublishOutcome {
    QByteArray reply;  // "field1|field2|0", UTF-8
    QString logError;  // empty when the request was served as asked
};

// The five operations of the publishing protocol on a ReadingStore.
//
// Every reply has three "|"-separated fields. Field 1 is the account when the
// request was accepted for that account, otherwise "NOACCOUNT", which contains
// no digit and so no account: the program reads it as "验证失败。".
//
// Accounts: an unknown account is created by its first test request (operation
// 0) with the publish password it sent; every later request must carry that
// password. When a site's address (and so its publish password) changes, the
// administrator releases the password on the administration page and the
// site's next test request binds the new one. Readings of an unknown account are refused (the program's outbox
// keeps them and sends them again).
//
// Accounts are read and set through `store`; readings, deletes, visits and
// statistics go through `writer` in the order the requests came, and a
// reading is answered "OK" only once its batch is committed.
class PublishService {
public:
    using Done = std::function<void(const PublishOutcome&)>;

    PublishService(ReadingStore& store, StoreWriter& writer, Clock& clock, PublishLimits limits = {});

    // Answers through `done`: at once, or once the request's write is committed.
    void handle(const QString& myArg, Done done);

private:
    bool takeToken(const QString& account);
    void replyFor(const PublishArg& arg, const SiteAccount& account, Done done);
    void storeReading(const QString& account, const PublishedReading& reading, Done done);

    struct Bucket {
        double tokens = 0;
        qint64 lastMs = 0;
    };

    ReadingStore& store_;
    StoreWriter& writer_;
    Clock& clock_;
    PublishLimits limits_;
    QHash<QString, Bucket> buckets_;
    // Readings per account, stored or on their way, counted when first needed
    // and again after a delete.
    QHash<QString, qint64> readingCounts_;
};
