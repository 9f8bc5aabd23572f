#pragma once

#include "appfile/PagedTransfer.h"
#include "comm/RemoteFileDirectory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rigwell {

// Takes the directory reply (pages of packet 0x67) into the directory. The pages follow the rules
// of application file pages (PagedTransfer); the first payload byte of page 0 is the entry count, a count of 0 refuses the reply, and the joined
// payload (at most 32000 bytes) holds 17-byte entries:
//   0 file index (16 bits, big-endian; an index with the top bit set is not listed), 2 name
//   (8 bytes, NUL padded), 10 year, 11 month, 12 day, 13 hour, 14 minute, 15 size (16 bits).
class DirectoryPageTaker : public PagedTransfer {
public:
    static constexpr std::size_t kEntrySize = 17;
    static constexpr std::size_t kBufferSize = 32000;
    static constexpr std::uint16_t kUnlisted = 0x8000;

    DirectoryPageTaker() : PagedTransfer(kBufferSize) {}

    const RemoteFileDirectory& directory() const { return directory_; }

    // The entries of a joined payload, at most count of them and at most 255.
    static std::vector<RemoteFileEntry> parseEntries(const std::uint8_t* bytes, std::size_t n, int count);

private:
    bool startTransfer(std::span<const std::uint8_t>& data) override;
    bool finishTransfer(std::span<const std::uint8_t> joined) override;

    RemoteFileDirectory directory_;
};

}  // namespace rigwell
