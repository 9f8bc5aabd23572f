#!/usr/bin/env bash
# The application file reader's and writer's speed in an optimised build (build/bench, Release):
# bench_appfile, then one line with the reader's rate and its ratio to a loop that only sums and
# copies every byte, both measured in the same run.
#   bench/appfile_speed.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIGWELL_BUILD_QT=OFF \
  -DRIGWELL_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target bench_appfile >/dev/null
out="$("$build/bench_appfile" --benchmark_min_time=1 --benchmark_format=json)"
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.loads(sys.argv[1])["benchmarks"]}
for name in ("BM_WriteFile", "BM_ChecksumAndCopy", "BM_ReadFile"):
    print(f"{name:20s} {runs[name]['bytes_per_second'] / 1e6:10.0f} MB/s")
read = runs["BM_ReadFile"]
print(f"reader: {read['bytes_per_second'] / 1e9:.2f} GB/s, "
      f"{read['vs_checksum_copy']:.2f} of checksum-and-copy on the same bytes")
PY
