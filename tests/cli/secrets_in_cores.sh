#!/usr/bin/env bash
# No core file holds a key file's keys: bash secrets_in_cores.sh BUILD_DIR SRC_DIR
# rigwell-cli is sent SIGQUIT in the middle of an authenticated get, with core files allowed
# (ulimit -c unlimited; the sanitizers' own refusal to dump is lifted). The system's core_pattern is
# left as it is: the cores land where it puts them, which is checked first with a run that holds no
# keys. Where cores cannot be collected in a folder of the test's own, nothing is checked.
set -u
build="$1"
rxsim_lifetime=120
source "$(dirname "${BASH_SOURCE[0]}")/lib/rxsim.sh"
export XDG_CONFIG_HOME="$work/config"
cli="$(cd "$(dirname "$cli")" && pwd)/rigwell-cli"  # the command runs in a folder of its own
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}disable_coredump=0"

pattern="$(cat /proc/sys/kernel/core_pattern 2>/dev/null)"
case "$pattern" in
'' | '|'* | /*)
    echo "secrets_in_cores: core files go to \"$pattern\", not to the working folder: nothing checked"
    exit 0
    ;;
esac

# Distinctive key material: the 16 key bytes and the handshake value are printable text.
key_text='k3yM4ter1al!Z9#q'
handshake_text='Hs7$x'
cat >"$work/test.keys" <<'KEYS'
handshake 4873372478
threshold 1000
key 20 6b33794d3474657231616c215a392371
KEYS
chmod 600 "$work/test.keys"

# quit_during FOLDER LOG PATTERN COUNT COMMAND...: runs the command in FOLDER with core files allowed
# and SIGQUIT at its default action; sends SIGQUIT once LOG has COUNT lines with PATTERN. The exit
# status of the command ends up in $status.
quit_during() {
    local folder="$1" log="$2" pattern="$3" count="$4"
    shift 4
    mkdir -p "$folder"
    (
        cd "$folder" || exit 1
        ulimit -c unlimited
        exec env --default-signal=QUIT "$@" </dev/null >/dev/null 2>"$folder.err"
    ) &
    local pid=$! i
    for i in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        [ "$(grep -c -- "$pattern" "$log")" -ge "$count" ] && break
        sleep 0.05
    done
    kill -QUIT "$pid" 2>/dev/null
    wait "$pid"
    status=$?
}

holds() {  # FOLDER TEXT: some core file in FOLDER holds TEXT
    local f
    for f in "$1"/core*; do
        [ -f "$f" ] && LC_ALL=C grep -qaF -- "$2" "$f" && return 0
    done
    return 1
}

# --- Without keys a core file is written: this system lets the test see them ---
startsim silent --silent
quit_during "$work/plain" "$work/silent.log" '<- break' 1 "$cli" dir --port "$pty"
[ "$status" -eq 131 ] || fail "the run without keys was not ended by SIGQUIT (status $status)"
if ! ls "$work/plain"/core* >/dev/null 2>&1; then
    echo "secrets_in_cores: no core file was written by a process without keys: nothing checked"
    exit $((failures > 0))
fi

# --- With the keys loaded, no core file is written, and none holds them ---
# At the line's pace the large file takes many seconds, the time to be sent SIGQUIT.
startsim auth --product=Z60 --version=3.30,01/02/20,1.10,03/04/19 --auth-keys="$work/test.keys" \
    --stored-padded=Big,20000 --pace
quit_during "$work/keyed" "$work/auth.log" '-> 64' 3 "$cli" get --port "$pty" --key-file "$work/test.keys" Big "$work/big.cfg"
[ "$status" -eq 131 ] || fail "the get was not ended by SIGQUIT (status $status): $(cat "$work/keyed.err")"
[ "$(grep -c '   authenticated' "$work/auth.log")" -ge 2 ] || fail "the get was not authenticated: $(tail "$work/auth.log")"
holds "$work/keyed" "$key_text" && fail "a core file holds the key"
holds "$work/keyed" "$handshake_text" && fail "a core file holds the handshake value"
holds "$work/keyed" "6b33794d3474657231616c215a392371" && fail "a core file holds the key file's text"
ls "$work/keyed"/core* >/dev/null 2>&1 && fail "a process holding keys wrote a core file"

# --- The simulator holding the same keys writes no core file either ---
mkdir -p "$work/simkeyed"
rxsim="$(cd "$(dirname "$rxsim")" && pwd)/rigwell-rxsim"
(
    cd "$work/simkeyed" || exit 1
    ulimit -c unlimited
    exec env --default-signal=QUIT "$rxsim" --lifetime=60 --product=Z60 --auth-keys="$work/test.keys" \
        >/dev/null 2>"$work/simkeyed.log"
) &
simpid=$!
for _ in $(seq 200); do
    grep -q 'authentication on' "$work/simkeyed.log" && break
    sleep 0.05
done
grep -q 'authentication on' "$work/simkeyed.log" || fail "the simulator took no keys: $(cat "$work/simkeyed.log")"
kill -QUIT "$simpid"
wait "$simpid"
status=$?
[ "$status" -eq 131 ] || fail "the simulator was not ended by SIGQUIT (status $status)"
holds "$work/simkeyed" "$key_text" && fail "a core file of the simulator holds the key"
ls "$work/simkeyed"/core* >/dev/null 2>&1 && fail "the simulator holding keys wrote a core file"

finish secrets_in_cores
