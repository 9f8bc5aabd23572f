#pragma once

#include "base/Clock.h"

#include <functional>

namespace rigwell {

// Simulated time for tests and tools: time moves only when someone sleeps or advances it.
// An optional observer sees every new time, so a scripted peer can act at the right moment.
class SimulatedClock : public Clock {
public:
    explicit SimulatedClock(std::int64_t start = 0) : now_(start) {}

    std::int64_t nowMs() override { return now_; }

    void sleepMs(std::int64_t ms) override { advance(ms > 0 ? ms : 0); }

    void advance(std::int64_t ms)
    {
        now_ += ms;
        if (onAdvance)
            onAdvance(now_);
    }

    std::function<void(std::int64_t now)> onAdvance;

private:
    std::int64_t now_;
};

}  // namespace rigwell
