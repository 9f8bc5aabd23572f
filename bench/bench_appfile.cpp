// Writing and reading a large, realistic application file: 40 Output Message records, 4 Serial Port
// records, 32 Reference Nodes with their positions and a 4 KB coordinate system block.
#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "base/Dialogs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace rigwell;
namespace rt = recordtype;

class QuietDialogs : public Dialogs {
public:
    MessageAnswer message(const MessageRequest& request) override { return request.defaultAnswer; }
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }
};

LocalDateTime fixedTime()
{
    return {2024, 1, 2, 3, 4, 5};
}

void fillLargeFile(ApplicationFile& file)
{
    file.writeFileControl(FileControlImage{3, 15, 1, 0});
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
        OutputMessageImage message{rt::kOutputMessage, 8, static_cast<std::uint8_t>(6 + i % 8),
                                   static_cast<std::uint8_t>(i % 3), 3, 0, 0, 0, 0, 0};
        file.writeOutputMessage(i, message);
        file.setPresence(rt::kOutputMessage, i, true);
    }
    std::vector<std::uint8_t> block(4096);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 31);
    file.writeCoordinateSystem(rt::kCoordinateSystem,
                               ApplicationFile::makeCoordinateSystemHeader(rt::kCoordinateSystem, 4096), block);
    file.setPresence(rt::kCoordinateSystem, 0, true);
}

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
    for (auto _ : state) {
        if (!container.readImage(*image))
            std::abort();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image->size()));
    state.counters["file_bytes"] = static_cast<double>(image->size());
}
BENCHMARK(BM_ReadFile);

}  // namespace

BENCHMARK_MAIN();
