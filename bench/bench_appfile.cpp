// Writing and reading a large, realistic application file: 40 Output Message records, 4 Serial Port
// records, 32 Reference Nodes with their positions and a 4 KB coordinate system block.
#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "base/Dialogs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using namespace rigwell;
namespace rt = recordtype;

// Lets a Container run without a display or a user: message boxes get the default answer of their
// request, and both file dialogs return no path, as if cancelled.
class QuietDialogs : public Dialogs {
public:
    MessageAnswer message(const MessageRequest& request) override { return request.defaultAnswer; }
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }
};

// Passed to ApplicationFile in place of a real clock, so that the time it gets is the same in
// every run.
LocalDateTime fixedTime()
{
    return {2024, 1, 2, 3, 4, 5};
}

// Records other than File Control are written first and then marked present with setPresence,
// instance by instance. The three benchmarks all use this one content, so their figures are about
// the same file.
void fillLargeFile(ApplicationFile& file)
{
    file.writeFileControl(FileControlImage{3, 15, 1, 0});
    // The second byte counts the bytes after it: eight for the zero-padded name and five more make
    // 13. The serial port (6) and output message (8) images below follow the same rule, so a
    // change to their contents must keep the count right.
    FileStorageImage storage{rt::kFileStorage, 13, 'l', 'a', 'r', 'g', 'e', 0, 0, 0, 124, 1, 2, 3, 4};
    file.writeFileStorage(storage, true);
    file.setPresence(rt::kFileStorage, 0, true);
    for (int i = 0; i < ApplicationFile::kSerialPortInstances; ++i) {
        SerialPortImage port{rt::kSerialPort, 6, static_cast<std::uint8_t>(i), 7, 0, 0, 0, 0};
        file.writePrimary(i, port);
        file.writeSecondary(i, port);
        file.setPresence(rt::kSerialPort, i, true);
    }
    for (int i = 0; i < ApplicationFile::kReferenceNodeInstances; ++i) {
        ReferenceNodeImage node{rt::kReferenceNode, 37, 0, static_cast<std::uint8_t>(i), 'R', 'E', 'F'};
        file.writeReferenceNode(i, node, true);
        file.setPresence(rt::kReferenceNode, i, true);
    }
    for (int i = 0; i < ApplicationFile::kOutputMessageInstances; ++i) {
        // Varies the records: i = 10 gives 6 + 2 = 8 and 1. The pair of values repeats after 24
        // instances.
        OutputMessageImage message{rt::kOutputMessage, 8, static_cast<std::uint8_t>(6 + i % 8),
                                   static_cast<std::uint8_t>(i % 3), 3, 0, 0, 0, 0, 0};
        file.writeRecord(recordtype::kOutputMessage, i, message);
        file.setPresence(rt::kOutputMessage, i, true);
    }
    std::vector<std::uint8_t> block(4096);
    // As 31 is odd, each run of 256 bytes holds every byte value once; i = 9 gives 279, stored as
    // 23.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 31);
    file.writeCoordinateSystem(rt::kCoordinateSystem,
                               ApplicationFile::makeCoordinateSystemHeader(rt::kCoordinateSystem, 4096), block);
    file.setPresence(rt::kCoordinateSystem, 0, true);
}

// The record set is filled once, before the loop, so only writeFileImage and the release of its
// result are timed.
void BM_WriteFile(benchmark::State& state)
{
    QuietDialogs dialogs;
    ApplicationFile file(fixedTime);
    Container container(file, dialogs);
    fillLargeFile(file);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto image = container.writeFileImage();
        if (!image)
            std::abort();
        bytes = image->size();
        benchmark::DoNotOptimize(image->data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteFile);

// The least any reader does: every byte summed and copied once.
std::uint8_t checksumAndCopy(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out)
{
    // The sum may wrap without harm, since only its low 8 bits are returned.
    unsigned sum = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        sum += in[i];
        // The caller must size out to at least in.size(); nothing is grown or checked here.
        out[i] = in[i];
    }
    return static_cast<std::uint8_t>(sum);
}

// Bytes per second of checksumAndCopy over the image, timed for about 0.2 s.
double checksumAndCopyRate(const std::vector<std::uint8_t>& image)
{
    std::vector<std::uint8_t> out(image.size());
    using Clock = std::chrono::steady_clock;
    std::size_t rounds = 0;
    const auto start = Clock::now();
    auto now = start;
    while (now - start < std::chrono::milliseconds(200)) {
        // The clock is read once per 1000 rounds, which keeps its cost out of the result. The last
        // batch may overrun the 200 ms, so the rate is worked out from the time really taken.
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(checksumAndCopy(image, out));
            benchmark::ClobberMemory();
        }
        rounds += 1000;
        now = Clock::now();
    }
    const double seconds = std::chrono::duration<double>(now - start).count();
    return static_cast<double>(rounds * image.size()) / seconds;
}

void BM_ChecksumAndCopy(benchmark::State& state)
{
    QuietDialogs dialogs;
    ApplicationFile source(fixedTime);
    Container writer(source, dialogs);
    fillLargeFile(source);
    const auto image = writer.writeFileImage();
    if (!image)
        std::abort();
    std::vector<std::uint8_t> out(image->size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(checksumAndCopy(*image, out));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image->size()));
}
BENCHMARK(BM_ChecksumAndCopy);

// The reader's speed, with its ratio to checksumAndCopy on the same bytes measured in the same run
// (vs_checksum_copy: 1.0 would be a reader that does no more than sum and copy every byte).
void BM_ReadFile(benchmark::State& state)
{
    QuietDialogs dialogs;
    ApplicationFile source(fixedTime);
    Container writer(source, dialogs);
    fillLargeFile(source);
    const auto image = writer.writeFileImage();
    if (!image)
        std::abort();

    ApplicationFile file(fixedTime);
    Container container(file, dialogs);
    // Timed by hand because the ratio needs the rate as a number inside this function; the set-up
    // above stays outside the span.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!container.readImage(*image))
            std::abort();
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto bytes = state.iterations() * static_cast<std::int64_t>(image->size());
    const double rate = static_cast<double>(bytes) / seconds;
    state.SetBytesProcessed(bytes);
    state.counters["file_bytes"] = static_cast<double>(image->size());
    // The yardstick runs only after the reader's time has been taken, so its 0.2 s does not count
    // against the reader. Reading at 500 MB/s against 2000 MB/s gives 0.25.
    state.counters["vs_checksum_copy"] = rate / checksumAndCopyRate(*image);
}
BENCHMARK(BM_ReadFile);

}  // namespace

BENCHMARK_MAIN();
