#include "comm/AuthenticationResponse.h"

#include "base/SecretWipe.h"

#include <algorithm>
#include <vector>

namespace rigwell {

std::optional<ResponseDigest::Md5> hmacMd5(ResponseDigest& digest, std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> message)
{
    constexpr std::size_t kBlock = 64;
    std::array<std::uint8_t, kBlock> block{};
    const WipedOnExit blockCleared{std::span(block)};
    if (key.size() > kBlock) {
        const auto hashed = digest.md5(key);
        if (!hashed)
            return std::nullopt;
        std::copy(hashed->begin(), hashed->end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }

    std::vector<std::uint8_t> inner(kBlock + message.size());
    const WipedOnExit innerCleared{std::span(inner)};
    for (std::size_t i = 0; i < kBlock; ++i)
        inner[i] = block[i] ^ 0x36;
    std::copy(message.begin(), message.end(), inner.begin() + kBlock);
    const auto innerDigest = digest.md5(inner);
    if (!innerDigest)
        return std::nullopt;

    std::vector<std::uint8_t> outer(kBlock + ResponseDigest::kSize);
    const WipedOnExit outerCleared{std::span(outer)};
    for (std::size_t i = 0; i < kBlock; ++i)
        outer[i] = block[i] ^ 0x5C;
    std::copy(innerDigest->begin(), innerDigest->end(), outer.begin() + kBlock);
    return digest.md5(outer);
}

std::optional<ResponseDigest::Md5> authenticationResponse(ResponseDigest& digest, const AuthenticationKeys::Key& key,
                                                          std::span<const std::uint8_t> challenge,
                                                          const AuthenticationKeys::HandshakeValue& handshakeValue,
                                                          std::uint8_t receiverType)
{
    std::vector<std::uint8_t> message;
    message.reserve(challenge.size() + 1);
    const WipedOnExit messageCleared{std::span(message.data(), message.capacity())};
    message.assign(challenge.begin(), challenge.end());
    message.push_back(handshakeValue[receiverType % AuthenticationKeys::kHandshakeSize]);
    return hmacMd5(digest, key, message);
}

}  // namespace rigwell
