#pragma once

#include "webserver/pg_connection.h"
#include "webserver/reading_store.h"

// Accounts and readings in a PostgreSQL database: the same tables, columns and
// key as the SQLite store, for a server that takes the readings of many sites.
// The tables are created on first use; the database and its user must exist.
class PostgresReadingStore final : public ReadingStore {
public:
    // Connects with a libpq URL, e.g. "postgresql://corvexa:secret@127.0.0.1/corvexa".
    explicit PostgresReadingStore(const QString& url);

    bool isOpen() const override { return ready_ && db_.isOpen(); }
    QString errorText() const override { return db_.errorText(); }

    std::optional<SiteAccount> account(const QString& account) override;
    bool createAccount(const QString& account, const QString& publishHash,
                       const QString& created) override;
    qint64 accountCount() override;
    std::vector<SiteAccount> accounts() override;
    bool setAdminHash(const QString& account, const QString& hash) override;
    bool setPublishHash(const QString& account, const QString& hash) override;
    bool addVisits(const QString& account, qint64 visits) override;

    bool beginBatch() override;
    bool commitBatch() override;
    void rollbackBatch() override;

    StoreOutcome storeReading(const QString& account, const PublishedReading& reading) override;
    qint64 deleteReadings(const QString& account) override;
    AccountFigures figures(const QString& account) override;

    std::vector<StoredReading> latestPerStation(const QString& account) override;
    std::vector<StoredReading> stationReadings(const QString& account, int station,
                                               const QString& from, const QString& to) override;

    std::optional<int> alarmThreshold(const QString& account) override;
    bool setAlarmThreshold(const QString& account, int threshold) override;

private:
    std::vector<StoredReading> readRows(const char* sql, const QStringList& params);
    bool updatedOne(const char* sql, const QStringList& params);

    PgConnection db_;
    bool ready_ = false;
};
