#!/usr/bin/env bash
# Runs one desktop test as a user would: bash desktop.sh BUILD_DIR SRC_DIR TEST.py
# A desktop of its own: Xvfb on a display number it picks itself, openbox, a session bus and the
# accessibility bus; the test drives the real program with xdotool and reads it through AT-SPI.
# Exit 77 (skipped) only when Xvfb cannot start.
set -u
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
test="$3"

if [ "${RIGWELL_DESKTOP_INNER:-}" != 1 ]; then
    # Everything the desktop starts (the accessibility bus launcher starts daemons of its own) runs in
    # a process group of its own, ended as one when the test is over.
    RIGWELL_DESKTOP_INNER=1 setsid bash "$0" "$@" &
    group=$!
    trap 'kill -TERM -- -$group 2>/dev/null; sleep 0.3; kill -KILL -- -$group 2>/dev/null' EXIT INT TERM
    wait "$group"
    status=$?
    exit "$status"
fi

for tool in Xvfb openbox xdotool dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "desktop: $tool is missing (./test.sh installs it)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "desktop: python3-pyatspi is missing" >&2; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

unset WAYLAND_DISPLAY SESSION_MANAGER
export XDG_CONFIG_HOME="$work/config" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Xvfb picks a free display number and writes it to the descriptor given.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 5>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "${pids[0]}" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "desktop: SKIPPED, Xvfb could not start: $(tail -n 3 "$work/xvfb.log")"
    exit 77
fi
export DISPLAY=":$(head -n 1 "$work/display")"

openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
pids+=($!)
dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$work/dbus" 2>"$work/dbus.log" ||
    { echo "desktop: no session bus: $(cat "$work/dbus.log")" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p "$work/dbus")"
pids+=("$(sed -n 2p "$work/dbus")")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0 QT_QPA_PLATFORM=xcb
export RIGWELL_CLOCK_SPEED=5 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export RIGWELL_BUILD="$build" RIGWELL_SRC="$src" RIGWELL_WORK="$work"

timeout 170 /usr/bin/python3 "$test"
status=$?
[ "$status" -eq 124 ] && echo "desktop: $(basename "$test") took too long" >&2
exit "$status"
