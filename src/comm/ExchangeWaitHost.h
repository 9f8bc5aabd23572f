#pragma once

#include "comm/ExchangeWait.h"

namespace rigwell {

// Runs a wait to its end: the Qt wait window shows itself modally and ticks the wait from its timer;
// headless runs and tests use ExchangeWaitLoop on a clock.
class ExchangeWaitHost {
public:
    virtual ~ExchangeWaitHost() = default;
    // Opens the wait and returns once it has ended.
    virtual void runModal(ExchangeWait& wait) = 0;
};

}  // namespace rigwell
