#pragma once

#include "comm/AuthenticationKeys.h"
#include "comm/HandshakeReplySink.h"
#include "comm/ResponseDigest.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rigwell {

class AuthenticationChannel;
struct ReceiverIdentity;

// The challenge-and-response handshake (packets 0xB6) that newer receivers demand before file and
// reset requests. One driver for the program; every operation begins it anew after its connect and
// then advances it with each exchange result until it is complete or has failed:
//   request A (0x04, NAK mode off) opens; a receiver that never answers it, or refuses it with NAK,
//   is served without authentication; request B (0x00 and the handshake value) asks for a
//   challenge; request C (0x02 and the 16-byte response) answers it.
class AuthenticationDriver : public HandshakeReplySink {
public:
    enum State : int {
        Idle = 0,
        ToBeStarted = 1,
        NotRequired = 2,
        NeverAnswered = 3,     // served without authentication
        RefusedByNak = 4,      // served without authentication
        AwaitingA = 5,
        AwaitingB = 6,
        AwaitingC = 7,
        Authenticated = 8,
        BadKey = 9,
        TypeNotSupported = 10,
        TimedOut = 11,
        UnexpectedResponses = 12,
        InternalError = 13,
    };
    enum class ReplyKind { None, Challenge, Result, Unexpected };

    static constexpr std::size_t kReplyCopySize = 100;
    static constexpr int kRequestARepeats = 3;  // four requests A in all
    static constexpr int kRequestCRepeats = 2;  // three requests C in all

    AuthenticationDriver(AuthenticationChannel& channel, ResponseDigest& digest, AuthenticationKeys keys = {});
    ~AuthenticationDriver();
    AuthenticationDriver(const AuthenticationDriver&) = delete;
    AuthenticationDriver& operator=(const AuthenticationDriver&) = delete;

    void setKeys(AuthenticationKeys keys);

    // Fails when the identity's identified flag is clear; otherwise state 1, or 2 when the receiver
    // needs no authentication (needsAuthentication in receivers/DeviceTypes.h).
    bool begin(const ReceiverIdentity& identity);

    // States 2, 3, 4 and 8.
    bool complete() const;
    // States 5 to 7 while no reply has been taken since the last request.
    bool awaitingReply() const;
    // A checksum-correct 0xB6 frame; taken (true) only while a reply is awaited.
    bool acceptReply(const std::uint8_t* frame, std::size_t length) override;
    // The next step for the reply taken (or for none): true while the handshake goes on or has
    // become complete, false when it failed or the port is not open.
    bool advance();
    // A NAK while a reply is awaited, or a flow's request answered with 25.
    bool takeRefusal();
    // The message of the current error state.
    std::string errorText() const;

    State state() const { return state_; }
    ReplyKind replyKind() const { return replyKind_; }
    const ResponseDigest::Md5& response() const { return response_; }

private:
    void send(State next, const std::vector<std::uint8_t>& payload, bool negativeAcknowledgeMode);
    void sendRequestA();
    void sendRequestB();
    void sendRequestC();
    bool fail(State error);
    bool resultReachesThreshold() const;
    std::uint8_t resultCode() const { return copy_[5]; }

    AuthenticationChannel& channel_;
    ResponseDigest& digest_;
    AuthenticationKeys keys_;
    // Restored into keys_.handshakeValue whenever the two differ before a step.
    AuthenticationKeys::HandshakeValue handshakeReference_{};

    State state_ = Idle;
    std::array<std::uint8_t, kReplyCopySize> copy_{};
    std::size_t copyLength_ = 0;
    std::size_t frameLength_ = 0;
    ReplyKind replyKind_ = ReplyKind::None;
    int retryCounter_ = 0;
    int timedOutStep_ = 0;
    std::uint8_t receiverType_ = 0;
    ResponseDigest::Md5 response_{};
    bool mustAnswer_ = false;
    bool nakRetried_ = false;
};

}  // namespace rigwell
