#include "appfile/FileFrameReader.h"

#include <algorithm>

namespace rigwell {

namespace {

constexpr std::uint8_t kApplicationFilePage = 0x64;

}  // namespace

void FileFrameReader::feedBytes(const std::uint8_t* bytes, std::size_t count)
{
    feedAll(bytes, std::min(count, kMaxFeed));
}

void FileFrameReader::feedAll(const std::uint8_t* bytes, std::size_t count)
{
    std::size_t i = 0;
    while (i < count) {
        // The bulk path: a whole frame that lies in the input, outside any frame being assembled,
        // is checked in one loop and handed over from where it lies. It ends as the byte-by-byte
        // path would: STX clears the last packet type, the length byte fixes where ETX must be.
        if (!frames_.inFrame() && bytes[i] == frame::kStx && count - i > 3) {
            const std::size_t size = static_cast<std::size_t>(bytes[i + 3]) + frame::kOverhead;
            if (size <= count - i && bytes[i + size - 1] == frame::kEtx) {
                const std::uint8_t* f = bytes + i;
                lastPacketType_ = 0;
                if (frame::checksum(f + 1, size - 3) == f[size - 2])
                    dispatch(f[2], f + 4, f[3]);
                i += size;
                continue;
            }
        }
        feedByte(bytes[i++]);
    }
}

void FileFrameReader::resetReceiver()
{
    frames_.reset();
    lastPacketType_ = 0;
    pages_.dropPartialTransfer();
}

void FileFrameReader::feedByte(std::uint8_t b)
{
    switch (frames_.feed(b)) {
    case FrameAssembler::Step::Started:
    case FrameAssembler::Step::Abandoned:
        lastPacketType_ = 0;
        break;
    case FrameAssembler::Step::Complete:
        dispatch(frames_.type(), frames_.payload(), frames_.payloadSize());
        break;
    case FrameAssembler::Step::Outside:  // ACK, NAK and stray bytes: no exchange runs for a file
    case FrameAssembler::Step::Inside:
    case FrameAssembler::Step::BadChecksum:
        break;
    }
}

void FileFrameReader::dispatch(std::uint8_t type, const std::uint8_t* payload, std::size_t n)
{
    if (type != kApplicationFilePage) {
        lastPacketType_ = type;
        return;
    }
    if (pages_.takePage(payload, n) == PageResult::Complete)
        lastPacketType_ = kApplicationFilePage;
}

}  // namespace rigwell
