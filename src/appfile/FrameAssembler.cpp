/*
 * Cuts a byte stream into frames with one write position, count_, which goes back to 0 whenever a
 * frame ends, so a finished frame stays readable in buffer_ until the next byte overwrites its
 * start.
 */
#include "appfile/FrameAssembler.h"

namespace rigwell {

std::uint8_t frame::checksum(const std::uint8_t* bytes, std::size_t n)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

void FrameAssembler::reset()
{
    buffer_.fill(0);
    count_ = 0;
    expected_ = 0;
    frameSize_ = 0;
    inFrame_ = false;
}

FrameAssembler::Step FrameAssembler::feed(std::uint8_t b)
{
    buffer_[count_++] = b;
    if (!inFrame_) {
        if (b == frame::kStx) {
            count_ = 1;
            inFrame_ = true;
            return Step::Started;
        }
        count_ = 0;
        return Step::Outside;
    }
    if (count_ < 4)
        return Step::Inside;
    if (count_ == 4) {
        // A length byte of 10 gives 16: four bytes up to the length, ten of payload, checksum and
        // ETX.
        expected_ = static_cast<std::size_t>(buffer_[3]) + frame::kOverhead;
        return Step::Inside;
    }
    if (count_ > expected_ || count_ >= frame::kBufferSize) {
        inFrame_ = false;
        count_ = 0;
        return Step::Abandoned;
    }
    // At its length but without ETX the frame stays open; the next byte abandons it.
    if (count_ < expected_ || b != frame::kEtx)
        return Step::Inside;
    const std::size_t size = count_;
    inFrame_ = false;
    count_ = 0;
    // STX, the checksum itself and ETX stay out of the sum, hence size - 3.
    if (frame::checksum(buffer_.data() + 1, size - 3) != buffer_[size - 2])
        return Step::BadChecksum;
    frameSize_ = size;
    return Step::Complete;
}

}  // namespace rigwell
