#pragma once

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
class ExchangeWait {
public:
    static constexpr std::int64_t kPollMs = 50;
    static constexpr std::int64_t kMinimumDisplayMs = 250;
    static constexpr std::int64_t kDrainTimeoutMs = 5000;
    static constexpr int kTimeoutCode = 16;

    // What the poll timer works on.
    class Port {
    public:
        virtual ~Port() = default;
        virtual bool transmitQueueEmpty() = 0;
        virtual void readAvailable() = 0;
    };

    ExchangeWait(Port& port, std::int64_t exchangeTimeoutMs);

    // Starts the three timers; the window is now showing.
    void open(std::int64_t nowMs);
    // Fires every timer that is due at nowMs, earliest first (poll before minimum display before
    // time-out at the same moment). A late tick fires each timer once; the poll does not catch up.
    void tick(std::int64_t nowMs);
    // The moment of the next timer; meaningless once ended.
    std::int64_t nextDueMs() const;

    // An end with the code: remembered until the minimum display time has passed, then at once.
    void requestEnd(int code);
    // The time-out starts again with the exchange's time-out (every recognised packet).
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
    std::int64_t pollDue_ = kNever;
    std::int64_t minimumDue_ = kNever;
    std::int64_t timeoutDue_ = kNever;
};

}  // namespace rigwell
