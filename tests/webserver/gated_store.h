#pragma once

#include "webserver/reading_store.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A store that passes everything to a real one and lets a test hold the
// writer thread at the start or the commit of a batch, make commits fail or
// the database unreachable, and see how many readings each committed batch held.
class GatedStore final : public ReadingStore {
public:
    struct Hooks {
        std::function<void()> atBegin;  // runs on the writer thread before a batch starts
        std::function<void()> atCommit; // runs before the commit
        std::atomic<bool> failCommit{false};
        std::atomic<bool> down{false}; // as a database server that cannot be reached
        std::mutex lock;
        std::vector<int> committedBatches; // readings per committed batch
    };

    GatedStore(std::unique_ptr<ReadingStore> real, std::shared_ptr<Hooks> hooks)
        : real_(std::move(real)), hooks_(std::move(hooks))
    {
    }

    bool isOpen() const override { return !hooks_->down && real_->isOpen(); }
    QString errorText() const override { return failed_ ? QStringLiteral("commit refused") : real_->errorText(); }
    std::optional<SiteAccount> account(const QString& a) override
    {
        return hooks_->down ? std::nullopt : real_->account(a);
    }
    bool createAccount(const QString& a, const QString& h, const QString& c) override
    {
        return real_->createAccount(a, h, c);
    }
    qint64 accountCount() override { return real_->accountCount(); }
    std::vector<SiteAccount> accounts() override { return real_->accounts(); }
    bool setAdminHash(const QString& a, const QString& h) override { return real_->setAdminHash(a, h); }
    bool setPublishHash(const QString& a, const QString& h) override { return real_->setPublishHash(a, h); }
    bool addVisits(const QString& a, qint64 n) override { return real_->addVisits(a, n); }

    bool beginBatch() override
    {
        if (hooks_->atBegin)
            hooks_->atBegin();
        inBatch_ = 0;
        return real_->beginBatch();
    }
    bool commitBatch() override
    {
        if (hooks_->atCommit)
            hooks_->atCommit();
        failed_ = hooks_->failCommit.load();
        if (failed_)
            return false;
        const bool ok = real_->commitBatch();
        if (ok) {
            std::lock_guard guard(hooks_->lock);
            hooks_->committedBatches.push_back(inBatch_);
        }
        return ok;
    }
    void rollbackBatch() override { real_->rollbackBatch(); }

    StoreOutcome storeReading(const QString& a, const PublishedReading& r) override
    {
        ++inBatch_;
        return real_->storeReading(a, r);
    }
    qint64 deleteReadings(const QString& a) override { return real_->deleteReadings(a); }
    std::optional<int> alarmThreshold(const QString& a) override { return real_->alarmThreshold(a); }
    bool setAlarmThreshold(const QString& a, int threshold) override
    {
        return real_->setAlarmThreshold(a, threshold);
    }
    AccountFigures figures(const QString& a) override { return real_->figures(a); }
    std::vector<StoredReading> latestPerStation(const QString& a) override { return real_->latestPerStation(a); }
    std::vector<StoredReading> stationReadings(const QString& a, int s, const QString& f, const QString& t) override
    {
        return real_->stationReadings(a, s, f, t);
    }

private:
    std::unique_ptr<ReadingStore> real_;
    std::shared_ptr<Hooks> hooks_;
    int inBatch_ = 0;
    bool failed_ = false;
};
