#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace rigwell {

// The MD5 digest (RFC 1321) that the authentication response is built from. The core only declares
// it; src/platform/OpenSslDigest computes it with OpenSSL's EVP interface.
class ResponseDigest {
public:
    static constexpr std::size_t kSize = 16;
    using Md5 = std::array<std::uint8_t, kSize>;

    virtual ~ResponseDigest() = default;

    // The digest of the bytes; nothing when the digest could not be computed.
    virtual std::optional<Md5> md5(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace rigwell
