#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ and fuzzes the application file reader.
#   scripts/fuzz.sh [SECONDS [BUILD_DIR]]     default: 60 seconds in build/fuzz
# The seed corpus is the example files that the writer makes (examples/*.cfg); new inputs that the
# fuzzer finds are kept in BUILD_DIR/corpus, and a crashing input lands in BUILD_DIR/artifacts.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build/fuzz}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed (Debian package clang)" >&2
  exit 1
fi

mkdir -p "$build"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DRIGWELL_FUZZ=ON -DRIGWELL_BUILD_TESTS=ON -DRIGWELL_BUILD_QT=OFF >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target fuzz_appfile >"$build/build.log" 2>&1 \
  || { tail -50 "$build/build.log" >&2; exit 1; }

mkdir -p "$build/corpus" "$build/artifacts"
"$build/fuzz_appfile" -max_total_time="$seconds" -print_final_stats=1 -max_len=70000 \
  -artifact_prefix="$build/artifacts/" "$build/corpus" "$root/examples"
