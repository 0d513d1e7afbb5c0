#include "web/connection_watch.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <queue>

namespace {

// Answers lookups with the lines queued by the test; a lookup whose answer
// is not queued yet waits for it, as a slow resolver would.
class ScriptedLookups {
public:
    void answer(const QString& line)
    {
        const std::lock_guard guard(mutex_);
        std::promise<QString> p;
        p.set_value(line);
        ready_.push(p.get_future());
    }
    std::promise<QString>& pending()
    {
        const std::lock_guard guard(mutex_);
        slow_ = std::promise<QString>();
        ready_.push(slow_.get_future());
        return slow_;
    }
    ConnectionCheck next()
    {
        std::future<QString> f;
        {
            const std::lock_guard guard(mutex_);
            ++calls;
            if (ready_.empty()) {
                ADD_FAILURE() << "a lookup nobody expected";
                return {};
            }
            f = std::move(ready_.front());
            ready_.pop();
        }
        ConnectionCheck check;
        check.line = f.get();
        return check;
    }
    int calls = 0;

private:
    std::mutex mutex_;
    std::queue<std::future<QString>> ready_;
    std::promise<QString> slow_;
};

} // namespace

// The first answer is looked up at once; later calls never wait for a lookup
// and show the answer of the one before, so a hanging resolver cannot stop the
// main screen.
TEST(ConnectionWatch, AnswersAtOnceAndLooksUpAgainInTheBackground)
{
    ScriptedLookups lookups;
    ConnectionWatch watch([&lookups] { return lookups.next(); });
    lookups.answer(QStringLiteral("online"));
    EXPECT_EQ(watch.line(), QStringLiteral("online"));

    std::promise<QString>& slow = lookups.pending();
    EXPECT_EQ(watch.line(), QStringLiteral("online")); // starts the slow lookup
    EXPECT_EQ(watch.line(), QStringLiteral("online")); // does not wait for it, nor start another
    slow.set_value(QStringLiteral("offline 127.0.0.1"));
    watch.waitForLookup();
    EXPECT_EQ(lookups.calls, 2);
    lookups.answer(QStringLiteral("online"));
    EXPECT_EQ(watch.line(), QStringLiteral("offline 127.0.0.1"));
    watch.waitForLookup();
    lookups.answer(QStringLiteral("online")); // for the lookup the next call starts
    EXPECT_EQ(watch.line(), QStringLiteral("online"));
    watch.waitForLookup();
    EXPECT_EQ(lookups.calls, 4);
}
