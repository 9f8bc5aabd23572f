#include "appfile/FileFrameReader.h"

#include <algorithm>

namespace rigwell {

namespace {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint8_t kApplicationFilePage = 0x64;
constexpr std::size_t kFrameOverhead = 6;

}  // namespace

void FileFrameReader::feedBytes(const std::uint8_t* bytes, std::size_t count)
{
    count = std::min(count, kMaxFeed);
    for (std::size_t i = 0; i < count; ++i)
        feedByte(bytes[i]);
}

void FileFrameReader::resetReceiver()
{
    inPacket_ = false;
    count_ = 0;
    expected_ = 0;
    lastPacketType_ = 0;
    pages_.dropPartialTransfer();
}

void FileFrameReader::feedByte(std::uint8_t b)
{
    buffer_[count_++] = b;
    if (!inPacket_) {
        if (b == kStx) {
            inPacket_ = true;
            lastPacketType_ = 0;
        } else {
            // ACK, NAK and stray bytes: no exchange runs for a file, so they are only discarded.
            count_ = 0;
        }
        return;
    }
    if (count_ < 4)
        return;
    if (count_ == 4)
        expected_ = buffer_[3] + kFrameOverhead;
    if (count_ > expected_ || count_ >= kFrameBuffer) {
        inPacket_ = false;
        count_ = 0;
        lastPacketType_ = 0;
        return;
    }
    if (count_ == expected_ && b == kEtx) {
        unsigned sum = 0;
        for (std::size_t i = 1; i + 2 < count_; ++i)
            sum += buffer_[i];
        if (static_cast<std::uint8_t>(sum) == buffer_[count_ - 2])
            dispatch();
        inPacket_ = false;
        count_ = 0;
    }
    // count == expected with another byte than ETX: the next byte abandons the frame.
}

void FileFrameReader::dispatch()
{
    const std::uint8_t type = buffer_[2];
    if (type != kApplicationFilePage) {
        lastPacketType_ = type;
        return;
    }
    if (pages_.takePage(buffer_.data() + 4, buffer_[3]) == PageResult::Complete)
        lastPacketType_ = kApplicationFilePage;
}

}  // namespace rigwell
