/*
 * Converts between real time and the program's time, which runs speed_ times as fast. Readings
 * multiply elapsed steady-clock time by speed_, while sleeps and waits divide by it. At speed 10 a
 * wait of 500 ms takes 50 real ms.
 */
#include "platform/SystemClock.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <poll.h>
#include <thread>

namespace rigwell {

SystemClock::SystemClock(double speed) : speed_(speed > 0 ? speed : 1.0), start_(std::chrono::steady_clock::now()) {}

double SystemClock::speedFromEnvironment()
{
    const char* text = std::getenv("RIGWELL_CLOCK_SPEED");
    if (!text || !*text)
        return 1.0;
    char* end = nullptr;
    const double speed = std::strtod(text, &end);
    // Text after the number leaves end short of the terminator, so "5x" gives 1.0, as do 0.5 and
    // 25.
    return *end == '\0' && speed >= 1.0 && speed <= 20.0 ? speed : 1.0;
}

std::int64_t SystemClock::nowMs()
{
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    const double ms = std::chrono::duration<double, std::milli>(elapsed).count() * speed_;
    return static_cast<std::int64_t>(ms);
}

void SystemClock::sleepMs(std::int64_t ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(static_cast<double>(ms) / speed_));
}

bool SystemClock::waitReadable(int descriptor, std::int64_t ms)
{
    if (ms <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration<double, std::milli>(static_cast<double>(ms) / speed_);
    for (;;) {
        const auto left = std::chrono::duration<double, std::milli>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{descriptor, POLLIN, 0};
        // Rounded up because poll takes whole milliseconds: 0.4 ms left would become 0 and the
        // loop would spin until the deadline. After EINTR the time left is worked out afresh, so
        // signals do not lengthen the wait.
        const int n = ::poll(&p, 1, static_cast<int>(std::ceil(left)));
        if (n > 0 && (p.revents & POLLIN) != 0)
            return true;
        // sleepMs divides by speed_, so the real time left is multiplied by it first.
        if (n > 0) {
            // Hung up or in error without input: nothing will come, so sleep out the rest rather than spin.
            sleepMs(static_cast<std::int64_t>(std::ceil(left * speed_)));
            return false;
        }
        if (n == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace rigwell
