#include "comm/DirectoryPageTaker.h"

#include <algorithm>

namespace rigwell {

bool DirectoryPageTaker::startTransfer(std::span<const std::uint8_t>& data)
{
    // Reset before the check, so a refused reply does not leave the previous listing in place.
    directory_ = RemoteFileDirectory{};
    if (data.empty() || data[0] == 0)
        return false;
    directory_.count = data[0];
    data = data.subspan(1);
    return true;
}

bool DirectoryPageTaker::finishTransfer(std::span<const std::uint8_t> joined)
{
    directory_.entries = parseEntries(joined.data(), joined.size(), directory_.count);
    directory_.valid = true;
    return true;
}

std::vector<RemoteFileEntry> DirectoryPageTaker::parseEntries(const std::uint8_t* bytes, std::size_t n, int count)
{
    std::vector<RemoteFileEntry> entries;
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                     RemoteFileDirectory::kMaxEntries);
    // A partial record at the end is dropped: with a count of 3, 40 bytes give two entries and the
    // last 6 bytes are ignored.
    for (std::size_t offset = 0; entries.size() < wanted && offset + kEntrySize <= n; offset += kEntrySize) {
        const std::uint8_t* e = bytes + offset;
        RemoteFileEntry entry;
        entry.index = static_cast<std::uint16_t>(e[0] << 8 | e[1]);
        const auto* name = reinterpret_cast<const char*>(e + 2);
        // A name of all 8 characters has no NUL, so the search is bounded by the field.
        entry.name.assign(name, std::find(name, name + 8, '\0'));
        entry.year = e[10];
        entry.month = e[11];
        entry.day = e[12];
        entry.hour = e[13];
        entry.minute = e[14];
        entry.size = static_cast<std::int16_t>(static_cast<std::uint16_t>(e[15] << 8 | e[16]));
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace rigwell
