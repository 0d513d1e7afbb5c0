/*
 * Runs every store write on one worker thread, which owns the store made by the opener. enqueue()
 * appends jobs under the mutex. The worker takes them in batches, writes each batch in one
 * transaction and posts the callbacks to this object's thread in queue order. The constructor
 * returns only after the open was tried. If it failed, jobs are answered through the event loop
 * without any write.
 */
#include "webserver/store_writer.h"

#include <QHash>

#include <future>

StoreWriter::StoreWriter(Opener open, WritePolicy policy, QObject* parent) : QObject(parent), policy_(policy)
{
    std::promise<void> opened;
    std::future<void> ready = opened.get_future();
    // Capturing opened by reference is valid because the constructor waits on ready before
    // returning.
    thread_ = std::thread([this, open = std::move(open), &opened]() mutable {
        std::unique_ptr<ReadingStore> store = open();
        open_ = store && store->isOpen();
        error_ = store ? store->errorText() : QString();
        opened.set_value();
        if (!open_)
            return;
        std::vector<Job> jobs;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty())
                    return; // stopping, and nothing left to write
                // The wait ends windowMs after the first queued job, once maxJobs are queued, or
                // at once when stopping.
                const auto deadline = firstQueued_ + std::chrono::milliseconds(policy_.windowMs);
                wake_.wait_until(lock, deadline, [this] {
                    return stopping_ || queue_.size() >= size_t(policy_.maxJobs);
                });
                // With maxJobs 500 and 1200 queued, 500 are taken. The reset below lets the other
                // 700 start the next pass without waiting.
                const size_t n = std::min(queue_.size(), size_t(policy_.maxJobs));
                for (size_t i = 0; i < n; ++i) {
                    jobs.push_back(std::move(queue_.front()));
                    queue_.pop_front();
                }
                // What is left has waited long enough: it goes in the next batch at once.
                if (!queue_.empty())
                    firstQueued_ = {};
            }
            writeBatch(*store, jobs);
            // Callbacks run on the thread this object lives in, never on the worker.
            QMetaObject::invokeMethod(
                this,
                [batch = std::move(jobs)] {
                    for (const Job& job : batch) {
                        if (job.done)
                            job.done(job.result);
                    }
                },
                Qt::QueuedConnection);
            jobs = {};
        }
    });
    ready.wait();
}

StoreWriter::~StoreWriter()
{
    {
        std::lock_guard lock(mutex_);
        // The worker writes what is still queued in further batches and returns once the queue is
        // empty. join waits for that.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::enqueue(Job job)
{
    if (!open_) {
        if (job.done)
            QMetaObject::invokeMethod(this, [job] { job.done(job.result); }, Qt::QueuedConnection);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty())
            firstQueued_ = std::chrono::steady_clock::now();
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void StoreWriter::storeReading(const QString& account, const PublishedReading& reading, Done done)
{
    enqueue({Kind::Reading, account, reading, std::move(done), {}});
}

void StoreWriter::deleteReadings(const QString& account, Done done)
{
    enqueue({Kind::Delete, account, {}, std::move(done), {}});
}

void StoreWriter::countVisit(const QString& account)
{
    enqueue({Kind::Visit, account, {}, {}, {}});
}

void StoreWriter::figures(const QString& account, Done done)
{
    enqueue({Kind::Figures, account, {}, std::move(done), {}});
}

void StoreWriter::writeBatch(ReadingStore& store, std::vector<Job>& jobs)
{
    // Visits of one account are added once per batch.
    QHash<QString, qint64> visits;
    // The first failure stops the loop. The rollback below undoes the whole batch, so every job
    // reports the same error.
    bool ok = store.beginBatch();
    for (Job& job : jobs) {
        if (!ok)
            break;
        switch (job.kind) {
        case Kind::Reading:
            job.result.outcome = store.storeReading(job.account, job.reading);
            ok = job.result.outcome != StoreOutcome::Failed;
            break;
        case Kind::Delete:
            job.result.deleted = store.deleteReadings(job.account);
            ok = job.result.deleted >= 0;
            break;
        case Kind::Visit:
            // Three visits of one account in a batch become one addVisits call with 3.
            ++visits[job.account];
            break;
        case Kind::Figures:
            break;
        }
    }
    for (auto it = visits.cbegin(); ok && it != visits.cend(); ++it)
        ok = store.addVisits(it.key(), it.value());
    if (ok)
        ok = store.commitBatch();
    if (!ok) {
        const QString why = store.errorText();
        store.rollbackBatch();
        for (Job& job : jobs) {
            job.result = WriteResult{};
            job.result.error = why;
        }
    }
    // Figures are read after the commit or rollback, so they see every kept write of this batch.
    for (Job& job : jobs) {
        if (job.kind == Kind::Figures)
            job.result.figures = store.figures(job.account);
    }
}
