#include "comm/ExchangeWait.h"

#include <algorithm>

namespace rigwell {

ExchangeWait::ExchangeWait(Port& port, std::int64_t exchangeTimeoutMs, std::uint32_t lineBaud)
    : port_(port), exchangeTimeoutMs_(exchangeTimeoutMs), transferLimitMs_(transferLimitMs(lineBaud, exchangeTimeoutMs))
{
}

std::int64_t ExchangeWait::transferLimitMs(std::uint32_t lineBaud, std::int64_t exchangeTimeoutMs)
{
    if (lineBaud == 0)
        return 0;
    const std::int64_t bits = std::int64_t{kMaxPages} * kLargestPageBytes * 10;
    return (bits * 1000 + lineBaud - 1) / lineBaud + exchangeTimeoutMs;
}

void ExchangeWait::open(std::int64_t nowMs, Display display)
{
    opened_ = true;
    pollDue_ = nowMs + kPollMs;
    minimumPassed_ = display == Display::None;
    minimumDue_ = minimumPassed_ ? kNever : nowMs + kMinimumDisplayMs;
    timeoutDue_ = nowMs + kDrainTimeoutMs;
}

void ExchangeWait::sleepUntilDue(Clock& clock, std::int64_t notAfterMs)
{
    const std::int64_t now = clock.nowMs();
    const std::int64_t due = std::min(nextDueMs(), notAfterMs);
    // Early input pulls the poll forward to now, so the next tick reads it at once.
    if (due > now && port_.waitForInput(clock, due - now) && isOpen())
        pollDue_ = std::min(pollDue_, clock.nowMs());
}

std::int64_t ExchangeWait::nextDueMs() const
{
    return std::min({pollDue_, minimumDue_, timeoutDue_, transferDue_});
}

void ExchangeWait::tick(std::int64_t nowMs)
{
    if (!isOpen())
        return;
    bool pollFired = false;
    while (!ended_) {
        if (!pollFired && pollDue_ <= nowMs) {
            pollFired = true;
            pollDue_ = nowMs + kPollMs;
            if (drainPending_ && port_.transmitQueueEmpty()) {
                drainPending_ = false;
                timeoutDue_ = nowMs + exchangeTimeoutMs_;
            }
            port_.readAvailable();
        } else if (minimumDue_ <= nowMs) {
            minimumDue_ = kNever;
            minimumPassed_ = true;
            if (endRequested_)
                close(requestedCode_);
        } else if (timeoutDue_ <= nowMs || transferDue_ <= nowMs) {
            timeoutDue_ = transferDue_ = kNever;
            requestEnd(kTimeoutCode);
        } else {
            break;
        }
    }
}

void ExchangeWait::requestEnd(int code)
{
    if (ended_)
        return;
    // With a window opened at 0 ms, code 0 requested at 100 and code 25 at 200 end the wait with
    // 25 at 250.
    if (!minimumPassed_) {
        endRequested_ = true;
        requestedCode_ = code;
        return;
    }
    close(code);
}

void ExchangeWait::restartTimeout(std::int64_t nowMs)
{
    if (!isOpen())
        return;
    if (restarts_ == 0 && transferLimitMs_ > 0)
        transferDue_ = nowMs + transferLimitMs_;
    if (++restarts_ > kMaxPages) {
        timeoutDue_ = transferDue_ = kNever;
        requestEnd(kTimeoutCode);
        return;
    }
    timeoutDue_ = nowMs + exchangeTimeoutMs_;
}

void ExchangeWait::close(int code)
{
    ended_ = true;
    code_ = code;
    pollDue_ = minimumDue_ = timeoutDue_ = transferDue_ = kNever;
}

}  // namespace rigwell
