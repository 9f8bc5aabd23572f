// The antenna library over calibration files with many antennas the catalogue does not list: the
// time per antenna stays the same from 5,000 to 40,000 (more than there are ids for them), and a
// file of line ends costs no more than its reading.
#include "antennalib/files/CalibrationFileLibrary.h"
#include "antennalib/files/NgsCalibrationFile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace rigwell;

void unlistedAntennas(benchmark::State& state)
{
    std::vector<std::string> problems;
    const auto catalogue = AntennaCatalogueFile::read("rigwell-antenna-catalogue 1\n", "catalogue", problems);
    std::vector<AntennaCalibration> many;
    for (int i = 0; i < state.range(0); ++i) {
        AntennaCalibration c;
        c.code = "ZZZ" + std::to_string(i);
        c.radome = "NONE";
        c.model.l1 = {0, 0, 1, {1.0f}, 90, 90, 5};
        many.push_back(std::move(c));
    }
    const std::map<std::string, std::vector<AntennaCalibration>> sets{{"NGS", many}};
    for (auto _ : state) {
        CalibrationFileLibrary library(catalogue, sets, {});
        benchmark::DoNotOptimize(library.problems().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(unlistedAntennas)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void lineEnds(benchmark::State& state)
{
    const std::string text(static_cast<std::size_t>(state.range(0)), '\n');
    for (auto _ : state) {
        std::vector<std::string> problems;
        benchmark::DoNotOptimize(NgsCalibrationFile::read(text, "blank.pcv", problems).size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(lineEnds)->Arg(1 << 20)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
