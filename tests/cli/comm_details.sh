#!/usr/bin/env bash
# rigwell-cli details against the receiver simulator: bash comm_details.sh BUILD_DIR SRC_DIR
set -u
build="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib/rxsim.sh"

# A receiver that answers the break: six lines, exit 0.
startsim z60 --product=Z60 --version=3.30,01/02/20,1.10,03/04/19 --port=0,38400,19200,8,1,N, --comm=DCOL,NMEA
"$cli" details --port "$pty" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "details: status $status: $(cat "$work/err")"
cat >"$work/expected" <<'TEXT'
Type: Z60
Firmware: 3.30 01/02/20
Boot: 1.10 03/04/19
Output: PORT1:19200,n,8,1
Input: PORT1:38400,n,8,1
Supported Protocols: DCOL,NMEA
TEXT
diff "$work/expected" "$work/out" >&2 || fail "details: output differs"
[ -s "$work/err" ] && fail "details: unexpected messages: $(cat "$work/err")"
grep -q '^rxsim: <- break$' "$work/z60.log" || fail "details: the simulator saw no break"
# --port=PATH works as well, and the same receiver answers again.
"$cli" details "--port=$pty" >"$work/out" 2>"$work/err" || fail "details --port=: status $?"
diff "$work/expected" "$work/out" >/dev/null || fail "details --port=: output differs"

# A refused receiver: its message on standard error, exit 1, nothing on standard output.
startsim monitor --monitor
"$cli" details --port "$pty" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "monitor: status $status"
[ -s "$work/out" ] && fail "monitor: unexpected output: $(cat "$work/out")"
grep -q '^Rigwell: Communications Error:$' "$work/err" || fail "monitor: no communication error: $(cat "$work/err")"
grep -q 'currently in monitor mode' "$work/err" || fail "monitor: no monitor message: $(cat "$work/err")"

# A device that does not exist.
"$cli" details --port "$work/no-such-device" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "missing device: status $status"
grep -qF "Could not open $work/no-such-device. No such port or directory" "$work/err" ||
    fail "missing device: $(cat "$work/err")"

# Without a port.
"$cli" details >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "no port: status"
grep -q 'Usage: rigwell-cli details --port PATH' "$work/err" || fail "no port: no usage line"

finish comm_details
