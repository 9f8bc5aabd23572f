// The authentication handshake (packet 0xB6) of receivers that demand it: request A opens,
// request B (with the handshake value) is answered with a challenge, request C with the response
// ends it. Requests that need authentication are refused with NAK until it has succeeded.
#include "SimAuthentication.h"
#include "SimFeature.h"
#include "SimReceiver.h"

#include "base/SecretWipe.h"
#include "comm/AuthenticationResponse.h"
#include "comm/Frame.h"
#include "comm/KeyFile.h"
#include "platform/NonDumpableProcess.h"
#include "platform/OpenSslDigest.h"
#include "platform/PosixFileSystem.h"

#include <optional>
#include <random>

namespace rigwell::rxsim {

// One gate for the whole process, built at first use, so it exists even when reached during static
// initialization. start sets required; a break, request A and request C change authenticated.
SimAuthenticationGate& simAuthenticationGate()
{
    static SimAuthenticationGate gate;
    return gate;
}

namespace {

enum class Mode { Normal, SilentA, NakA, NakB, WrongKey, UnknownType };

class SimAuthentication : public SimFeature {
public:
    std::vector<OptionSpec> options() const override
    {
        return {{"auth-keys", "PATH", "demand authentication with the key file PATH (Rigwell's key file format)"},
                {"auth-type", "N", "receiver type byte of the challenge (default: the file's first key)"},
                {"auth", "MODE",
                 "normal; silent-a (never answer request A), nak-a (refuse it with NAK), nak-b (refuse request B "
                 "with NAK), wrong-key (check responses with another key), unknown-type (name a type byte without "
                 "a key)"}};
    }

    bool takeOption(const std::string& name, const std::string& value) override
    {
        if (name == "auth-keys") {
            path_ = value;
            return true;
        }
        if (name == "auth-type") {
            try {
                std::size_t used = 0;
                const int t = std::stoi(value, &used);
                if (used != value.size())
                    return false;
                if (t < 0 || t > 255)
                    return false;
                type_ = static_cast<std::uint8_t>(t);
            } catch (...) {
                return false;
            }
            return true;
        }
        if (name == "auth") {
            const std::string& m = value;
            if (m == "normal")
                mode_ = Mode::Normal;
            else if (m == "silent-a")
                mode_ = Mode::SilentA;
            else if (m == "nak-a")
                mode_ = Mode::NakA;
            else if (m == "nak-b")
                mode_ = Mode::NakB;
            else if (m == "wrong-key")
                mode_ = Mode::WrongKey;
            else if (m == "unknown-type")
                mode_ = Mode::UnknownType;
            else
                return false;
            return true;
        }
        return false;
    }

    void start(SimReceiver& rx) override
    {
        if (path_.empty())
            return;
        // Read as the program reads it: the file's text is cleared once parsed.
        PosixFileSystem files;
        KeyFileResult r = KeyFile::load(files, path_);
        if (!r.keys || r.keys->keys.empty()) {
            rx.log("authentication off: " + (r.error.empty() ? "key file " + path_ + ": no keys" : r.error));
            return;
        }
        // Like the program, the simulator holding keys writes no core file and cannot be attached to.
        holdsKeys_.emplace();
        keys_ = std::move(r.keys);
        if (!type_)
            type_ = keys_->keys.front().first;
        // A receiver that ignores or refuses request A cannot insist on authentication.
        simAuthenticationGate().required = mode_ != Mode::SilentA && mode_ != Mode::NakA;
        rx.log("authentication on, receiver type " + std::to_string(*type_));
    }

    // After a break the handshake has to succeed again.
    void noteBreak(SimReceiver&) override { simAuthenticationGate().authenticated = false; }

    bool handleFrame(SimReceiver& rx, std::uint8_t type, const std::vector<std::uint8_t>& payload) override
    {
        if (type != packet::kAuthentication)
            return false;
        // The test for an empty payload must come before payload[0] is read. Returning true still
        // claims the frame.
        if (!keys_ || payload.empty()) {
            rx.log("   (authentication not simulated)");
            return true;
        }
        // The first byte tells the requests apart: 4 is A, 0 is B and 2 is C. The replies use 1
        // for a challenge and 3 for a result.
        switch (payload[0]) {
        case 0x04:
            requestA(rx);
            break;
        case 0x00:
            requestB(rx, payload);
            break;
        case 0x02:
            requestC(rx, payload);
            break;
        default:
            rx.log("   (unknown authentication request)");
            break;
        }
        return true;
    }

private:
    void reply(SimReceiver& rx, std::vector<std::uint8_t> payload)
    {
        // The payload is copied into the callback, which runs after this function has returned; rx
        // is held by reference and must still exist then.
        rx.after(rx.behaviour().replyDelayMs, [&rx, payload] { rx.sendFrame(packet::kAuthentication, payload); });
    }

    void result(SimReceiver& rx, std::uint8_t code, std::uint32_t number)
    {
        // The number goes out with its lowest byte first, so 0x01020304 is sent as 04 03 02 01.
        reply(rx, {3, code, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                   static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)});
    }

    void nak(SimReceiver& rx)
    {
        rx.after(rx.behaviour().replyDelayMs, [&rx] { rx.sendByte(kNak); });
    }

    void requestA(SimReceiver& rx)
    {
        // Cleared before the mode is looked at, so even an ignored or refused request A ends an
        // earlier authentication.
        simAuthenticationGate().authenticated = false;
        if (mode_ == Mode::SilentA) {
            rx.log("   (request A ignored)");
            return;
        }
        if (mode_ == Mode::NakA) {
            nak(rx);
            return;
        }
        result(rx, 0, 0);  // not authenticated: ask for the identity
    }

    void requestB(SimReceiver& rx, const std::vector<std::uint8_t>& payload)
    {
        if (mode_ == Mode::NakB) {
            nak(rx);
            return;
        }
        // The request byte and five more make 6. The size is tested first because std::equal does
        // not check the length of the payload.
        if (payload.size() != 6 || !std::equal(keys_->handshakeValue.begin(), keys_->handshakeValue.end(), payload.begin() + 1)) {
            rx.log("   (wrong handshake value)");
            result(rx, 3, 0);
            return;
        }
        challenge_.resize(16);
        for (auto& b : challenge_)
            b = static_cast<std::uint8_t>(random_());
        // Remembered for request C, which must find the key and compute the response with the type
        // that was sent. An unknown type has no key, so C then ends with code 3.
        challengeType_ = mode_ == Mode::UnknownType ? unknownType() : *type_;
        // The reply has 18 bytes: the 1 that marks a challenge, the type and the 16 random bytes.
        std::vector<std::uint8_t> out{1, challengeType_};
        out.insert(out.end(), challenge_.begin(), challenge_.end());
        reply(rx, out);
    }

    void requestC(SimReceiver& rx, const std::vector<std::uint8_t>& payload)
    {
        const AuthenticationKeys::Key* key = keys_->keyOf(challengeType_);
        if (challenge_.empty() || !key || payload.size() != 17) {
            result(rx, 3, 0);
            return;
        }
        AuthenticationKeys::Key used = *key;
        const WipedOnExit wipeUsed{std::span(used)};
        if (mode_ == Mode::WrongKey)
            used[0] ^= 0xFF;
        OpenSslDigest digest;
        const auto expected = authenticationResponse(digest, used, challenge_, keys_->handshakeValue, challengeType_);
        const bool ok = expected && std::equal(expected->begin(), expected->end(), payload.begin() + 1);
        challenge_.clear();
        simAuthenticationGate().authenticated = ok;
        rx.log(ok ? "   authenticated" : "   (wrong response)");
        result(rx, ok ? 1 : 0, ok ? keys_->threshold.value_or(0) : 0);
    }

    std::uint8_t unknownType() const
    {
        // Searches downwards for the first type without a key: with keys for 255 and 254 it
        // returns 253.
        for (int t = 255; t >= 0; --t)
            if (!keys_->keyOf(static_cast<std::uint8_t>(t)))
                return static_cast<std::uint8_t>(t);
        return 0;
    }

    std::string path_;
    std::optional<std::uint8_t> type_;
    Mode mode_ = Mode::Normal;
    std::optional<NonDumpableProcess> holdsKeys_;  // made before the keys, and ended after them
    std::optional<AuthenticationKeys> keys_;
    std::vector<std::uint8_t> challenge_;
    std::uint8_t challengeType_ = 0;
    // Seeded afresh in each run, so a test cannot expect particular challenge bytes.
    std::mt19937 random_{std::random_device{}()};
};

// Constructing this object registers the feature during static initialization, so no other code
// has to name the class.
const SimFeatureRegistration registration(std::make_unique<SimAuthentication>());

}  // namespace

}  // namespace rigwell::rxsim
