#pragma once

#include "comm/ExchangeWait.h"
#include "comm/ReceiveControl.h"

#include <cstdint>

namespace rigwell {

class Clock;
class ConnectLadder;
class ExchangeWaitHost;
class PostQueue;
class SerialLink;
struct ReceiverIdentity;

// Result codes of an exchange, as its owner receives them.
namespace exchange {
inline constexpr int kSuccess = 0;
inline constexpr int kNakModeOff = 2;
inline constexpr int kReported = 10;
inline constexpr int kRefused = 11;
// The receiver's file operation results 2 to 5.
inline constexpr int kFileInvalid = 12;
inline constexpr int kStorageFull = 13;
inline constexpr int kFileResult4 = 14;
inline constexpr int kFileResult5 = 15;
inline constexpr int kTimeout = 16;
inline constexpr int kDirectoryRefused = 18;
inline constexpr int kFileRefused = 19;
inline constexpr int kNakModeOn = 25;
inline constexpr std::int64_t kRequestTimeoutMs = 2500;
inline constexpr std::int64_t kProbeTimeoutMs = 500;
}  // namespace exchange

// Runs exchanges: after a sender has written its request, runExchange waits (through the wait
// host) until a reply, a time-out or an error gives a result code, and posts it to the owner.
// While a connect is in progress its time-outs go to the connect ladder.
class ExchangeEngine : public ReceiveControl, private ExchangeWait::Port {
public:
    ExchangeEngine(SerialLink& link, ExchangeWaitHost& host, PostQueue& posts, Clock& clock,
                   const ReceiverIdentity& identity);

    void setConnectLadder(ConnectLadder* ladder) { ladder_ = ladder; }

    // Waits for the end of the exchange, then posts the exchange-ended notification to the owner.
    // Returns the code that was posted.
    int runExchange(std::int64_t timeoutMs, bool negativeAcknowledgeMode);

    // Ends the wait with the code; without a wait posts it to the owner; without an owner nothing.
    void finishExchange(int code) override;
    // Restarts the wait's time-out with the exchange's time-out (nothing without a wait).
    void restartTimeout() override;
    bool negativeAcknowledgeMode() const override { return negativeAcknowledgeMode_; }
    int currentDeviceType() const override;

    // Posts the exchange-ended notification with the code to the current owner, if any.
    void postExchangeEnded(int code);


private:
    bool transmitQueueEmpty() override;
    void readAvailable() override;
    bool waitForInput(Clock& clock, std::int64_t ms) override;
    // Ends the wait as reported once the link has said that the device went away.
    void endIfGone();

    SerialLink& link_;
    ExchangeWaitHost& host_;
    PostQueue& posts_;
    Clock& clock_;
    const ReceiverIdentity& identity_;
    ConnectLadder* ladder_ = nullptr;
    ExchangeWait* wait_ = nullptr;
    bool negativeAcknowledgeMode_ = true;
};

}  // namespace rigwell
