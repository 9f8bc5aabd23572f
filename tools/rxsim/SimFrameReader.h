#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace rigwell::rxsim {

// Splits what the computer sends into frames (STX ... ETX with a correct checksum) and bare control
// bytes (ENQ, ACK, NAK). Broken frames are reported and skipped.
class SimFrameReader {
public:
    std::function<void(std::uint8_t type, const std::vector<std::uint8_t>& payload)> onFrame;
    std::function<void(std::uint8_t byte)> onControl;
    std::function<void(const std::vector<std::uint8_t>& bytes)> onBadFrame;

    void feed(const std::uint8_t* bytes, std::size_t n);

private:
    std::vector<std::uint8_t> frame_;
};

}  // namespace rigwell::rxsim
