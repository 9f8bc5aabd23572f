#pragma once

#include "base/Clock.h"

#include <cstdint>
#include <limits>

namespace rigwell {

// The timing of the wait window ("Communicating With Receiver...") as a state machine on
// milliseconds, so that a view (or a headless loop) only has to call tick() when nextDueMs() comes:
// - poll, every 50 ms: while the output drain is pending and the output queue has emptied, the drain
//   ends and the time-out restarts with the exchange's time-out; then whatever has arrived is read;
// - minimum display, once at 250 ms: from then on the window may end; an end requested earlier
//   (the last one wins) takes effect now;
// - time-out, 5000 ms at first (the drain phase), then the exchange's time-out: requests the end
//   with 16.
// A transfer holds at most 256 pages, each within the time-out; a peer that keeps sending pages
// beyond that (say, the same first page over and over) is ended with 16 instead of being waited
// on for as long as it talks. On a line of known speed the whole transfer is bounded as well, from
// its first packet on, by the time the largest possible transfer (256 full pages) takes on the line
// plus one time-out: a peer that repeats a page just within the time-out is not waited on 256 times.
class ExchangeWait {
public:
    static constexpr std::int64_t kPollMs = 50;
    static constexpr std::int64_t kMinimumDisplayMs = 250;
    static constexpr std::int64_t kDrainTimeoutMs = 5000;
    static constexpr int kTimeoutCode = 16;
    static constexpr int kMaxPages = 256;
    // The longest page on the wire: 245 payload bytes and its header in a frame.
    static constexpr std::int64_t kLargestPageBytes = 254;

    // What the poll timer works on.
    class Port {
    public:
        virtual ~Port() = default;
        virtual bool transmitQueueEmpty() = 0;
        virtual void readAvailable() = 0;
        // Lets at most ms pass on the clock, ending early when input has arrived; true when it has.
        virtual bool waitForInput(Clock& clock, std::int64_t ms)
        {
            clock.sleepMs(ms);
            return false;
        }
    };

    // Whether someone sees the wait: the minimum display time exists for a window only.
    enum class Display { Window, None };

    // lineBaud: the line's speed in bits per second, 0 when it is not known (no bound but the ceiling).
    ExchangeWait(Port& port, std::int64_t exchangeTimeoutMs, std::uint32_t lineBaud = 0);

    // From its first packet on, a transfer ends after this long at the most: 256 full pages at ten
    // bits a byte on the line, and one time-out. 0 for an unknown speed.
    static std::int64_t transferLimitMs(std::uint32_t lineBaud, std::int64_t exchangeTimeoutMs);

    // Starts the timers; the window (if any) is now showing. Without a window the wait may end at
    // once: an exchange ends as soon as its result is in.
    void open(std::int64_t nowMs, Display display = Display::Window);
    // Fires every timer that is due at nowMs, earliest first (poll before minimum display before
    // time-out at the same moment). A late tick fires each timer once; the poll does not catch up.
    void tick(std::int64_t nowMs);
    // The moment of the next timer; meaningless once ended.
    std::int64_t nextDueMs() const;
    // Sleeps until the next timer (or notAfterMs, if sooner) is due, or less when input arrives
    // first; input makes the poll due at once, so the poll period is an upper bound only. tick()
    // then fires what is due.
    void sleepUntilDue(Clock& clock, std::int64_t notAfterMs = std::numeric_limits<std::int64_t>::max());

    // An end with the code: remembered until the minimum display time has passed, then at once.
    void requestEnd(int code);
    // The time-out starts again with the exchange's time-out (every recognised packet); a packet
    // beyond the ceiling of kMaxPages ends the wait with 16.
    void restartTimeout(std::int64_t nowMs);

    bool isOpen() const { return opened_ && !ended_; }
    bool ended() const { return ended_; }
    int code() const { return code_; }

private:
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

    void close(int code);

    Port& port_;
    std::int64_t exchangeTimeoutMs_;
    bool opened_ = false;
    bool ended_ = false;
    int code_ = kTimeoutCode;
    bool drainPending_ = true;
    bool minimumPassed_ = false;
    bool endRequested_ = false;
    int requestedCode_ = 0;
    int restarts_ = 0;
    std::int64_t transferLimitMs_ = 0;
    std::int64_t transferDue_ = kNever;
    std::int64_t pollDue_ = kNever;
    std::int64_t minimumDue_ = kNever;
    std::int64_t timeoutDue_ = kNever;
};

}  // namespace rigwell
