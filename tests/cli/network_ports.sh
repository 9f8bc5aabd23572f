#!/usr/bin/env bash
# rigwell-cli through serial servers on loopback: ser2net in RFC 2217 and raw TCP mode in front of the
# simulator's pseudo-terminal, and the simulator's own RFC 2217 listener:
# bash network_ports.sh BUILD_DIR SRC_DIR
set -u
build="$1"
rxsim_lifetime=120
source "$(dirname "${BASH_SOURCE[0]}")/lib/rxsim.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lib/netports.sh"
export XDG_CONFIG_HOME="$work/config"
command -v ser2net >/dev/null || { echo "ser2net is not installed (apt-get install ser2net)" >&2; exit 1; }

run() {  # run NAME STATUS COMMAND ARGS...
    local name="$1" status="$2"
    shift 2
    "$cli" "$@" <"$work/in" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$status" ] || fail "$name: status $got, expected $status: $(cat "$work/err")"
}
has() { grep -qF -- "$2" "$work/$1" || fail "$3: no \"$2\" in: $(cat "$work/$1")"; }
breaks() { grep -c '^rxsim: <- break$' "$work/$1.log"; }
: >"$work/in"

# ser2net flushes both ways when it closes the device, which the receiver tells from the program's
# output discard after a break: the receiver behind the raw port answers breaks too, and never sees one.
startsim h10 --product=H10 --stored=Survey --port=0,38400,38400,8,1,N,
take_port rfc
take_port raw
start_ser2net "$pty" "$rfc" "$raw"
startsim raw --product=H10 --stored=Survey --port=0,38400,38400,8,1,N,
take_port raw
start_ser2net "$pty" "$(freeport)" "$raw"

for url in "rfc2217://127.0.0.1:$rfc" "tcp://localhost:$raw"; do
    before="$(breaks h10)"
    run "$url details" 0 details --port "$url"
    has out 'Type: H10' "$url details"
    has out 'Input: PORT1:38400,n,8,1' "$url details"
    run "$url dir" 0 dir --port "$url"
    grep -qP '^Survey  \t28   \t' "$work/out" || fail "$url dir: $(cat "$work/out")"
    run "$url get" 0 get --port "$url" Survey "$work/survey.cfg"
    [ "$(od -An -tx1 -N5 "$work/survey.cfg" | tr -d ' ')" = "1c00020064" ] || fail "$url get: not an application file"
    echo y >"$work/in"
    run "$url transmit" 0 transmit --port "$url" "$work/survey.cfg"
    has err 'Application file successfully transmitted to receiver.' "$url transmit"
    : >"$work/in"
    case "$url" in
    rfc2217*)
        # The break travels as SET-CONTROL; on the pseudo-terminal the receiver sees the output purge
        # that follows it, as it sees a line's.
        [ "$(breaks h10)" -gt "$before" ] || fail "$url: the receiver saw no break"
        grep -q 'Connect: identification request first' "$work/out" && fail "$url: request-first note" ;;
    tcp*)
        grep -q '^rxsim: <- 6F' "$work/raw.log" || fail "$url: no identification request"
        # Nothing but the requests made it identify: no break, no stray identification.
        [ "$(breaks raw)" -eq 0 ] || fail "$url: the receiver saw a break: $(cat "$work/raw.log")"
        [ "$(grep -c '^rxsim: <- 6F' "$work/raw.log")" -eq "$(grep -c '^rxsim: -> 6E' "$work/raw.log")" ] ||
            fail "$url: an identification nobody asked for: $(cat "$work/raw.log")"
        run "$url details note" 0 details --port "$url"
        has out 'Connect: identification request first (raw TCP carries no break' "$url details" ;;
    esac
done

# Mixed kinds in one command, each with its own summary line.
startsim local --product=H10
localpty="$pty"
run "mixed" 0 details --port "$pty" --port "rfc2217://127.0.0.1:$rfc"
grep -qP "^\Q$pty\E\tok\t" "$work/out" || fail "mixed: $(cat "$work/out")"
grep -qP "^rfc2217://127\.0\.0\.1:$rfc\tok\t" "$work/out" || fail "mixed: $(cat "$work/out")"

# IPv6: ser2net on ::1 in front of the same receiver.
if grep -q ' lo$' /proc/net/if_inet6 2>/dev/null; then
    take_port v6
    start_ser2net "$localpty" "$v6" "$(freeport)" ::1
    run "ipv6" 0 details --port "rfc2217://[::1]:$v6"
    has out 'Type: H10' ipv6
fi

# The simulator's own server carries the break with its hold time: the receiver answers the first
# break, as on a serial line, after a hold of at least 350 ms.
take_port own
startsim own --product=H10 "--listen-rfc2217=$own"
[ "$pty" = "rfc2217://127.0.0.1:$own" ] || fail "listener: path $pty"
run "listener details" 0 details --port "$pty"
has out 'Type: H10' "listener details"
[ "$(breaks own)" -eq 1 ] || fail "listener: $(breaks own) breaks, expected 1"
held="$(sed -n 's/^rxsim: <- break held \([0-9]*\) ms$/\1/p' "$work/own.log" | head -n 1)"
# The program's clock runs five times faster here: 350 ms of its time are 70 ms.
[ -n "$held" ] && [ "$held" -ge 60 ] || fail "listener: break held '$held' ms: $(cat "$work/own.log")"
grep -q '^rxsim: <- set baud rate 9600$' "$work/own.log" || fail "listener: no line settings: $(cat "$work/own.log")"
# A whole file through it, both ways.
echo y >"$work/in"
run "listener transmit" 0 transmit --port "$pty" "$work/survey.cfg"
has err 'Application file successfully transmitted to receiver.' "listener transmit"
: >"$work/in"
run "listener get" 0 get --port "$pty" Survey "$work/again.cfg"
cmp -s "$work/survey.cfg" "$work/again.cfg" || fail "listener get: the file came back changed"

# What the network answers, in words.
take_port nobody
run refused 1 details --port "rfc2217://127.0.0.1:$nobody"
has err "Could not open rfc2217://127.0.0.1:$nobody: the connection was refused; nothing listens on port $nobody of 127.0.0.1." refused
run "unknown host" 1 details --port "tcp://no-such-host.invalid:2000"
has err 'the host name "no-such-host.invalid" is not known.' "unknown host"
run "not rfc2217" 1 details --port "rfc2217://127.0.0.1:$raw"
has err "the server does not speak RFC 2217" "not rfc2217"
run "bad address" 1 details --port "tcp://127.0.0.1"
has err 'the port number is missing' "bad address"

# A server that accepts and closes at once.
take_port closer
python3 - "$closer" <<'PY' &
import socket, sys, time
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen(4)
s.settimeout(60)
while True:
    c, _ = s.accept()
    time.sleep(0.2)
    c.close()
PY
sims+=($!)
wait_listening "$closer" || fail "closer did not listen"
run "server closes" 1 details --port "tcp://127.0.0.1:$closer"
has err "The server of tcp://127.0.0.1:$closer closed the connection." "server closes"

# A server whose backlog is full drops the connection request: the connect gives up at its time-out.
take_port full
python3 - "$full" >"$work/full.out" <<'PY' &
import socket, sys, time
p = int(sys.argv[1])
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", p))
s.listen(0)
fillers = []
for _ in range(3):
    c = socket.socket()
    c.setblocking(False)
    try:
        c.connect(("127.0.0.1", p))
    except BlockingIOError:
        pass
    fillers.append(c)
print("ready", flush=True)
time.sleep(60)
PY
sims+=($!)
for _ in $(seq 100); do [ -s "$work/full.out" ] && break; sleep 0.1; done
start=$(date +%s%N)
run "time-out" 1 details --port "tcp://127.0.0.1:$full"
took=$((($(date +%s%N) - start) / 1000000))
has err "Could not open tcp://127.0.0.1:$full: 127.0.0.1 did not answer within 2.5 seconds." "time-out"
[ "$took" -lt 6000 ] || fail "time-out: took $took ms"

# rigwell-cli ports lists what the Port menu would: the remembered network ports and those named.
mkdir -p "$XDG_CONFIG_HOME/Veradyn"
printf '[Ports]\nNetwork="tcp://gnss-server:4001;rfc2217://[::1]:2000"\n' >"$XDG_CONFIG_HOME/Veradyn/Rigwell.ini"
run ports 0 ports --port "$localpty"
grep -qxF "$(printf '%s\t%s\tserial' "${localpty#/dev/}" "$localpty")" "$work/out" || fail "ports: no $localpty: $(cat "$work/out")"
grep -qxF "$(printf 'tcp://gnss-server:4001\ttcp://gnss-server:4001\tnetwork (TCP)')" "$work/out" || fail "ports: $(cat "$work/out")"
grep -qxF "$(printf 'rfc2217://[::1]:2000\trfc2217://[::1]:2000\tnetwork (RFC 2217)')" "$work/out" || fail "ports: $(cat "$work/out")"
grep -q '^Current' "$XDG_CONFIG_HOME/Veradyn/Rigwell.ini" && fail "ports: wrote the user's settings"

# A device the user may not open names its group, as the user nobody sees it (run as root only).
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && getent group dialout >/dev/null; then
    device="$work/ttyUSB9"
    : >"$device"
    chgrp dialout "$device"
    chmod 660 "$device"
    chmod 755 "$work"
    mkdir -m 777 "$work/nobody"
    XDG_CONFIG_HOME="$work/nobody" HOME="$work/nobody" setpriv --reuid=nobody --regid=nogroup --clear-groups \
        "$cli" details --port "$device" </dev/null >"$work/out" 2>"$work/err"
    has err "You may not open $device: it belongs to the group dialout. Add yourself with \`sudo adduser \$USER dialout\` and log in again." permission
fi

finish network_ports
