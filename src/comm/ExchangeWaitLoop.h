#pragma once

#include "base/Clock.h"
#include "comm/ExchangeWaitHost.h"

#include <functional>

namespace rigwell {

// Runs a wait without a window: sleeps on the port (at most until the next timer) and ticks, so an
// exchange ends as soon as its result is in. Display::Window keeps the window's minimum display time
// (tests of the window's timing).
class ExchangeWaitLoop : public ExchangeWaitHost {
public:
    explicit ExchangeWaitLoop(Clock& clock, ExchangeWait::Display display = ExchangeWait::Display::None)
        : clock_(clock), display_(display)
    {
    }

    void runModal(ExchangeWait& wait) override
    {
        wait.open(clock_.nowMs(), display_);
        while (!wait.ended()) {
            wait.sleepUntilDue(clock_);
            wait.tick(clock_.nowMs());
            if (afterTick)
                afterTick(wait.ended());
        }
    }

    // Called after every tick with whether the wait has ended (the command line's progress line).
    std::function<void(bool ended)> afterTick;

private:
    Clock& clock_;
    ExchangeWait::Display display_;
};

}  // namespace rigwell
