#pragma once

#include "webserver/reading_store.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// When the writer commits: readings that arrive within `windowMs` of the first
// waiting one, at most `maxJobs`, are written in one transaction.
struct WritePolicy {
    int windowMs = 2;
    int maxJobs = 512;
};

// What one queued write came to.
struct WriteResult {
    StoreOutcome outcome = StoreOutcome::Failed; // a reading
    qint64 deleted = -1;                         // a delete; -1 when it failed
    AccountFigures figures;                      // a figures request
    QString error;                               // why the batch failed
};

// The one writer of the server's store: a thread with a connection of its own
// that takes the queued writes in order and commits them in batches (group
// commit). A write's completion runs on the thread that created the writer,
// through its event loop, and only after the write's transaction is committed:
// a site is told "stored" only for a reading that a stopping server keeps.
// When a commit fails, every write of that batch completes as failed.
//
// The pages and account checks read through their own connection meanwhile
// (SQLite in write-ahead-log mode; PostgreSQL by its nature), so readers never
// wait for a batch.
class StoreWriter : public QObject {
    Q_OBJECT
public:
    using Opener = std::function<std::unique_ptr<ReadingStore>()>;
    using Done = std::function<void(const WriteResult&)>;

    // Opens the writer's connection with `open` on the writer thread and waits
    // until it is open (or failed).
    explicit StoreWriter(Opener open, WritePolicy policy = {}, QObject* parent = nullptr);
    // Writes what is queued, then stops; completions not yet delivered are dropped.
    ~StoreWriter() override;

    bool isOpen() const { return open_; }
    QString errorText() const { return error_; }

    void storeReading(const QString& account, const PublishedReading& reading, Done done);
    void deleteReadings(const QString& account, Done done);
    // Counted in the next batch; never completes on its own.
    void countVisit(const QString& account);
    // The account's figures as they stand after every write queued before.
    void figures(const QString& account, Done done);

private:
    enum class Kind { Reading, Delete, Visit, Figures };
    struct Job {
        Kind kind;
        QString account;
        PublishedReading reading;
        Done done;
        WriteResult result;
    };

    void enqueue(Job job);
    void run(Opener open);
    void writeBatch(ReadingStore& store, std::vector<Job>& jobs);

    WritePolicy policy_;
    bool open_ = false;
    QString error_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::chrono::steady_clock::time_point firstQueued_;
    bool stopping_ = false;
    std::thread thread_;
};
