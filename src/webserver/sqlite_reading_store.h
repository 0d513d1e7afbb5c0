/*
 * Declares the SQLite store. It overrides every ReadingStore operation, shares readRows() for rows
 * in kReadingColumns order, and keeps the open state as a flag set by the constructor.
 */
#pragma once

#include "storage/database.h"
#include "webserver/reading_store.h"

// Accounts and readings in one SQLite file (write-ahead log, so the pages read
// while readings are written). The connection stays open while the server runs.
class SqliteReadingStore final : public ReadingStore {
public:
    // Opens or creates `path` and its tables.
    explicit SqliteReadingStore(const QString& path);

    // True only once the file opened and every schema statement ran. Nothing shown changes it
    // afterwards.
    bool isOpen() const override { return ready_; }
    // The Database wrapper's own error text.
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
    // Maps each row's 13 columns to a StoredReading, giving an empty list when the bind fails.
    std::vector<StoredReading> readRows(const QString& sql, const QVariantList& params);

    // The one connection, opened in the constructor and used by every method.
    Database db_;
    bool ready_ = false;
};
