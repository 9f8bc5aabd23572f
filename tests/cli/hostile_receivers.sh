#!/usr/bin/env bash
# rigwell-cli against receivers that misbehave: bash hostile_receivers.sh BUILD_DIR SRC_DIR
set -u
build="$1"
rxsim_lifetime=90
source "$(dirname "${BASH_SOURCE[0]}")/lib/rxsim.sh"
export XDG_CONFIG_HOME="$work/config"  # never the user's own settings

empty='Communications Error:

Data was corrupted during transfer. Please retry this operation.'

# run NAME STATUS COMMAND ARGS...: runs rigwell-cli, checks the status.
run() {
    local name="$1" status="$2"
    shift 2
    "$cli" "$@" </dev/null >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$status" ] || fail "$name: status $got, expected $status: $(cat "$work/err")"
}
has() { grep -qF -- "$2" "$work/$1"; }

# --- A request acknowledged without its pages has brought nothing ---
for how in ack result; do
    startsim "dir-$how" --product=H10 --stored=Survey "--empty-directory=$how"
    run "dir $how" 1 dir --port "$pty"
    [ -s "$work/out" ] && fail "dir $how: listed: $(cat "$work/out")"
    grep -qF "$empty" "$work/err" || fail "dir $how: $(cat "$work/err")"

    startsim "get-$how" --product=H10 --stored=Survey "--empty-get=$how"
    run "get $how" 1 get --port "$pty" Survey "$work/got-$how.cfg"
    grep -qF "$empty" "$work/err" || fail "get $how: $(cat "$work/err")"
    [ -e "$work/got-$how.cfg" ] && fail "get $how: a file was written"
done

exit $((failures > 0))
