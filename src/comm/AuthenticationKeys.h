#pragma once

#include "base/SecretWipe.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace rigwell {

// The key material of the authentication handshake, read from the key file named by the settings
// (see docs/authentication.md). None of it is built in: without a key file the table is empty, no
// result reaches the threshold, and only receivers that need no authentication can be served.
struct AuthenticationKeys {
    static constexpr std::size_t kHandshakeSize = 5;
    static constexpr std::size_t kKeySize = 16;
    static constexpr std::size_t kMaxKeys = 11;

    using HandshakeValue = std::array<std::uint8_t, kHandshakeSize>;
    using Key = std::array<std::uint8_t, kKeySize>;

    HandshakeValue handshakeValue{};
    // Receiver type byte and its key; at most kMaxKeys entries, each type once.
    std::vector<std::pair<std::uint8_t, Key>> keys;
    // A result reply with code 1 means success only when its number is at least this; none: never.
    std::optional<std::uint32_t> threshold;

    AuthenticationKeys() = default;
    AuthenticationKeys(const AuthenticationKeys&) = default;
    AuthenticationKeys(AuthenticationKeys&& other) noexcept
        : handshakeValue(other.handshakeValue), keys(std::move(other.keys)), threshold(other.threshold)
    {
        other.wipe();
    }
    AuthenticationKeys& operator=(const AuthenticationKeys& other)
    {
        if (this != &other) {
            wipe();
            handshakeValue = other.handshakeValue;
            keys = other.keys;
            threshold = other.threshold;
        }
        return *this;
    }
    AuthenticationKeys& operator=(AuthenticationKeys&& other) noexcept
    {
        if (this != &other) {
            wipe();
            handshakeValue = other.handshakeValue;
            keys = std::move(other.keys);
            threshold = other.threshold;
            other.wipe();
        }
        return *this;
    }
    // The key material is cleared wherever a copy of it ends.
    ~AuthenticationKeys() { wipe(); }

    void wipe()
    {
        wipeSecret(std::span(handshakeValue));
        for (auto& entry : keys)
            wipeSecret(std::span(entry.second));
        keys.clear();
    }

    const Key* keyOf(std::uint8_t receiverType) const
    {
        for (const auto& [type, key] : keys)
            if (type == receiverType)
                return &key;
        return nullptr;
    }

    bool reachesThreshold(std::uint32_t number) const { return threshold && number >= *threshold; }
};

}  // namespace rigwell
