/*
 * Computes the 16-byte answer to a receiver's challenge. authenticationResponse() appends one byte
 * of the handshake value to the challenge, and hmacMd5() runs HMAC-MD5 over that with the receiver
 * type's key. The hashing comes from the digest passed in; when it fails at any stage, the result
 * is empty.
 */
#include "comm/AuthenticationResponse.h"

#include <algorithm>
#include <vector>

namespace rigwell {

std::optional<ResponseDigest::Md5> hmacMd5(ResponseDigest& digest, std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> message)
{
    constexpr std::size_t kBlock = 64;
    std::array<std::uint8_t, kBlock> block{};
    // HMAC needs a key of one full block: a longer key is replaced by its digest, and a shorter
    // one, such as a 16-byte key, keeps the zeros behind it.
    if (key.size() > kBlock) {
        const auto hashed = digest.md5(key);
        if (!hashed)
            return std::nullopt;
        std::copy(hashed->begin(), hashed->end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }

    std::vector<std::uint8_t> inner(kBlock + message.size());
    for (std::size_t i = 0; i < kBlock; ++i)
        inner[i] = block[i] ^ 0x36;
    std::copy(message.begin(), message.end(), inner.begin() + kBlock);
    const auto innerDigest = digest.md5(inner);
    if (!innerDigest)
        return std::nullopt;

    std::vector<std::uint8_t> outer(kBlock + ResponseDigest::kSize);
    for (std::size_t i = 0; i < kBlock; ++i)
        outer[i] = block[i] ^ 0x5C;
    std::copy(innerDigest->begin(), innerDigest->end(), outer.begin() + kBlock);
    // inner is already hashed and outer is built, so these key-derived bytes can go; those in
    // outer must stay until its digest is taken.
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    std::fill(inner.begin(), inner.begin() + kBlock, std::uint8_t{0});
    auto result = digest.md5(outer);
    std::fill(outer.begin(), outer.begin() + kBlock, std::uint8_t{0});
    return result;
}

std::optional<ResponseDigest::Md5> authenticationResponse(ResponseDigest& digest, const AuthenticationKeys::Key& key,
                                                          std::span<const std::uint8_t> challenge,
                                                          const AuthenticationKeys::HandshakeValue& handshakeValue,
                                                          std::uint8_t receiverType)
{
    std::vector<std::uint8_t> message(challenge.begin(), challenge.end());
    // Type 12 picks index 12 % 5 = 2; the remainder keeps every type byte within the value.
    message.push_back(handshakeValue[receiverType % AuthenticationKeys::kHandshakeSize]);
    return hmacMd5(digest, key, message);
}

}  // namespace rigwell
