/*
 * Returns the last looked-up connection line and refreshes it on a detached thread. State holds
 * the answer and a running flag under one mutex. The thread keeps its own shared_ptr copy, so it
 * can finish after the watch is gone.
 */
#include "web/connection_watch.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Shared with the lookup thread, which may outlive the watch.
struct ConnectionWatch::State {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<QString> line;
    bool running = false;
};

ConnectionWatch::ConnectionWatch(std::function<ConnectionCheck()> check)
    : state_(std::make_shared<State>()), check_(std::move(check))
{
}

ConnectionWatch::~ConnectionWatch() = default;

QString ConnectionWatch::line()
{
    std::unique_lock lock(state_->mutex);
    if (!state_->line) {
        // The first answer is looked up at once, as the indicator has none yet.
        lock.unlock();
        const QString first = check_().line;
        lock.lock();
        if (!state_->line)
            state_->line = first;
        return *state_->line;
    }
    if (!state_->running) {
        state_->running = true;
        std::thread([state = state_, check = check_] {
            const QString line = check().line;
            const std::lock_guard guard(state->mutex);
            state->line = line;
            state->running = false;
            state->done.notify_all();
        }).detach();
    }
    return *state_->line;
}

void ConnectionWatch::waitForLookup()
{
    std::unique_lock lock(state_->mutex);
    state_->done.wait(lock, [this] { return !state_->running; });
}
