#!/usr/bin/env bash
# The core compiles with clang++ as well (the fuzz build uses it; Debian 12 ships clang 14), not
# only with the compiler of the main build: bash core_with_clang.sh BUILD_DIR SRC_DIR
set -u
src="$2"
if ! command -v clang++ >/dev/null 2>&1; then
    echo "core_with_clang: clang++ is not installed, nothing checked"
    exit 0
fi
cd "$src" || exit 1
# The core libraries: everything outside platform/, cscomponents/proj/, the qt/ folders and the programs.
find src -name '*.cpp' ! -path '*/qt/*' ! -path 'src/platform/*' ! -path 'src/cscomponents/proj/*' ! -path 'src/shell/app/*' ! -path 'src/shell/cli/*' -print0 |
    xargs -0 -P 4 -n 8 clang++ -std=c++20 -fsyntax-only -Isrc -w 2>"${TMPDIR:-/tmp}/core_with_clang.$$"
status=$?
if [ "$status" -ne 0 ]; then
    grep -E 'error' "${TMPDIR:-/tmp}/core_with_clang.$$" | head -20 >&2
fi
rm -f "${TMPDIR:-/tmp}/core_with_clang.$$"
exit $((status != 0))
