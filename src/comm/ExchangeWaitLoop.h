#pragma once

#include "base/Clock.h"
#include "comm/ExchangeWaitHost.h"

#include <functional>

namespace rigwell {

// Runs a wait without a window: sleeps on the clock until the next timer and ticks.
class ExchangeWaitLoop : public ExchangeWaitHost {
public:
    explicit ExchangeWaitLoop(Clock& clock) : clock_(clock) {}

    void runModal(ExchangeWait& wait) override
    {
        wait.open(clock_.nowMs());
        while (!wait.ended()) {
            const std::int64_t now = clock_.nowMs();
            const std::int64_t due = wait.nextDueMs();
            if (due > now)
                clock_.sleepMs(due - now);
            wait.tick(clock_.nowMs());
            if (afterTick)
                afterTick(wait.ended());
        }
    }

    // Called after every tick with whether the wait has ended (the command line's progress line).
    std::function<void(bool ended)> afterTick;

private:
    Clock& clock_;
};

}  // namespace rigwell
