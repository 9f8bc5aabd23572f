#pragma once

#include <cstdint>
#include <span>

namespace rigwell {

// The version field of a CSIB: bytes 8 to 15, an IEEE-754 double, normally big-endian.
struct CsibVersionField {
    double version = 0.0;  // 0: invalid, the block will not be accepted by a receiver
    bool littleEndian = false;
};

// Big-endian if that reading lies in 1.0 to 20.0, else little-endian if that one does, else invalid.
CsibVersionField readCsibVersionField(std::span<const std::uint8_t> block);

inline constexpr const char* kInvalidCsibVersionMessage =
    "This CSIB has an invalid version field and will not be accepted by a GPS receiver.";

}  // namespace rigwell
