/*
 * Runs an exchange's wait without a window and fires a one-shot timer from the same loop, so a due
 * callback can end the wait before the next tick.
 */
#include "comm/ResetReceiverWaitLoop.h"

#include "comm/ExchangeWait.h"

#include <limits>

namespace rigwell {

void ResetReceiverWaitLoop::start(std::int64_t ms, std::function<void()> fired)
{
    dueMs_ = clock_.nowMs() + ms;
    fired_ = std::move(fired);
}

void ResetReceiverWaitLoop::runModal(ExchangeWait& wait)
{
    wait.open(clock_.nowMs(), ExchangeWait::Display::None);
    while (!wait.ended()) {
        wait.sleepUntilDue(clock_, fired_ ? dueMs_ : std::numeric_limits<std::int64_t>::max());
        if (fired_ && clock_.nowMs() >= dueMs_) {
            // Emptied before the call, so the callback may start the timer again.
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
