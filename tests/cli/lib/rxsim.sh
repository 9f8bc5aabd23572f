# Shared by the shell tests that run rigwell-cli against the receiver simulator. Sourced after the
# test has set build (its build directory); the test may set rxsim_lifetime (seconds) first.
# Sets cli, rxsim and work (a temporary folder, removed at exit with every simulator started).
cli="$build/rigwell-cli"
rxsim="$build/rigwell-rxsim"
work="$(mktemp -d)"
: "${rxsim_lifetime:=60}"
# The program's clock runs five times faster than real time, so that breaks and time-outs pass
# quickly; the time-outs themselves are the program's own.
export RIGWELL_CLOCK_SPEED=5
sims=()
cleanup() {
    local pid
    for pid in "${sims[@]}"; do
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# startsim NAME OPTIONS...: starts a simulator; its device path ends up in $pty, its log in $work/NAME.log.
startsim() {
    local name="$1"
    shift
    "$rxsim" "--lifetime=$rxsim_lifetime" "$@" >"$work/$name.path" 2>"$work/$name.log" &
    sims+=($!)
    local i
    for i in $(seq 100); do
        [ -s "$work/$name.path" ] && break
        sleep 0.1
    done
    pty="$(head -n 1 "$work/$name.path")"
    [ -n "$pty" ] || fail "$name: the simulator printed no device path"
}
