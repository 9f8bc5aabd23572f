#!/usr/bin/env bash
# rigwell-cli's receiver commands through a network port next to the same commands on the
# simulator's pseudo-terminal, each against the paced receiver simulator:
#  - RFC 2217 (the simulator's own server on loopback, where the break is held and timed as on a
#    line) against the pseudo-terminal: the ratio of the two measured times;
#  - raw TCP (ser2net in front of the pseudo-terminal) against
#    the request-first ladder's described waits: the line time of what the receiver sends, with no
#    break, plus the program's own time as the pseudo-terminal run shows it (measured less expected).
#    ser2net runs without its character delay, which otherwise holds back every answer by up to
#    20 ms to gather it into fewer packets.
#
#   bash bench/network_ports.sh BUILD_DIR [ROUNDS] [PORT_RANGE]
#
# PORT_RANGE (FIRST-LAST, default 40000-40999) is where the loopback servers may listen.
set -u
build="$(cd "$1" && pwd)"
rounds="${2:-3}"
range="${3:-40000-40999}"
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config"
command -v ser2net >/dev/null || { echo "ser2net is not installed" >&2; exit 1; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The tests' helpers: free loopback ports of the range.
export RIGWELL_TEST_PORTS="$range"
source "$src/tests/cli/lib/netports.sh"
free_port() { freeport; }

# start_sim NAME BAUD OPTIONS...: a paced H10 with one stored file; its path in $path.
start_sim() {
    local name="$1" baud="$2"
    shift 2
    "$build/rigwell-rxsim" --pace --delay=0 --product=H10 --stored=Survey --lifetime=900 \
        "--port=0,$baud,$baud,8,1,N," "$@" >"$work/$name.out" 2>"$work/$name.log" &
    pids+=($!)
    path=""
    for _ in $(seq 200); do
        path="$(head -n1 "$work/$name.out" 2>/dev/null)"
        [ -n "$path" ] && break
        sleep 0.05
    done
    [ -n "$path" ] || { echo "the simulator did not start: $(cat "$work/$name.log")" >&2; exit 1; }
}

# expected_ms LOG FROM_LINE BAUD [raw]: line time of what the simulator sent after line FROM_LINE,
# plus 1350 ms per break (the answer to a break travels during the 1000 ms of quiet after it). Raw:
# no break counts and everything travels at the server's rate, the identification too.
expected_ms() {
    tail -n +"$(($2 + 1))" "$1" | awk -v baud="$3" -v raw="${4:-}" '
        /<- break$/ { if (raw == "") { fixed += 1350; afterBreak = 1 }; next }
        / -> [0-9A-F][0-9A-F] \[/ {
            n = $0; sub(/.* -> [0-9A-F][0-9A-F] \[/, "", n); sub(/\].*/, "", n)
            rate = ($0 ~ / -> 6E /) && raw == "" ? 9600 : baud
            if (!($0 ~ / -> 6E / && afterBreak))
                line += (n + 6) * 10 * 1000 / rate
        }
        / <- / { afterBreak = 0 }
        / -> 06/ { line += 10 * 1000 / baud }
        END { printf "%d\n", fixed + line }'
}

# measure NAME PORT BAUD COMMAND [raw]: "measured expected" in ms, the best of the rounds.
measure() {
    local name="$1" port="$2" baud="$3" cmd="$4" raw="${5:-}" best_m="" best_e=""
    local args
    case "$cmd" in
    details) args=(details --port "$port") ;;
    dir) args=(dir --port "$port") ;;
    get) args=(get --port "$port" Survey "$work/got.cfg") ;;
    transmit) args=(transmit --port "$port" "$src/examples/any-receiver.cfg" --yes) ;;
    esac
    for _ in $(seq "$rounds"); do
        local from t0 t1 m e
        from="$(wc -l <"$work/$name.log")"
        t0="$(now_ms)"
        "$build/rigwell-cli" "${args[@]}" </dev/null >/dev/null 2>"$work/err" || echo "  ($name $cmd failed: $(head -c 200 "$work/err"))" >&2
        t1="$(now_ms)"
        sleep 0.3
        m=$((t1 - t0))
        e="$(expected_ms "$work/$name.log" "$from" "$baud" $raw)"
        if [ -z "$best_m" ] || [ "$m" -lt "$best_m" ]; then best_m="$m"; best_e="$e"; fi
    done
    echo "$best_m $best_e"
}

printf '%-9s %-7s | %9s %9s | %9s %7s | %9s %9s %7s\n' command baud pty expected rfc2217 ratio tcp expected ratio
for baud in 9600 115200; do
    start_sim pty "$baud"; pty="$path"
    start_sim rfc "$baud" "--listen-rfc2217=$(free_port)"; rfc="$path"
    start_sim raw "$baud"; raw_pty="$path"
    raw_port="$(free_port)"
    cat >"$work/ser2net-$baud.yaml" <<YAML
%YAML 1.1
---
connection: &raw
  accepter: tcp,127.0.0.1,$raw_port
  connector: serialdev,$raw_pty,${baud}n81,local
  options:
    chardelay: false
YAML
    ser2net -n -u -c "$work/ser2net-$baud.yaml" -P "$work/ser2net-$baud.pid" >"$work/ser2net.log" 2>&1 &
    pids+=($!)
    sleep 0.5
    for cmd in details dir get transmit; do
        read -r pm pe <<<"$(measure pty "$pty" "$baud" "$cmd")"
        read -r rm _ <<<"$(measure rfc "$rfc" "$baud" "$cmd")"
        read -r tm te <<<"$(measure raw "tcp://127.0.0.1:$raw_port" "$baud" "$cmd" raw)"
        own=$((pm - pe))
        [ "$own" -lt 0 ] && own=0
        printf '%-9s %-7s | %9d %9d | %9d %7s | %9d %9d %7s\n' "$cmd" "$baud" "$pm" "$pe" "$rm" \
            "$(awk -v a="$rm" -v b="$pm" 'BEGIN { printf "%.3f", a / b }')" "$tm" "$((te + own))" \
            "$(awk -v a="$tm" -v b="$((te + own))" 'BEGIN { printf "%.3f", a / b }')"
    done
done
