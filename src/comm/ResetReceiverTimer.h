#pragma once

#include <cstdint>
#include <functional>

namespace rigwell {

// The one-shot timer of the Reset Receiver dialog. It must be able to fire while an exchange's
// wait runs: the Qt dialog uses a timer of its own window (the wait's event loop delivers it);
// headless runs use ResetReceiverWaitLoop, which is the wait host and the timer at once.
class ResetReceiverTimer {
public:
    virtual ~ResetReceiverTimer() = default;
    // Starts (or restarts) the timer; fired runs once after ms milliseconds unless stopped.
    virtual void start(std::int64_t ms, std::function<void()> fired) = 0;
    virtual void stop() = 0;
};

}  // namespace rigwell
