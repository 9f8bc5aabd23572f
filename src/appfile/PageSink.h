#pragma once

#include <cstddef>
#include <cstdint>

namespace rigwell {

// What a taker of paged packets answers for one page.
enum class PageResult { MorePagesExpected, Complete, Failed };

// Takes the pages of a paged transfer (application file pages 0x64, directory pages 0x67) as the
// receive state machine completes them, whether the bytes come from a receiver or from a file on disk.
class PageSink {
public:
    virtual ~PageSink() = default;

    // payload: the n payload bytes of one checksum-correct packet (the page header comes first).
    virtual PageResult takePage(const std::uint8_t* payload, std::size_t n) = 0;

    // Drops a partly assembled transfer; called when the receiver state is reset (port closed).
    virtual void dropPartialTransfer() {}
};

}  // namespace rigwell
