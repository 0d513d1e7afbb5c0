#pragma once

#include "webserver/publish_arg.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One site account as stored.
struct SiteAccount {
    QString account;
    QString publishHash; // password record of the site's publish password
    QString adminHash;   // administrator password record; empty until set
    qint64 visits = 0;
    QString created; // "yyyy-mm-dd hh:mm:ss"
};

// Figures of one account.
struct AccountFigures {
    qint64 visits = 0;
    qint64 readings = 0;
    qint64 stations = 0;
    QString lastReceived; // "yyyy-mm-dd hh:mm:ss" of the newest reading, empty when none
};

// A reading as the pages show it.
struct StoredReading {
    int station = 0;
    qint64 myId = 0;
    QString date;
    QString time;
    QString collector;
    QStringList values; // t1..t8
};

enum class StoreOutcome { Stored, Duplicate, Failed };

// Where the server keeps accounts and readings. A reading is kept once per
// (account, station, MyId): a site that sends it again changes nothing.
class ReadingStore {
public:
    virtual ~ReadingStore() = default;

    // False also while a database server cannot be reached.
    virtual bool isOpen() const = 0;
    virtual QString errorText() const = 0;

    virtual std::optional<SiteAccount> account(const QString& account) = 0;
    virtual bool createAccount(const QString& account, const QString& publishHash,
                               const QString& created) = 0;
    virtual qint64 accountCount() = 0;
    virtual std::vector<SiteAccount> accounts() = 0;
    virtual bool setAdminHash(const QString& account, const QString& hash) = 0;
    // An empty record lets the next test request of the site set a new one.
    virtual bool setPublishHash(const QString& account, const QString& hash) = 0;
    virtual bool addVisits(const QString& account, qint64 visits) = 0;

    // The writes between beginBatch() and commitBatch() form one transaction:
    // all of them are kept, or none when the commit fails.
    virtual bool beginBatch() = 0;
    virtual bool commitBatch() = 0;
    virtual void rollbackBatch() = 0;

    virtual StoreOutcome storeReading(const QString& account, const PublishedReading& reading) = 0;
    // Readings deleted, -1 on failure.
    virtual qint64 deleteReadings(const QString& account) = 0;
    virtual AccountFigures figures(const QString& account) = 0;

    // The newest reading of every station of the account, by station number.
    virtual std::vector<StoredReading> latestPerStation(const QString& account) = 0;
    // Readings of one station received from `from` to `to` (inclusive dates), oldest first.
    virtual std::vector<StoredReading> stationReadings(const QString& account, int station,
                                                       const QString& from, const QString& to) = 0;

    // ---- the account's temperature-difference alarm threshold (whole °C) ----
    // Nothing when the account has not set one (the pages then use the default).
    virtual std::optional<int> alarmThreshold(const QString& account) = 0;
    // False when the account does not exist or the store cannot keep the value.
    virtual bool setAlarmThreshold(const QString& account, int threshold) = 0;
};
