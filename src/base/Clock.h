#pragma once

#include <cstdint>

namespace rigwell {

// Milliseconds for the protocol's timers and the break's waits. The program uses a steady clock;
// tests use a simulated one, so that protocol timing runs in simulated time.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start; never goes backwards.
    virtual std::int64_t nowMs() = 0;
    // Lets at least ms milliseconds pass (a simulated clock just moves on).
    virtual void sleepMs(std::int64_t ms) = 0;
    // Lets at most ms milliseconds pass, ending early when the descriptor has input to read; true
    // when it has. A clock that cannot watch descriptors sleeps the whole time.
    virtual bool waitReadable(int /*descriptor*/, std::int64_t ms)
    {
        sleepMs(ms);
        return false;
    }

    // Returns once nowMs() exceeds deadline: the described busy waits, without burning the CPU.
    void waitUntilPast(std::int64_t deadline)
    {
        for (std::int64_t now = nowMs(); now <= deadline; now = nowMs())
            sleepMs(deadline - now + 1);
    }
};

}  // namespace rigwell
