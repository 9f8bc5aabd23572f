// Importing the JSON text of an application file (rigwell-cli import: the JSON reader, then the
// import checks) on texts from 100 KB to the 16 MiB the command takes, in three shapes that once
// grew faster than their size: one object with many keys, one list of zeros, one long hex string.
// The time per MB (counter ms_per_MB) is to stay flat across the sizes.
#include "appfile/ApplicationFile.h"
#include "appfile/ApplicationFileText.h"
#include "platform/JsonText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace rigwell;

const std::string kHead =
    "{\"format\": \"rigwell application file\", \"version\": 1, \"records\": [\n"
    "  {\"type\": 58, \"record\": \"File Control record\", \"fields\": {\"application file version\": 3, "
    "\"device type\": 0, \"start flag\": 1, \"settings flag\": 0}},\n";

std::string manyKeys(std::size_t size)
{
    std::string text = kHead + "  {\"type\": 4, \"record\": \"Operational Alarms record\", \"length\": 2, \"fields\": {";
    for (std::size_t i = 0; text.size() < size; ++i)
        text += (i == 0 ? "\"k" : ", \"k") + std::to_string(i) + "\": 0";
    return text + "}}]}\n";
}

std::string zeros(std::size_t size)
{
    std::string text = "[0";
    text.reserve(size + 2);
    while (text.size() < size)
        text += ",0";
    return text + "]";
}

std::string longHex(std::size_t size)
{
    std::string text = kHead + "  {\"type\": 77, \"record\": \"unknown record\", \"instance\": 0, \"length\": 1, \"data\": \"";
    text.reserve(size + 16);
    while (text.size() < size)
        text += "0A ";
    return text + "\"}]}\n";
}

void import(benchmark::State& state, std::string (*make)(std::size_t))
{
    const std::string text = make(static_cast<std::size_t>(state.range(0)) * 1024);
    for (auto _ : state) {
        std::string error;
        auto document = fromJson(text, error);
        if (document) {
            ApplicationFile file;
            benchmark::DoNotOptimize(ApplicationFileText::importFile(*document, file));
        }
        benchmark::DoNotOptimize(error);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    // Seconds per 10^9 bytes of an iteration, inverted: milliseconds per MB.
    state.counters["ms_per_MB"] = benchmark::Counter(
        static_cast<double>(text.size()) / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ImportManyKeys(benchmark::State& state) { import(state, manyKeys); }
void BM_ImportZeros(benchmark::State& state) { import(state, zeros); }
void BM_ImportLongHex(benchmark::State& state) { import(state, longHex); }

// 100 KB, 400 KB, 1.6 MB, 6.4 MB and 16 MiB.
#define SIZES ->Arg(100)->Arg(400)->Arg(1600)->Arg(6400)->Arg(16384)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ImportManyKeys) SIZES;
BENCHMARK(BM_ImportZeros) SIZES;
BENCHMARK(BM_ImportLongHex) SIZES;

}  // namespace

BENCHMARK_MAIN();
