/*
 * Rebuilds frames from input that arrives in pieces of any size: a partial frame stays in frame_
 * between calls, and the callbacks fire as soon as it is complete.
 */
#include "SimFrameReader.h"

#include "comm/Frame.h"

namespace rigwell::rxsim {

void SimFrameReader::feed(const std::uint8_t* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = bytes[i];
        if (frame_.empty()) {
            if (b == kStx)
                frame_.push_back(b);
            else if (onControl && (b == kEnq || b == kAck || b == kNak))
                onControl(b);
            continue;
        }
        frame_.push_back(b);
        if (frame_.size() < 4 || frame_.size() < frame_[3] + Frame::kOverhead)
            continue;
        const std::size_t length = frame_[3];
        // With two data bytes, the checksum covers bytes 1 to 5 and sits at 6.
        const bool good = frame_.back() == kEtx && Frame::checksum(frame_.data() + 1, length + 3) == frame_[length + 4];
        if (good && onFrame)
            onFrame(frame_[2], std::vector<std::uint8_t>(frame_.begin() + 4, frame_.begin() + 4 + static_cast<long>(length)));
        else if (!good && onBadFrame)
            onBadFrame(frame_);
        frame_.clear();
    }
}

}  // namespace rigwell::rxsim
