#!/usr/bin/env bash
# Builds one libFuzzer target with clang++ and fuzzes it.
#   scripts/fuzz.sh NAME SECONDS [BUILD_DIR]      BUILD_DIR defaults to build/fuzz
#   scripts/fuzz.sh --list
# NAME is one of the targets in fuzz/ (fuzz_NAME.cpp). The seeds are written by fuzz_make_seeds
# with the program's own writers (BUILD_DIR/seeds/NAME); new inputs the fuzzer finds are kept in
# BUILD_DIR/corpus/NAME, and a crashing input lands in BUILD_DIR/artifacts/NAME. Copy a finding
# into fuzz/corpus/NAME once it is mended, so that every test run replays it.
# Several runs may share a build folder: configuring and building take a lock.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ "${1:-}" = "--list" ]; then
  ls "$root"/fuzz/fuzz_*.cpp | sed 's|.*/fuzz_||; s|\.cpp$||'
  exit 0
fi
if [ $# -lt 2 ] || [ ! -f "$root/fuzz/fuzz_$1.cpp" ]; then
  echo "usage: scripts/fuzz.sh NAME SECONDS [BUILD_DIR]   (NAME: $(echo $("$0" --list)))" >&2
  exit 2
fi
name="$1"
seconds="$2"
build="${3:-$root/build/fuzz}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed (Debian package clang)" >&2
  exit 1
fi

mkdir -p "$build"
(
  flock 9
  flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
  if [ ! -f "$build/build.ninja" ]; then
    CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DRIGWELL_FUZZ=ON -DRIGWELL_BUILD_TESTS=ON -DRIGWELL_BUILD_QT=OFF >"$build/configure.log" 2>&1 \
      || { cat "$build/configure.log" >&2; rm -f "$build/build.ninja"; exit 1; }
  fi
  cmake --build "$build" --target "fuzz_$name" fuzz_make_seeds >"$build/build-$name.log" 2>&1 \
    || { tail -50 "$build/build-$name.log" >&2; exit 1; }
  "$build/fuzz_make_seeds" "$build/seeds" "$root"
) 9>"$build/.lock"

case "$name" in
  appfile|report|receive|csib|grid|textform) max_len=70000 ;;
  antenna) max_len=16384 ;;  # the shipped catalogue with a few calibration entries behind it
  *) max_len=8192 ;;
esac

mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
extra=()
[ -d "$root/fuzz/corpus/$name" ] && extra+=("$root/fuzz/corpus/$name")
"$build/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -max_len="$max_len" -timeout=10 \
  -artifact_prefix="$build/artifacts/$name/" "$build/corpus/$name" "$build/seeds/$name" "${extra[@]}"
