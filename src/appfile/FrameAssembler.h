#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rigwell {

// The packet frame of the receiver protocol, which is also the layout of an application file on disk:
// STX, status, type, length n, n payload bytes, checksum, ETX. The checksum is the sum of status,
// type, length and payload modulo 256.
namespace frame {
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::size_t kOverhead = 6;
inline constexpr std::size_t kBufferSize = 270;

std::uint8_t checksum(const std::uint8_t* bytes, std::size_t n);
}  // namespace frame

// Assembles frames byte by byte in a 270-byte buffer, the one framing rule of the port's receive
// path and of reading a file. A frame that grows past its length or the buffer is abandoned; one
// whose checksum is wrong is dropped.
class FrameAssembler {
public:
    enum class Step {
        Outside,      // a byte outside any frame (control bytes, stray data)
        Started,      // STX: a new frame begins
        Inside,       // a byte of the frame being assembled
        Abandoned,    // the frame ran past its length or the buffer
        BadChecksum,  // complete, but the checksum does not match
        Complete,     // a checksum-correct frame: type(), payload(), bytes() describe it
    };

    Step feed(std::uint8_t b);
    void reset();

    bool inFrame() const { return inFrame_; }

    // The last complete frame; valid until the next feed.
    std::uint8_t type() const { return buffer_[2]; }
    const std::uint8_t* payload() const { return buffer_.data() + 4; }
    std::size_t payloadSize() const { return buffer_[3]; }
    const std::uint8_t* bytes() const { return buffer_.data(); }
    std::size_t size() const { return frameSize_; }

private:
    std::array<std::uint8_t, frame::kBufferSize> buffer_{};
    std::size_t count_ = 0;
    std::size_t expected_ = 0;
    std::size_t frameSize_ = 0;
    bool inFrame_ = false;
};

}  // namespace rigwell
