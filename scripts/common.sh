#!/usr/bin/env bash
# Shared set-up for run.sh and test.sh: Debian packages, then configure and build.
set -euo pipefail

RIGWELL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

RIGWELL_PACKAGES=(
  cmake g++ ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev libsqlite3-dev sqlite3 libproj-dev proj-data
  proj-bin
  qt6-base-dev libqt6svg6
  clang
  rtklib
  ser2net
  nlohmann-json3-dev
  dpkg-dev file
  lintian desktop-file-utils appstream shared-mime-info ccache
  xvfb openbox xdotool x11-utils dbus at-spi2-core python3-pyatspi
)

rigwell_missing_packages() {
  local p missing=()
  for p in "${RIGWELL_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

rigwell_install_packages() {
  local missing
  missing="$(rigwell_missing_packages)"
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Rigwell needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# rigwell_build DIR BUILD_TYPE [extra cmake args...]
rigwell_build() {
  local dir="$1" type="$2"
  shift 2
  cmake -S "$RIGWELL_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" --parallel "${RIGWELL_JOBS:-$(nproc)}"
}
