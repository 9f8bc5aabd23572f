/*
 * Lays out an outgoing packet around a payload, refusing one that the single length byte could not
 * describe.
 */
#include "comm/Frame.h"

namespace rigwell {

std::optional<std::vector<std::uint8_t>> Frame::build(std::uint8_t type, const std::uint8_t* payload, std::size_t n)
{
    if (n > kMaxPayload)
        return std::nullopt;
    std::vector<std::uint8_t> frame;
    frame.reserve(n + kOverhead);
    frame.push_back(kStx);
    frame.push_back(0x00);
    frame.push_back(type);
    frame.push_back(static_cast<std::uint8_t>(n));
    if (n > 0)
        frame.insert(frame.end(), payload, payload + n);
    // Starting at index 1 leaves out the STX; type 0x66 without payload sums to 0x00 + 0x66 + 0x00
    // = 0x66.
    frame.push_back(checksum(frame.data() + 1, frame.size() - 1));
    frame.push_back(kEtx);
    return frame;
}

std::uint8_t Frame::checksum(const std::uint8_t* bytes, std::size_t n)
{
    return frame::checksum(bytes, n);
}

}  // namespace rigwell
