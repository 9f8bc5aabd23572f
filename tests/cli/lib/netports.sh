# Loopback servers for the shell tests: free ports and ser2net. Sourced after lib/rxsim.sh.
# RIGWELL_TEST_PORTS (FIRST-LAST) picks the range the tests may listen on.
range="${RIGWELL_TEST_PORTS:-40000-40999}"
port_first="${range%-*}"
port_last="${range#*-}"
taken_ports=()
# ser2net runs under timeout, which passes a TERM on: these end before the simulators' clean-up.
servers=()
netports_cleanup() {
    local p
    for p in "${servers[@]}"; do
        kill "$p" 2>/dev/null
        wait "$p" 2>/dev/null
    done
    cleanup
}
trap netports_cleanup EXIT

# freeport: prints a TCP port of the range that nothing listens on 127.0.0.1 and this test has not
# handed out yet.
freeport() {
    python3 - "$port_first" "$port_last" "${taken_ports[@]}" <<'PY'
import random, socket, sys
first, last = int(sys.argv[1]), int(sys.argv[2])
taken = {int(p) for p in sys.argv[3:]}
candidates = [p for p in range(first, last + 1) if p not in taken]
random.shuffle(candidates)
for p in candidates:
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", p))
    except OSError:
        continue
    finally:
        s.close()
    print(p)
    break
PY
}

# take_port VAR: a free port in VAR, remembered so that the next call picks another.
take_port() {
    local p
    p="$(freeport)"
    taken_ports+=("$p")
    printf -v "$1" '%s' "$p"
}

# wait_listening PORT: waits up to 10 s for a listener on PORT (IPv4 or IPv6).
wait_listening() {
    local i
    for i in $(seq 100); do
        # A listening socket is state 0A in /proc/net/tcp, its local port in hexadecimal.
        awk -v port="$(printf ':%04X' "$1")" '$4 == "0A" && substr($2, length($2) - 4) == port { found = 1 } END { exit !found }' \
            /proc/net/tcp /proc/net/tcp6 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# start_ser2net DEVICE RFC_PORT RAW_PORT [HOST]: ser2net in front of DEVICE, in RFC 2217 mode on
# RFC_PORT and raw TCP mode on RAW_PORT, on HOST (a loopback address, 127.0.0.1 unless given); killed
# at exit with the simulators.
start_ser2net() {
    local device="$1" rfc="$2" raw="$3" host="${4:-127.0.0.1}"
    local config="$work/ser2net-$rfc.yaml"
    cat >"$config" <<YAML
%YAML 1.1
---
connection: &rfc2217
  accepter: telnet(rfc2217),tcp,$host,$rfc
  connector: serialdev,$device,9600n81,local
  options:
    kickolduser: true

connection: &raw
  accepter: tcp,$host,$raw
  connector: serialdev,$device,9600n81,local
  options:
    kickolduser: true
YAML
    # Ends by itself, like the simulators, should the test be killed before its clean-up.
    timeout "${rxsim_lifetime:-60}" ser2net -n -u -c "$config" -P "$work/ser2net-$rfc.pid" >"$work/ser2net-$rfc.log" 2>&1 &
    servers+=($!)
    wait_listening "$rfc" && wait_listening "$raw" || fail "ser2net did not listen: $(cat "$work/ser2net-$rfc.log")"
}
