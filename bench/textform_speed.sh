#!/usr/bin/env bash
# The text form's import in an optimised build (build/bench, Release): bench_textform's time per MB
# for each shape and size (flat from 100 KB to 16 MiB), then the memory rigwell-cli import takes for a
# 16 MiB list of zeros (just under the 16 MiB import takes), as a multiple of the text's size.
#   bench/textform_speed.sh [BUILD_DIR]        (JOBS=N builds with N jobs, 4 without it)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRIGWELL_BUILD_QT=OFF \
  -DRIGWELL_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target bench_textform rigwell-cli >/dev/null
out="$("$build/bench_textform" --benchmark_min_time=0.5 --benchmark_format=json)"
python3 - "$out" <<'PY'
import json, sys
rows = {}
for b in json.loads(sys.argv[1])["benchmarks"]:
    shape, size = b["name"].split("/")
    rows.setdefault(shape, {})[int(size)] = b["ms_per_MB"]
sizes = sorted(next(iter(rows.values())))
print(f"{'ms per MB':22s}" + "".join(f"{s:>10d} KB" for s in sizes))
for shape, by_size in rows.items():
    print(f"{shape:22s}" + "".join(f"{by_size[s]:13.1f}" for s in sizes))
PY
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 -c "import sys; sys.stdout.write('[' + ','.join(['0'] * (8 * 1024 * 1024 - 2)) + ']')" >"$work/zeros.json"
# The maximum resident set in KB, the program and its 16 MiB read buffer included.
peak() { { /usr/bin/time -f %M "$build/rigwell-cli" import "$1" "$work/out.cfg" 2>&1 >/dev/null || true; } | tail -1; }
zeros="$(peak "$work/zeros.json")"
size="$(stat -c %s "$work/zeros.json")"
python3 -c "print(f'import of a {$size / 2**20:.0f} MiB list of zeros: at most {$zeros / 1024:.1f} MB resident, '
              f'{$zeros * 1024 / $size:.2f} times the text\'s size')"
