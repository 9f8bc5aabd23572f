// libFuzzer target over the directory pages: the input is a sequence of pages, each a length byte
// and that many payload bytes, handed to the directory taker as the receive state machine would.
// The directory never lists more than 255 entries nor names longer than 8 characters, and a
// directory that completed lists what parseEntries finds in the same bytes.
#include "FuzzSupport.h"

#include "comm/DirectoryPageTaker.h"

#include <algorithm>
#include <vector>

namespace {

using namespace rigwell;
using namespace rigwell::fuzz;

void checkDirectory(const RemoteFileDirectory& directory)
{
    require(directory.entries.size() <= RemoteFileDirectory::kMaxEntries);
    for (const auto& entry : directory.entries)
        require(entry.name.size() <= 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DirectoryPageTaker taker;
    std::vector<std::uint8_t> joined;  // the payload of the running transfer, as far as it went
    std::size_t at = 0;
    while (at < size) {
        const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
        const std::uint8_t* page = data + at + 1;
        if (n >= 3 && page[1] == 0)
            joined.clear();
        if (n >= 3)
            joined.insert(joined.end(), page + 3, page + n);
        const PageResult result = taker.takePage(page, n);
        if (result == PageResult::Complete) {
            require(taker.directory().valid);
            const int count = taker.directory().count;
            require(count > 0 && !joined.empty() && joined[0] == count);
            const auto entries = DirectoryPageTaker::parseEntries(joined.data() + 1, joined.size() - 1, count);
            require(entries == taker.directory().entries);
        }
        if (result != PageResult::MorePagesExpected)
            joined.clear();
        checkDirectory(taker.directory());
        at += n + 1;
    }
    taker.dropPartialTransfer();
    checkDirectory(taker.directory());
    return 0;
}
