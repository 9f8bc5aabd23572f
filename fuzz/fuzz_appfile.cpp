// libFuzzer target over the application file reader: arbitrary bytes as a file on disk and as a
// sequence of pages handed to takePage. Whatever a file holds, reading it must neither crash nor
// leave the record set busy, and a file that reads is written back into a file that reads again and
// then stays the same.
#include "FuzzSupport.h"

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "appfile/FileFrameReader.h"

#include <algorithm>
#include <vector>

namespace {

using namespace rigwell;
using namespace rigwell::fuzz;

// Reads a file image into a fresh record set; the rewritten file, or nothing when it did not read.
std::optional<std::vector<std::uint8_t>> readAndWrite(std::span<const std::uint8_t> image, bool& valid)
{
    QuietDialogs dialogs;
    ApplicationFile file(fixedTime);
    Container container(file, dialogs);
    valid = container.readImage(image);
    require(!file.isBusy());
    if (!valid)
        return std::nullopt;
    return container.writeFileImage();
}

void checkFileImage(std::span<const std::uint8_t> data)
{
    bool valid = false;
    const auto first = readAndWrite(data, valid);
    if (!first)
        return;
    // What the writer makes, its own reader takes; after one pass the file no longer changes.
    const auto second = readAndWrite(*first, valid);
    require(valid && second.has_value());
    const auto third = readAndWrite(*second, valid);
    require(valid && third.has_value() && *third == *second);
}

// Pages as a receiver would deliver them: each a length byte, then that many payload bytes.
void checkPages(std::span<const std::uint8_t> data)
{
    QuietDialogs dialogs;
    ApplicationFile file(fixedTime);
    Container container(file, dialogs);
    std::size_t at = 0;
    while (at < data.size()) {
        const std::size_t n = std::min<std::size_t>(data[at], data.size() - at - 1);
        const auto result = container.takePage(data.data() + at + 1, n);
        require(file.isBusy() == container.transferInProgress());
        require(result != PageResult::Complete || !file.isBusy());
        at += n + 1;
    }
    container.dropPartialTransfer();
    require(!file.isBusy());
    (void)container.writeFile();
}

// The file reader's bulk path (whole frames taken from where they lie) against the same bytes fed
// one at a time: the same last packet type and the same record set.
void checkBulkPath(std::span<const std::uint8_t> data)
{
    struct Reading {
        QuietDialogs dialogs;
        ApplicationFile file{fixedTime};
        Container container{file, dialogs};
        FileFrameReader reader{container};
    };
    Reading bytewise, bulk;
    for (const std::uint8_t b : data)
        bytewise.reader.feedBytes(&b, 1);
    bulk.reader.feedAll(data.data(), data.size());
    require(bulk.reader.lastPacketType() == bytewise.reader.lastPacketType());
    require(bulk.file.isBusy() == bytewise.file.isBusy());
    bytewise.container.dropPartialTransfer();
    bulk.container.dropPartialTransfer();
    require(bulk.container.writeFileImage() == bytewise.container.writeFileImage());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    checkFileImage(bytes);
    checkPages(bytes);
    checkBulkPath(bytes.size() > 2 ? bytes.subspan(2) : bytes);
    return 0;
}
