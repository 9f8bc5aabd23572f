#pragma once

#include "comm/AuthenticationChannel.h"
#include "comm/AuthenticationKeys.h"
#include "comm/Frame.h"
#include "comm/ResponseDigest.h"

#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace rigwell::test {

// Not MD5: a cheap stand-in whose output depends on every input byte and its position, enough for
// the driver's logic (MD5 itself is checked against OpenSSL in the platform tests).
struct MixingDigest : ResponseDigest {
    bool fails = false;
    std::optional<Md5> md5(std::span<const std::uint8_t> bytes) override
    {
        if (fails)
            return std::nullopt;
        Md5 out{};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[i % out.size()] = static_cast<std::uint8_t>(out[i % out.size()] * 31 + bytes[i] + static_cast<int>(i));
        return out;
    }
};

// The test key material: type 7 and 20 have keys, threshold 1000.
inline AuthenticationKeys testKeys()
{
    AuthenticationKeys keys;
    keys.handshakeValue = {0x11, 0x22, 0x33, 0x44, 0x55};
    AuthenticationKeys::Key a{};
    AuthenticationKeys::Key b{};
    std::iota(a.begin(), a.end(), std::uint8_t{1});
    std::iota(b.begin(), b.end(), std::uint8_t{0x40});
    keys.keys = {{7, a}, {20, b}};
    keys.threshold = 1000;
    return keys;
}

inline std::vector<std::uint8_t> authFrame(const std::vector<std::uint8_t>& payload)
{
    return *Frame::build(packet::kAuthentication, payload);
}

inline std::vector<std::uint8_t> resultFrame(std::uint8_t code, std::uint32_t number, std::uint8_t kind = 3)
{
    return authFrame({kind, code, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                      static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)});
}

inline std::vector<std::uint8_t> challengeFrame(std::uint8_t type, std::size_t challengeBytes = 16)
{
    std::vector<std::uint8_t> payload{1, type};
    for (std::size_t i = 0; i < challengeBytes; ++i)
        payload.push_back(static_cast<std::uint8_t>(0xA0 + i));
    return authFrame(payload);
}

// Records every request; onSend may deliver a reply while the "exchange" runs.
struct ScriptedChannel : AuthenticationChannel {
    bool open = true;
    std::vector<std::vector<std::uint8_t>> requests;
    std::vector<bool> modes;
    std::function<void(const std::vector<std::uint8_t>&)> onSend;

    bool portOpen() const override { return open; }
    void sendRequest(const std::vector<std::uint8_t>& payload, bool negativeAcknowledgeMode) override
    {
        requests.push_back(payload);
        modes.push_back(negativeAcknowledgeMode);
        if (onSend)
            onSend(payload);
    }
    // 'A', 'B', 'C' by the request's first byte.
    std::string kinds() const
    {
        std::string s;
        for (const auto& r : requests)
            s += r.empty() ? '?' : r[0] == 0x04 ? 'A' : r[0] == 0x00 ? 'B' : r[0] == 0x02 ? 'C' : '?';
        return s;
    }
};

}  // namespace rigwell::test
