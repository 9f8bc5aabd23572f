#pragma once

#include "appfile/FrameAssembler.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace rigwell {

// Control bytes sent outside frames.
inline constexpr std::uint8_t kStx = frame::kStx;
inline constexpr std::uint8_t kEtx = frame::kEtx;
inline constexpr std::uint8_t kEnq = 0x05;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;

// Packet types of the receiver protocol.
namespace packet {
inline constexpr std::uint8_t kApplicationFilePage = 0x64;
inline constexpr std::uint8_t kGetFile = 0x65;
inline constexpr std::uint8_t kDirectoryRequest = 0x66;
inline constexpr std::uint8_t kDirectoryPage = 0x67;
inline constexpr std::uint8_t kDeleteFile = 0x68;
inline constexpr std::uint8_t kActivateFile = 0x6D;
inline constexpr std::uint8_t kIdentificationReply = 0x6E;
inline constexpr std::uint8_t kIdentificationRequest = 0x6F;
inline constexpr std::uint8_t kFileResult = 0x70;
inline constexpr std::uint8_t kReset = 0x58;
inline constexpr std::uint8_t kAuthentication = 0xB6;
}  // namespace packet

// One packet on the wire: STX, status, type, length n, n payload bytes, checksum, ETX.
// The checksum is the sum of status, type, length and payload modulo 256.
class Frame {
public:
    static constexpr std::size_t kOverhead = frame::kOverhead;
    static constexpr std::size_t kMaxPayload = 255;

    // The whole frame with status 0x00; nothing when the payload is longer than 255 bytes.
    static std::optional<std::vector<std::uint8_t>> build(std::uint8_t type, const std::uint8_t* payload,
                                                          std::size_t n);
    static std::vector<std::uint8_t> build(std::uint8_t type) { return *build(type, nullptr, 0); }
    static std::optional<std::vector<std::uint8_t>> build(std::uint8_t type, const std::vector<std::uint8_t>& payload)
    {
        return build(type, payload.data(), payload.size());
    }

    // Sum of the bytes modulo 256.
    static std::uint8_t checksum(const std::uint8_t* bytes, std::size_t n);
};

}  // namespace rigwell
