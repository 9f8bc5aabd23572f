#include "comm/ExchangeWait.h"
#include "comm/ExchangeWaitLoop.h"
#include "comm/SimulatedClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace rigwell {
namespace {

// A poll target that acts on the wait at chosen moments (milliseconds after opening).
struct ScriptedPort : ExchangeWait::Port {
    SimulatedClock& clock;
    ExchangeWait* wait = nullptr;
    bool queueEmpty = true;
    std::int64_t opened = 0;
    std::map<std::int64_t, std::function<void()>> at;
    int polls = 0;

    explicit ScriptedPort(SimulatedClock& c) : clock(c) {}
    bool transmitQueueEmpty() override { return queueEmpty; }
    void readAvailable() override
    {
        ++polls;
        const std::int64_t t = clock.nowMs() - opened;
        for (auto it = at.begin(); it != at.end() && it->first <= t;)
            it = (it->second(), at.erase(it));
    }
};

struct WaitRun {
    int code;
    std::int64_t endedAfter;
};

WaitRun run(ScriptedPort& port, std::int64_t timeout, ExchangeWait::Display display = ExchangeWait::Display::Window)
{
    ExchangeWait wait(port, timeout);
    port.wait = &wait;
    port.opened = port.clock.nowMs();
    ExchangeWaitLoop(port.clock, display).runModal(wait);
    return {wait.code(), port.clock.nowMs() - port.opened};
}

TEST(ExchangeWaitTest, EndRequestsBeforeTheMinimumDisplayWaitAndTheLastWins)
{
    SimulatedClock clock(1000);
    ScriptedPort port(clock);
    port.at[50] = [&] { port.wait->requestEnd(0); };
    port.at[150] = [&] { port.wait->requestEnd(25); };
    const WaitRun r = run(port, 2500);
    EXPECT_EQ(r.code, 25);
    EXPECT_EQ(r.endedAfter, 250);
}

TEST(ExchangeWaitTest, EndAfterTheMinimumDisplayIsImmediateAndFinal)
{
    SimulatedClock clock;
    ScriptedPort port(clock);
    port.at[400] = [&] {
        port.wait->requestEnd(12);
        port.wait->requestEnd(0);  // the window has closed; a later request changes nothing
    };
    const WaitRun r = run(port, 2500);
    EXPECT_EQ(r.code, 12);
    EXPECT_EQ(r.endedAfter, 400);
}

TEST(ExchangeWaitTest, DrainPhaseEndsWhenTheOutputQueueEmpties)
{
    SimulatedClock clock;
    ScriptedPort port(clock);
    port.queueEmpty = false;
    port.at[1000] = [&] { port.queueEmpty = true; };  // seen by the poll after this one
    const WaitRun r = run(port, 2500);
    EXPECT_EQ(r.code, 16);
    EXPECT_EQ(r.endedAfter, 1050 + 2500);
}

TEST(ExchangeWaitTest, OutputThatNeverDrainsTimesOutAfterFiveSeconds)
{
    SimulatedClock clock;
    ScriptedPort port(clock);
    port.queueEmpty = false;
    const WaitRun r = run(port, 500);
    EXPECT_EQ(r.code, 16);
    EXPECT_EQ(r.endedAfter, 5000);
    EXPECT_EQ(port.polls, 5000 / 50);  // the poll due with the time-out runs first
}

TEST(ExchangeWaitTest, EveryRecognisedPacketRestartsTheTimeout)
{
    SimulatedClock clock;
    ScriptedPort port(clock);
    for (std::int64_t t = 500; t <= 4000; t += 500)
        port.at[t] = [&] { port.wait->restartTimeout(clock.nowMs()); };
    const WaitRun r = run(port, 2500);
    EXPECT_EQ(r.code, 16);
    EXPECT_EQ(r.endedAfter, 4000 + 2500);
}

// Without a window the wait ends when its result is in: no minimum display, and input that arrives
// between polls is read at once (the 50 ms poll is an upper bound). The time-outs stay as they are.
TEST(ExchangeWaitTest, WithoutAWindowTheResultEndsTheWaitAtOnce)
{
    struct InputPort : ScriptedPort {
        using ScriptedPort::ScriptedPort;
        std::int64_t inputAt = -1;  // after opening
        bool waitForInput(Clock& c, std::int64_t ms) override
        {
            const std::int64_t t = c.nowMs() - opened;
            if (inputAt >= t && inputAt < t + ms) {
                c.sleepMs(inputAt - t);
                return true;
            }
            c.sleepMs(ms);
            return false;
        }
    };
    SimulatedClock clock;
    InputPort port(clock);
    port.inputAt = 73;
    port.at[73] = [&] { port.wait->requestEnd(0); };
    const WaitRun r = run(port, 2500, ExchangeWait::Display::None);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.endedAfter, 73);

    InputPort silent(clock);
    EXPECT_EQ(run(silent, 2500, ExchangeWait::Display::None).endedAfter, 50 + 2500);
}

TEST(ExchangeWaitTest, LateTickFiresEachTimerOnce)
{
    SimulatedClock clock;
    ScriptedPort port(clock);
    ExchangeWait wait(port, 500);
    port.wait = &wait;
    wait.open(0);
    wait.requestEnd(0);
    wait.tick(10000);  // poll, minimum display (ends with the remembered code), no time-out
    EXPECT_TRUE(wait.ended());
    EXPECT_EQ(wait.code(), 0);
    EXPECT_EQ(port.polls, 1);
}

}  // namespace
}  // namespace rigwell
