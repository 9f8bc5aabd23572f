#include "platform/SystemClock.h"

#include <cstdlib>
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

}  // namespace rigwell
