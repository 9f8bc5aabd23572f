#include "comm/AuthenticationDriver.h"

#include "base/SecretWipe.h"

#include "comm/AuthenticationChannel.h"
#include "comm/AuthenticationResponse.h"
#include "receivers/DeviceTypes.h"
#include "receivers/ReceiverIdentity.h"

#include <algorithm>
#include <span>

namespace rigwell {

namespace {

constexpr std::uint8_t kRequestA = 0x04;
constexpr std::uint8_t kRequestB = 0x00;
constexpr std::uint8_t kRequestC = 0x02;

constexpr std::uint8_t kChallengeKind = 1;
constexpr std::uint8_t kResultKinds[] = {3, 5};
// Both limits are exclusive: a challenge frame has at least 22 bytes and a result frame at least
// 10, so resultReachesThreshold() can read up to index 9.
constexpr std::size_t kChallengeAbove = 21;  // frame lengths
constexpr std::size_t kResultAbove = 9;

}  // namespace

AuthenticationDriver::AuthenticationDriver(AuthenticationChannel& channel, ResponseDigest& digest,
                                           AuthenticationKeys keys)
    : channel_(channel), digest_(digest)
{
    setKeys(std::move(keys));
}

AuthenticationDriver::~AuthenticationDriver()
{
    wipeSecret(std::span(handshakeReference_));
    wipeSecret(std::span(response_));
}

void AuthenticationDriver::setKeys(AuthenticationKeys keys)
{
    keys_ = std::move(keys);
    // advance() compares the handshake value with this second copy before each step, so both have
    // to be set together.
    handshakeReference_ = keys_.handshakeValue;
}

bool AuthenticationDriver::begin(const ReceiverIdentity& identity)
{
    if (!identity.identified)
        return false;
    mustAnswer_ = false;
    nakRetried_ = false;
    replyKind_ = ReplyKind::None;
    state_ = needsAuthentication(identity) ? ToBeStarted : NotRequired;
    return true;
}

// Callers need this besides advance(), which returns true both when a request was sent and when
// the handshake has finished.
bool AuthenticationDriver::complete() const
{
    return state_ == NotRequired || state_ == NeverAnswered || state_ == RefusedByNak || state_ == Authenticated;
}

bool AuthenticationDriver::awaitingReply() const
{
    return (state_ == AwaitingA || state_ == AwaitingB || state_ == AwaitingC) && replyKind_ == ReplyKind::None;
}

bool AuthenticationDriver::acceptReply(const std::uint8_t* frame, std::size_t length)
{
    // Seven bytes cover the kind at index 4 and the code at index 5. Once replyKind_ is set below,
    // a second frame in the same exchange is turned away and cannot overwrite the first.
    if (!awaitingReply() || frame == nullptr || length < 7)
        return false;
    frameLength_ = length;
    copyLength_ = std::min(length, kReplyCopySize);
    std::copy(frame, frame + copyLength_, copy_.begin());
    const std::uint8_t kind = copy_[4];
    if (kind == kChallengeKind && length > kChallengeAbove)
        replyKind_ = ReplyKind::Challenge;
    else if (std::find(std::begin(kResultKinds), std::end(kResultKinds), kind) != std::end(kResultKinds) &&
             length > kResultAbove)
        replyKind_ = ReplyKind::Result;
    else
        replyKind_ = ReplyKind::Unexpected;
    return true;
}

bool AuthenticationDriver::resultReachesThreshold() const
{
    // Payload bytes 2 to 5, least significant first; a short result frame lends its checksum and end byte.
    const std::uint32_t number = static_cast<std::uint32_t>(copy_[6]) | static_cast<std::uint32_t>(copy_[7]) << 8 |
                                 static_cast<std::uint32_t>(copy_[8]) << 16 | static_cast<std::uint32_t>(copy_[9]) << 24;
    // Bytes 10 27 00 00 give 0x2710, which is 10000. Without a loaded threshold the answer is
    // false for every number.
    return keys_.reachesThreshold(number);
}

bool AuthenticationDriver::advance()
{
    if (!channel_.portOpen())
        return false;
    if (keys_.handshakeValue != handshakeReference_)
        keys_.handshakeValue = handshakeReference_;

    switch (state_) {
    case ToBeStarted:
        retryCounter_ = 0;
        sendRequestA();
        return true;

    case AwaitingA:
        switch (replyKind_) {
        case ReplyKind::None:
            if (retryCounter_ < kRequestARepeats) {
                ++retryCounter_;
                sendRequestA();
                return true;
            }
            // Silence usually means that the receiver is served without authentication; once
            // takeRefusal() has set mustAnswer_, it is an error instead.
            if (mustAnswer_) {
                timedOutStep_ = 1;
                return fail(TimedOut);
            }
            state_ = NeverAnswered;
            return true;
        case ReplyKind::Result:
            if (resultCode() == 1 && resultReachesThreshold()) {
                state_ = Authenticated;
                return true;
            }
            // Codes 0 and 2, and code 1 below the threshold, lead on to the challenge; higher
            // codes are unexpected.
            if (resultCode() <= 2) {
                sendRequestB();
                return true;
            }
            return fail(UnexpectedResponses);
        default:
            return fail(UnexpectedResponses);
        }

    case AwaitingB:
        switch (replyKind_) {
        case ReplyKind::None:
            timedOutStep_ = 2;
            return fail(TimedOut);
        case ReplyKind::Challenge: {
            receiverType_ = copy_[5];
            const AuthenticationKeys::Key* key = keys_.keyOf(receiverType_);
            if (!key)
                return fail(TypeNotSupported);
            // The challenge starts at index 6 and leaves out the frame's last two bytes, the
            // checksum and end byte. A 22-byte frame gives 20 - 6 = 14 challenge bytes; a frame
            // longer than the copy is cut at the copy's end.
            const std::size_t payloadEnd = std::min(frameLength_ - 2, copyLength_);
            const std::span<const std::uint8_t> challenge(copy_.data() + 6, payloadEnd - 6);
            const auto response = authenticationResponse(digest_, *key, challenge, keys_.handshakeValue, receiverType_);
            if (!response)
                return fail(InternalError);
            response_ = *response;
            // Requests A and C share this counter, so it starts over before the first request C.
            retryCounter_ = 0;
            sendRequestC();
            return true;
        }
        default:
            return fail(UnexpectedResponses);
        }

    case AwaitingC:
        switch (replyKind_) {
        case ReplyKind::None:
            if (retryCounter_ < kRequestCRepeats) {
                ++retryCounter_;
                sendRequestC();
                return true;
            }
            timedOutStep_ = 3;
            return fail(TimedOut);
        case ReplyKind::Result:
            if (resultCode() == 1 && resultReachesThreshold()) {
                state_ = Authenticated;
                return true;
            }
            // After request A a code up to 2 without success still led to a challenge; here it is
            // final and counts as a bad key.
            return fail(resultCode() <= 2 ? BadKey : UnexpectedResponses);
        default:
            return fail(UnexpectedResponses);
        }

    default:
        return false;
    }
}

// A refusal after NeverAnswered shows that the receiver does want the handshake, so it starts
// again and this time must be answered. After RefusedByNak one restart is allowed for each
// begin(), and the next refusal returns false. A NAK to request A ends the handshake as not
// needed, while one to B or C ends it in an error. True therefore means only that the state
// changed, not that the operation can go on.
bool AuthenticationDriver::takeRefusal()
{
    switch (state_) {
    case NeverAnswered:
        state_ = ToBeStarted;
        mustAnswer_ = true;
        return true;
    case RefusedByNak:
        if (nakRetried_)
            return false;
        nakRetried_ = true;
        state_ = ToBeStarted;
        return true;
    case AwaitingA:
        state_ = RefusedByNak;
        return true;
    case AwaitingB:
    case AwaitingC:
        state_ = UnexpectedResponses;
        return true;
    default:
        return false;
    }
}

std::string AuthenticationDriver::errorText() const
{
    switch (state_) {
    case BadKey:
        return "Auth Error: Bad key! Could not authenticate with receiver.";
    case TypeNotSupported:
        return "Auth Error: This version of Rigwell cannot authenticate with receiver type " +
               std::to_string(receiverType_);
    case TimedOut:
        return "Auth Error: Authentication operation timed out on step " + std::to_string(timedOutStep_);
    case UnexpectedResponses:
        return "Auth Error: Unexpected receiver responses.";
    case InternalError:
        return "Auth Error: Internal Error! Please contact Veradyn Support.";
    default:
        return "Internal Error: Asked to generate error string when not in an error state!";
    }
}

bool AuthenticationDriver::fail(State error)
{
    state_ = error;
    return false;
}

void AuthenticationDriver::send(State next, const std::vector<std::uint8_t>& payload, bool negativeAcknowledgeMode)
{
    // The state and the empty reply come first: the reply arrives while the exchange runs.
    state_ = next;
    replyKind_ = ReplyKind::None;
    channel_.sendRequest(payload, negativeAcknowledgeMode);
}

void AuthenticationDriver::sendRequestA()
{
    send(AwaitingA, {kRequestA}, false);
}

void AuthenticationDriver::sendRequestB()
{
    std::vector<std::uint8_t> payload{kRequestB};
    payload.insert(payload.end(), keys_.handshakeValue.begin(), keys_.handshakeValue.end());
    const WipedOnExit payloadCleared{std::span(payload)};
    send(AwaitingB, payload, true);
}

void AuthenticationDriver::sendRequestC()
{
    // response_ is kept between calls, so a repeated request C carries the same answer without a
    // new challenge.
    std::vector<std::uint8_t> payload{kRequestC};
    payload.insert(payload.end(), response_.begin(), response_.end());
    send(AwaitingC, payload, true);
}

}  // namespace rigwell
