#include "appfile/FileFrameReader.h"

#include <algorithm>

namespace rigwell {

namespace {

constexpr std::uint8_t kApplicationFilePage = 0x64;

}  // namespace

void FileFrameReader::feedBytes(const std::uint8_t* bytes, std::size_t count)
{
    count = std::min(count, kMaxFeed);
    for (std::size_t i = 0; i < count; ++i)
        feedByte(bytes[i]);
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
        dispatch();
        break;
    case FrameAssembler::Step::Outside:  // ACK, NAK and stray bytes: no exchange runs for a file
    case FrameAssembler::Step::Inside:
    case FrameAssembler::Step::BadChecksum:
        break;
    }
}

void FileFrameReader::dispatch()
{
    const std::uint8_t type = frames_.type();
    if (type != kApplicationFilePage) {
        lastPacketType_ = type;
        return;
    }
    if (pages_.takePage(frames_.payload(), frames_.payloadSize()) == PageResult::Complete)
        lastPacketType_ = kApplicationFilePage;
}

}  // namespace rigwell
