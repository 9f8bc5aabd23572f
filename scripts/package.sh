#!/usr/bin/env bash
# Builds Rigwell (Release, with Debian's build flags) and makes its Debian package with CPack:
# BUILD_DIR/rigwell_VERSION_ARCH.deb (BUILD_DIR defaults to build/package). Install it with:
# sudo apt-get install ./rigwell_*.deb
#
# The package is reproducible: SOURCE_DATE_EPOCH (by default the time of the last commit) is the
# build time shown in the About box, the time in the help pictures and the time of every file in the
# package; file names and the build folder leave no trace in the programs.
#
# lintian accepts it without an error or a warning (tests/cli/package.sh checks). The informational
# tags it gives, and why they stay:
# - package-contains-documentation-outside-usr-share-doc: the help pages under /usr/share/rigwell/help
#   are the program's own, opened by its Help menu and found from its folder; the antenna catalogue
#   there is data the programs read.
# - spelling-error-in-binary: the misspelt messages ("occured", "successfull", "detemine", ...) are the
#   texts the receivers' and coordinate system components' users know and that scripts may match;
#   the others ("appplication", "allready", ...) are no text of ours but string literals the
#   compiler writes with immediate instructions, which `strings` reads overlapping.
set -euo pipefail
source "$(dirname "$0")/common.sh"
rigwell_install_packages
dir="$(realpath -m "${1:-$RIGWELL_ROOT/build/package}")"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$RIGWELL_ROOT" log -1 --format=%ct 2>/dev/null || date +%s)"
fi
export SOURCE_DATE_EPOCH
# Fortified functions, stack protector, full RELRO with BIND_NOW, PIE; the source and build folders
# mapped to ".", so that where it was built is not in the programs.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# No debug information (-g): the package ships none (it is stripped, and there is no -dbgsym
# package), and GCC's debug information differed between two builds of the same sources, which
# changes the programs' build ids.
flags="$(cd "$RIGWELL_ROOT" && dpkg-buildflags --get CXXFLAGS | sed 's/\(^\| \)-g\( \|$\)/ /') $(dpkg-buildflags --get CPPFLAGS)"
export CXXFLAGS="$flags -ffile-prefix-map=$dir=."
export CFLAGS="$CXXFLAGS"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
launcher=()
# The build folder is mapped away, so the compiler cache may share results between folders.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache) && export CCACHE_NOHASHDIR=1
# The flags are given to CMake itself, so that a build folder made before takes them as well.
rigwell_build "$dir" Release -DRIGWELL_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
  -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" \
  -DCMAKE_STRIP="$RIGWELL_ROOT/scripts/strip.sh" "${launcher[@]}"
cd "$dir"
rm -f rigwell_*.deb
cpack -G DEB >cpack.log || { cat cpack.log >&2; exit 1; }
ls "$dir"/rigwell_*.deb
