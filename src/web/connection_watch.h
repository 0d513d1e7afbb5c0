#pragma once

#include "web/network_state.h"

#include <functional>
#include <memory>

// The internet indicator's view of ChkConnect. Looking up the own host name
// can take seconds (a resolver waiting for its server), so after the first
// call the lookup never runs on the caller's thread: each call returns the
// last answer and starts a new lookup in the background unless one is still
// running. The answer shown is thus at most one call old.
class ConnectionWatch {
public:
    // `check` runs on a background thread: it must share no state with the caller.
    explicit ConnectionWatch(std::function<ConnectionCheck()> check);
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // ChkConnect's line, as last looked up.
    QString line();
    // Waits until no lookup runs (for tests).
    void waitForLookup();

private:
    struct State;
    std::shared_ptr<State> state_;
    std::function<ConnectionCheck()> check_;
};
