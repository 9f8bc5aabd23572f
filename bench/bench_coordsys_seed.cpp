// Seeding the coordinate system database from PROJ's EPSG data, once per iteration into a new file.
#include "cscomponents/proj/DatabaseSeeder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void BM_SeedDatabase(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "rigwell-bench-seed";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "coordsys.db").string();
    int zones = 0;
    double bytes = 0;
    for (auto _ : state) {
        // Removing the previous database is part of the timed loop, as is the size query below. On
        // the first pass a missing file is not an error.
        std::filesystem::remove(path);
        auto outcome = rigwell::cs::DatabaseSeeder::createSeeded(path);
        if (!outcome.ok) {
            // Leaving by break rather than return still reaches the folder cleanup below.
            state.SkipWithError(outcome.error.c_str());
            break;
        }
        zones = outcome.zonesAdded;
        bytes = static_cast<double>(std::filesystem::file_size(path));
    }
    state.counters["zones"] = zones;
    state.counters["db_bytes"] = bytes;
    std::filesystem::remove_all(folder);
}
// The count is fixed at three, so the library does not search for one by repeating the seeding.
BENCHMARK(BM_SeedDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
