#include "comm/DirectoryPageTaker.h"

#include <algorithm>

namespace rigwell {

namespace {
constexpr std::size_t kHeader = 3;  // transaction number, page index, last page index
}

PageResult DirectoryPageTaker::takePage(const std::uint8_t* payload, std::size_t n)
{
    if (n < kHeader)
        return fail();
    const std::uint8_t transaction = payload[0];
    const std::uint8_t index = payload[1];
    const std::uint8_t last = payload[2];
    const std::uint8_t* data = payload + kHeader;
    std::size_t size = n - kHeader;

    if (index == 0) {
        buffer_.clear();
        directory_ = RemoteFileDirectory{};
        if (size < 1 || data[0] == 0)
            return fail();
        directory_.count = data[0];
        ++data;
        --size;
        inTransfer_ = true;
    } else if (!inTransfer_ || transaction == 0xFF || transaction != transactionNumber_ ||
               index != static_cast<std::uint8_t>(pageIndex_ + 1) || index > last) {
        return fail();
    }
    transactionNumber_ = transaction;
    pageIndex_ = index;

    if (buffer_.size() + size >= kBufferSize)
        return fail();
    buffer_.insert(buffer_.end(), data, data + size);

    if (index != last)
        return PageResult::MorePagesExpected;
    directory_.entries = parseEntries(buffer_.data(), buffer_.size(), directory_.count);
    directory_.valid = true;
    buffer_.clear();
    inTransfer_ = false;
    return PageResult::Complete;
}

void DirectoryPageTaker::dropPartialTransfer()
{
    buffer_.clear();
    inTransfer_ = false;
}

PageResult DirectoryPageTaker::fail()
{
    dropPartialTransfer();
    return PageResult::Failed;
}

std::vector<RemoteFileEntry> DirectoryPageTaker::parseEntries(const std::uint8_t* bytes, std::size_t n, int count)
{
    std::vector<RemoteFileEntry> entries;
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                     RemoteFileDirectory::kMaxEntries);
    for (std::size_t offset = 0; entries.size() < wanted && offset + kEntrySize <= n; offset += kEntrySize) {
        const std::uint8_t* e = bytes + offset;
        RemoteFileEntry entry;
        entry.index = static_cast<std::uint16_t>(e[0] << 8 | e[1]);
        const auto* name = reinterpret_cast<const char*>(e + 2);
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
