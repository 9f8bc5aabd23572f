#!/usr/bin/env bash
# Installs what is missing, builds Rigwell and starts it with the given arguments.
# ./run.sh --simulate [ARGS...]: starts the receiver simulator rigwell-rxsim on a pseudo-terminal and
# Rigwell with that device as its current port; the simulator ends when Rigwell ends. Both share a
# throw-away authentication key made for this run only, so receiver operations authenticate as with
# a real receiver instead of waiting out the handshake. RIGWELL_RXSIM_ARGS holds further simulator
# options (see rigwell-rxsim --help), for example "--stored=base".
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
rigwell_install_packages
rigwell_build "$RIGWELL_ROOT/build/release" Release -DRIGWELL_BUILD_TESTS=OFF
bin="$RIGWELL_ROOT/build/release"

if [ "${1:-}" != "--simulate" ]; then
    exec "$bin/rigwell" "$@"
fi
shift

work="$(mktemp -d)"
# A test key of this run: random, never written anywhere but this run's own folder.
keys="$work/test-keys"
hex() { od -An -N"$1" -tx1 /dev/urandom | tr -d ' \n'; }
(
    umask 077
    printf '# Throw-away key of one ./run.sh --simulate run\nhandshake %s\nthreshold 1000\nkey 20 %s\n' \
        "$(hex 5)" "$(hex 16)" >"$keys"
)
# shellcheck disable=SC2086 # the options are words
"$bin/rigwell-rxsim" "--auth-keys=$keys" ${RIGWELL_RXSIM_ARGS:-} >"$work/path" 2>"$work/rxsim.log" &
sim=$!
cleanup() {
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The simulator's first line of output is the device path of its pseudo-terminal.
for _ in $(seq 100); do
    [ -s "$work/path" ] && break
    kill -0 "$sim" 2>/dev/null || break
    sleep 0.1
done
device="$(head -n 1 "$work/path" 2>/dev/null || true)"
if [ -z "$device" ]; then
    echo "run.sh: the receiver simulator did not start:" >&2
    cat "$work/rxsim.log" >&2
    exit 1
fi
echo "run.sh: simulated receiver on $device" >&2

# A settings file of this run only, in which the simulator's device is the current port and its key
# file the program's; the user's own saved port and key file stay as they were.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Veradyn"
printf '[Ports]\nCurrentPath=%s\n\n[Authentication]\nKey%%20File=%s\n' "$device" "$keys" \
    >"$XDG_CONFIG_HOME/Veradyn/Rigwell.ini"
"$bin/rigwell" "--port=$device" "$@"
