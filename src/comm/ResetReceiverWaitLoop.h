#pragma once

#include "base/Clock.h"
#include "comm/ExchangeWaitHost.h"
#include "comm/ResetReceiverTimer.h"

#include <functional>

namespace rigwell {

// A wait host without a window (like ExchangeWaitLoop: it ends as soon as the result is in and
// sleeps on the port) that also runs the reset dialog's timer,
// so the timer can end the reset's wait when the receiver resets without answering.
class ResetReceiverWaitLoop : public ExchangeWaitHost, public ResetReceiverTimer {
public:
    explicit ResetReceiverWaitLoop(Clock& clock) : clock_(clock) {}

    void runModal(ExchangeWait& wait) override;
    void start(std::int64_t ms, std::function<void()> fired) override;
    void stop() override { fired_ = nullptr; }

    bool timerRunning() const { return static_cast<bool>(fired_); }

    // Called after every round of the loop with whether the wait has ended (the command line's
    // progress line).
    std::function<void(bool ended)> afterTick;

private:
    Clock& clock_;
    std::function<void()> fired_;
    std::int64_t dueMs_ = 0;
};

}  // namespace rigwell
