#!/usr/bin/env bash
# Builds Rigwell (Release, in build/package) and makes its Debian package there with CPack:
# build/package/rigwell_VERSION_ARCH.deb. Install it with: sudo apt-get install ./rigwell_*.deb
set -euo pipefail
source "$(dirname "$0")/common.sh"
rigwell_install_packages
dir="$RIGWELL_ROOT/build/package"
rigwell_build "$dir" Release -DRIGWELL_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
cd "$dir"
rm -f rigwell_*.deb
cpack -G DEB >cpack.log || { cat cpack.log >&2; exit 1; }
ls "$dir"/rigwell_*.deb
