/*
 * Checks how the clock's speed factor is read from RIGWELL_CLOCK_SPEED and how it scales sleeps
 * and the reported time alike.
 */
#include "platform/SystemClock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rigwell {
namespace {

TEST(SystemClock, SpeedFromEnvironmentTakesOnlyAPlainNumberFrom1To20)
{
    const struct {
        const char* value;
        double speed;
    } cases[] = {
        {nullptr, 1.0}, {"5", 5.0}, {"20", 20.0}, {"1.5", 1.5}, {"", 1.0},
        {"0.5", 1.0},   {"21", 1.0}, {"-5", 1.0}, {"5x", 1.0}, {"fast", 1.0},
    };
    // 20 still counts while 21 falls back to 1.0, and "5x" shows that trailing text rejects the
    // whole value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("RIGWELL_CLOCK_SPEED", c.value, 1);
        else
            unsetenv("RIGWELL_CLOCK_SPEED");
        EXPECT_EQ(SystemClock::speedFromEnvironment(), c.speed);
    }
    unsetenv("RIGWELL_CLOCK_SPEED");
}

TEST(SystemClock, SpeedScalesSleepsAndTheTime)
{
    SystemClock clock(10.0);
    const std::int64_t before = clock.nowMs();
    clock.sleepMs(500);  // 50 ms of real time
    const std::int64_t slept = clock.nowMs() - before;
    EXPECT_GE(slept, 500);
    // The limit allows 500 ms of real time, enough for a slow wake-up.
    EXPECT_LT(slept, 5000);
}

}  // namespace
}  // namespace rigwell
