#pragma once

#include "comm/AuthenticationKeys.h"
#include "comm/ResponseDigest.h"

#include <cstdint>
#include <optional>
#include <span>

namespace rigwell {

// The 16-byte answer to a challenge: HMAC-MD5 (RFC 2104) keyed with the receiver type's key, over
// the challenge followed by one byte of the handshake value, the byte at index receiverType mod 5.
// Nothing when the digest fails.
std::optional<ResponseDigest::Md5> authenticationResponse(ResponseDigest& digest, const AuthenticationKeys::Key& key,
                                                          std::span<const std::uint8_t> challenge,
                                                          const AuthenticationKeys::HandshakeValue& handshakeValue,
                                                          std::uint8_t receiverType);

// HMAC-MD5 of a message with a key of any length.
std::optional<ResponseDigest::Md5> hmacMd5(ResponseDigest& digest, std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> message);

}  // namespace rigwell
