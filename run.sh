#!/usr/bin/env bash
# Installs what is missing, builds Rigwell and starts it with the given arguments.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
rigwell_install_packages
rigwell_build "$RIGWELL_ROOT/build/release" Release -DRIGWELL_BUILD_TESTS=OFF
exec "$RIGWELL_ROOT/build/release/rigwell" "$@"
