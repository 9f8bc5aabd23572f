#pragma once

#include "base/Clock.h"

#include <chrono>

namespace rigwell {

// The steady clock of the machine. A speed above 1 runs the program's time faster than real time
// (tests over real pseudo-terminals use it to cover long time-outs quickly; the time-outs themselves
// stay as they are).
class SystemClock : public Clock {
public:
    explicit SystemClock(double speed = 1.0);

    // The speed named by the environment variable RIGWELL_CLOCK_SPEED, a number from 1 to 20, so that
    // the scripted tests of the command-line tools run their receiver exchanges quickly; 1 (real time)
    // when the variable is missing or holds anything else.
    static double speedFromEnvironment();

    std::int64_t nowMs() override;
    void sleepMs(std::int64_t ms) override;
    bool waitReadable(int descriptor, std::int64_t ms) override;

private:
    double speed_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace rigwell
