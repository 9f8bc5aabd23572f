#pragma once

#include "appfile/FrameAssembler.h"
#include "appfile/PageSink.h"

#include <cstddef>
#include <cstdint>

namespace rigwell {

// The receive state machine in file mode: frames a file's bytes exactly as the port's receive path
// does (STX, length, checksum, ETX, a 270-byte frame buffer) and hands every checksum-correct
// application file packet (0x64) to the page sink. A file on disk is no receiver, so no other
// packet type is acted on and no exchange is ended; other packets are only remembered as the last
// packet type, which is how the caller tells that the file ended in a complete transfer.
class FileFrameReader {
public:
    static constexpr std::size_t kMaxFeed = 550;

    explicit FileFrameReader(PageSink& pages) : pages_(pages) {}

    // Processes at most kMaxFeed bytes (a longer count is cut).
    void feedBytes(const std::uint8_t* bytes, std::size_t count);
    // Processes all the bytes: a file already in memory. Framing does not depend on how the bytes
    // are cut, so this ends exactly as feeding them in chunks of kMaxFeed would.
    void feedAll(const std::uint8_t* bytes, std::size_t count);

    // Type of the last complete packet; 0 when none (or since the last STX).
    std::uint8_t lastPacketType() const { return lastPacketType_; }

    void resetReceiver();

private:
    void feedByte(std::uint8_t b);
    void dispatch(std::uint8_t type, const std::uint8_t* payload, std::size_t n);

    PageSink& pages_;
    FrameAssembler frames_;
    std::uint8_t lastPacketType_ = 0;
};

}  // namespace rigwell
