#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (Debug, ASan and UBSan) and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
rigwell_install_packages
rigwell_build "$RIGWELL_ROOT/build/test" Debug -DRIGWELL_BUILD_TESTS=ON -DRIGWELL_SANITIZE=ON -DRIGWELL_WERROR=ON
cd "$RIGWELL_ROOT/build/test"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
