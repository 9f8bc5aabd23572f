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

# --- A receiver that goes away between the directory and the action: said once, as the port it is ---
for action in "get Survey $work/gone.cfg" "activate Survey" "delete Survey --yes"; do
    startsim vanish --product=H10 --stored=Survey --vanish-after-directory
    set -- $action
    run "$1 after vanishing" 1 "$1" --port "$pty" "${@:2}"
    [ "$(grep -c 'Communications Error' "$work/err")" -eq 1 ] || fail "$1 after vanishing: $(cat "$work/err")"
    grep -qF "Could not open ${pty#/dev/}." "$work/err" || fail "$1 after vanishing: $(cat "$work/err")"
done
[ -e "$work/gone.cfg" ] && fail "get after vanishing: a file was written"

# --- A cut-off file is not a file: on disk, from a receiver, for the report alike ---
# cfg_of FILE HEX...: writes an application file of one page with these payload bytes.
cfg_of() {
    local to="$1" sum n i escaped=""
    shift
    n=$#
    sum=$((0x64 + n + 3))
    for i in "$@"; do sum=$((sum + 0x$i)); done
    for i in "$(printf %02x $((n + 9)))" 00 02 00 64 "$(printf %02x $((n + 3)))" 00 00 00 "$@" \
        "$(printf %02x $((sum % 256)))" 03; do
        escaped+="\\x$i"
    done
    printf "$escaped" >"$to"
}
cfg_of "$work/whole.cfg" 03 00 01 00 0a 01 01
cfg_of "$work/cut.cfg" 03 00 01 00 0a 01 01 06 38 01 02 03
cfg_of "$work/lone.cfg" 03 00 01 00 0a 01 01 06
run "report whole" 0 report "$work/whole.cfg"
for name in cut lone; do
    for cmd in report dump rewrite; do
        out=()
        [ "$cmd" = rewrite ] && out=("$work/$name-out.cfg")
        run "$cmd $name" 1 "$cmd" "$work/$name.cfg" "${out[@]}"
        has err "\"$work/$name.cfg\" is not a valid application file." || fail "$cmd $name: $(cat "$work/err")"
        [ -s "$work/out" ] && fail "$cmd $name: printed $(head -c 200 "$work/out")"
    done
    [ -e "$work/$name-out.cfg" ] && fail "rewrite $name: wrote its output"
done

startsim cut --product=H10 --stored=Survey --cut-off-files
run "get cut-off" 1 get --port "$pty" Survey "$work/got-cut.cfg"
has err "Requested file is not a valid application file." || fail "get cut-off: $(cat "$work/err")"
[ -e "$work/got-cut.cfg" ] && fail "get cut-off: a file was written"

finish hostile_receivers
