#include "comm/ResetReceiverWaitLoop.h"

#include "comm/ExchangeWait.h"

#include <algorithm>

namespace rigwell {

void ResetReceiverWaitLoop::start(std::int64_t ms, std::function<void()> fired)
{
    dueMs_ = clock_.nowMs() + ms;
    fired_ = std::move(fired);
}

void ResetReceiverWaitLoop::runModal(ExchangeWait& wait)
{
    wait.open(clock_.nowMs());
    while (!wait.ended()) {
        const std::int64_t now = clock_.nowMs();
        std::int64_t due = wait.nextDueMs();
        if (fired_)
            due = std::min(due, dueMs_);
        if (due > now)
            clock_.sleepMs(due - now);
        if (fired_ && clock_.nowMs() >= dueMs_) {
            auto fired = std::move(fired_);
            fired_ = nullptr;
            fired();
        }
        if (!wait.ended())
            wait.tick(clock_.nowMs());
        if (afterTick)
            afterTick(wait.ended());
    }
}

}  // namespace rigwell
