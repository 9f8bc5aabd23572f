#!/usr/bin/env bash
# How long rigwell-cli's receiver commands take against the paced receiver simulator, next to what the
# line and the fixed waits need: bytes the simulator sends, at the rate it paces them (the
# identification at 9600 baud, the rest at the receiver's port rate), plus 1350 ms per break (the
# identification that answers a break travels during the 1000 ms of quiet after it).
# The computer's own writes reach a pseudo-terminal at once and count for nothing.
#
#   bash bench/receiver_waits.sh BUILD_DIR [OTHER_BUILD_DIR] [ROUNDS]
#
# With OTHER_BUILD_DIR (say, a build of an earlier commit) both are measured side by side.
set -u
builds=("$(cd "$1" && pwd)")
[ $# -ge 2 ] && [ -n "$2" ] && builds+=("$(cd "$2" && pwd)")
rounds="${3:-3}"
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
sim_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# start_sim BUILD BAUD: a paced H10 (no authentication) with one stored file, answering at once.
start_sim() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    : >"$work/sim.log"
    "$1/rigwell-rxsim" --pace --delay=0 --product=H10 --stored=Survey --lifetime=600 \
        "--port=0,$2,$2,8,1,N," >"$work/sim.out" 2>"$work/sim.log" &
    sim_pid=$!
    pty=""
    for _ in $(seq 200); do
        pty="$(head -n1 "$work/sim.out" 2>/dev/null)"
        [ -n "$pty" ] && [ -e "$pty" ] && break
        sleep 0.05
    done
    [ -n "$pty" ] || { echo "the simulator did not start: $(cat "$work/sim.log")" >&2; exit 1; }
}

# expected_ms FROM_LINE BAUD: line time of what the simulator logged after line FROM_LINE, plus breaks.
expected_ms() {
    tail -n +"$(($1 + 1))" "$work/sim.log" | awk -v baud="$2" '
        /<- break/ { fixed += 1350; afterBreak = 1; next }
        / -> [0-9A-F][0-9A-F] \[/ {
            n = $0; sub(/.* -> [0-9A-F][0-9A-F] \[/, "", n); sub(/\].*/, "", n)
            rate = ($0 ~ / -> 6E /) ? 9600 : baud
            # The answer to a break travels during the 1000 ms of quiet after it.
            if (!($0 ~ / -> 6E / && afterBreak))
                line += (n + 6) * 10 * 1000 / rate
        }
        { afterBreak = 0 }
        / -> 06/ { line += 10 * 1000 / baud }
        END { printf "%d\n", fixed + line }'
}

# measure BUILD BAUD NAME ARGS...: prints "measured expected" in ms (the best of the rounds).
measure() {
    local build="$1" baud="$2" name="$3"
    shift 3
    local best_m="" best_e=""
    for _ in $(seq "$rounds"); do
        local from t0 t1
        from="$(wc -l <"$work/sim.log")"
        t0="$(now_ms)"
        "$build/rigwell-cli" "$@" </dev/null >/dev/null 2>"$work/err" || echo "  ($name failed: $(head -c 200 "$work/err"))" >&2
        t1="$(now_ms)"
        sleep 0.2  # the simulator's log catches up
        local m=$((t1 - t0)) e
        e="$(expected_ms "$from" "$baud")"
        if [ -z "$best_m" ] || [ "$m" -lt "$best_m" ]; then
            best_m="$m"
            best_e="$e"
        fi
    done
    echo "$best_m $best_e"
}

printf '%-9s %-8s' command baud
for b in "${builds[@]}"; do printf ' | %-34s' "$(basename "$(dirname "$b")")/$(basename "$b")"; done
printf '\n%-9s %-8s' "" ""
for _ in "${builds[@]}"; do printf ' | %9s %9s %7s      ' measured expected ratio; done
printf '\n'
for baud in 9600 115200; do
    for cmd in details dir get transmit; do
        printf '%-9s %-8s' "$cmd" "$baud"
        for b in "${builds[@]}"; do
            start_sim "$b" "$baud"
            case "$cmd" in
            details) r="$(measure "$b" "$baud" details details --port "$pty")" ;;
            dir) r="$(measure "$b" "$baud" dir dir --port "$pty")" ;;
            get) r="$(measure "$b" "$baud" get get --port "$pty" Survey "$work/got.cfg")" ;;
            transmit) r="$(measure "$b" "$baud" transmit transmit --port "$pty" "$src/examples/any-receiver.cfg" --yes)" ;;
            esac
            read -r m e <<<"$r"
            printf ' | %9d %9d %7s      ' "$m" "$e" "$(awk -v m="$m" -v e="$e" 'BEGIN { printf "%.3f", m / e }')"
        done
        printf '\n'
    done
done
