#pragma once

#include "comm/Clock.h"

#include <chrono>

namespace rigwell {

// The steady clock of the machine. A speed above 1 runs the program's time faster than real time
// (tests over real pseudo-terminals use it to cover long time-outs quickly; the time-outs themselves
// stay as they are).
class SystemClock : public Clock {
public:
    explicit SystemClock(double speed = 1.0);

    std::int64_t nowMs() override;
    void sleepMs(std::int64_t ms) override;

private:
    double speed_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace rigwell
