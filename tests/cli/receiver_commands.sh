#!/usr/bin/env bash
# rigwell-cli receiver commands against the receiver simulator: bash receiver_commands.sh BUILD_DIR SRC_DIR
set -u
build="$1"
rxsim_lifetime=90
source "$(dirname "${BASH_SOURCE[0]}")/lib/rxsim.sh"
export XDG_CONFIG_HOME="$work/config"  # never the user's own settings

# run NAME STATUS COMMAND ARGS...: runs rigwell-cli with stdin from $work/in, checks the status.
run() {
    local name="$1" status="$2"
    shift 2
    "$cli" "$@" <"$work/in" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$status" ] || fail "$name: status $got, expected $status: $(cat "$work/err")"
}
: >"$work/in"
has() { grep -qF -- "$2" "$work/$1"; }

# --- Storage on a receiver that needs no authentication (device type 8) ---
startsim h10 --product=H10 --stored=Survey
run dir 0 dir --port "$pty"
[ "$(wc -l <"$work/out")" -eq 3 ] || fail "dir: $(cat "$work/out")"
grep -qP '^Survey  \t28   \t\d\d-\d\d-\d\d\t\d\d:\d\d$' "$work/out" || fail "dir: line format: $(cat "$work/out")"
[ -s "$work/err" ] && fail "dir: unexpected messages: $(cat "$work/err")"
grep -q '<- B6' "$work/h10.log" && fail "dir: device type 8 saw a handshake request"

run get 0 get --port "$pty" Survey "$work/survey.cfg"
[ "$(od -An -tx1 -N5 "$work/survey.cfg" | tr -d ' ')" = "1c00020064" ] || fail "get: not an application file"
run "get missing" 1 get --port "$pty" Nothing "$work/nothing.cfg"
has err 'the receiver has no application file "Nothing"' || fail "get missing: $(cat "$work/err")"
[ -e "$work/nothing.cfg" ] && fail "get missing: a file was written"

# The fetched file is named Survey: sending it back asks before replacing. No answer means No.
run "transmit declined" 1 transmit --port "$pty" "$work/survey.cfg"
has err 'Rigwell: Application file "Survey" already exists on the receiver.' || fail "transmit declined: $(cat "$work/err")"
grep -q '<- 64' "$work/h10.log" && fail "transmit declined: the file was sent"
echo y >"$work/in"
run "transmit confirmed" 0 transmit --port "$pty" "$work/survey.cfg"
has err 'Rigwell: Application file successfully transmitted to receiver.' || fail "transmit confirmed: $(cat "$work/err")"
grep -q 'stored as "Survey"' "$work/h10.log" || fail "transmit confirmed: not stored"
: >"$work/in"
run "transmit --yes" 0 transmit --port "$pty" "$work/survey.cfg" --yes
printf 'junk' >"$work/junk.cfg"
run "transmit junk" 1 transmit --port "$pty" "$work/junk.cfg"
has err "\"$work/junk.cfg\" is not a valid application file." || fail "transmit junk: $(cat "$work/err")"

run activate 0 activate --port "$pty" Survey
has err 'Rigwell: Application file successfully activated.' || fail "activate: $(cat "$work/err")"
run "delete protected" 1 delete --port "$pty" current --yes
has err 'no application file "current" that can be deleted' || fail "delete protected: $(cat "$work/err")"
run delete 0 delete --port "$pty" Survey --yes
has err 'Rigwell: Application file deleted.' || fail "delete: $(cat "$work/err")"
run "delete none left" 1 delete --port "$pty" Survey --yes
has err 'The receiver does not contain any application files that can be deleted.' || fail "delete none left: $(cat "$work/err")"

# --- A fetched file of an older version asks before it is updated, as the desktop does ---
startsim v2 --product=H10
"$cli" export "$2/examples/any-receiver.cfg" | sed 's/"application file version": 3/"application file version": 2/' >"$work/v2.json"
"$cli" import "$work/v2.json" "$work/v2.cfg" 2>/dev/null || fail "v2: import failed"
run "v2 transmit" 0 transmit --port "$pty" "$work/v2.cfg" --yes
run "get v2 declined" 1 get --port "$pty" anyrecv "$work/v2-got.cfg"
has err 'Rigwell: Application file "anyrecv" was created using the Application File Interface version 2.00.' ||
    fail "get v2 declined: $(cat "$work/err")"
[ -e "$work/v2-got.cfg" ] && fail "get v2 declined: a file was written"
run "get v2 --yes" 0 get --port "$pty" anyrecv "$work/v2-got.cfg" --yes
"$cli" export "$work/v2-got.cfg" | grep -q '"application file version": 3' || fail "get v2 --yes: not updated"

# --- A fetched file larger than a file on disk holds is refused as too large, the old file kept ---
startsim big --product=H10 --stored-padded=Big,31997 --stored-padded=Largest,31999 --stored-padded=Fits,31900
echo "old" >"$work/big.cfg"
for name in Big Largest; do
    run "get $name" 1 get --port "$pty" "$name" "$work/big.cfg"
    has err "rigwell-cli: \"$work/big.cfg\" is not written. The application file is too large to be saved: its records take" ||
        fail "get $name: $(cat "$work/err")"
    [ "$(cat "$work/big.cfg")" = old ] || fail "get $name: the old file was changed"
done
run "get Fits" 0 get --port "$pty" Fits "$work/fits.cfg"
"$cli" dump "$work/fits.cfg" >/dev/null 2>&1 || fail "get Fits: the file does not read back"

# --- Reset: no answer, completed by the timer ---
startsim reset --product=H10 --stored=Job1
run "reset declined" 1 reset --port "$pty" --erase-files
grep -q '<- 58' "$work/reset.log" && fail "reset declined: the reset was sent"
run reset 0 reset --port "$pty" --erase-ram --erase-files --yes
has err 'delete all application files in the receiver' || fail "reset: question: $(cat "$work/err")"
has err 'Rigwell: Receiver reset completed.' || fail "reset: $(cat "$work/err")"
grep -q 'reset, battery-backed RAM erased, file system erased' "$work/reset.log" || fail "reset: flags"
run "dir after reset" 0 dir --port "$pty"
grep -q '^Job1' "$work/out" && fail "dir after reset: Job1 is still there"

# --- Authentication (device type 20, firmware 3.3) ---
cat >"$work/test.keys" <<'KEYS'
# keys of the simulator only
handshake 5a17c3e900
threshold 1000
key 20 00112233445566778899aabbccddeeff
KEYS
chmod 600 "$work/test.keys"
startsim auth --product=Z60 --version=3.30,01/02/20,1.10,03/04/19 --auth-keys="$work/test.keys" --stored=Survey
run "auth --key-file" 0 dir --port "$pty" --key-file "$work/test.keys"
grep -q '^Survey' "$work/out" || fail "auth --key-file: $(cat "$work/out")"
grep -q '   authenticated' "$work/auth.log" || fail "auth --key-file: no handshake"
run "auth without keys" 1 dir --port "$pty"
# Without a key file the handshake value is not known: the receiver refuses it.
has err 'Auth Error: Unexpected receiver responses.' || fail "auth without keys: $(cat "$work/err")"
# The key file named by the settings.
mkdir -p "$XDG_CONFIG_HOME/Veradyn"
printf '[Authentication]\nKey%%20File=%s\n' "$work/test.keys" >"$XDG_CONFIG_HOME/Veradyn/Rigwell.ini"
run "auth setting" 0 get --port "$pty" Survey "$work/auth.cfg"
rm "$XDG_CONFIG_HOME/Veradyn/Rigwell.ini"
chmod 644 "$work/test.keys"
run "auth readable key file" 0 dir --port "$pty" --key-file "$work/test.keys"
has err 'can be read by other users' || fail "auth readable key file: no warning"
printf 'handshake 12\n' >"$work/bad.keys"
run "auth bad key file" 1 dir --port "$pty" --key-file "$work/bad.keys"
has err 'line 1: the handshake value must be 10 hexadecimal digits' || fail "auth bad key file: $(cat "$work/err")"

startsim nakb --product=Z60 --auth-keys="$work/test.keys" --auth=nak-b
run "auth nak-b" 1 dir --port "$pty" --key-file "$work/test.keys"
has err 'Auth Error: Unexpected receiver responses.' || fail "auth nak-b: $(cat "$work/err")"
startsim naka --product=Z60 --auth-keys="$work/test.keys" --auth=nak-a
run "auth nak-a" 0 dir --port "$pty" --key-file "$work/test.keys"

# --- Usage ---
run "no port" 1 dir
has err 'Usage: rigwell-cli dir --port PATH' || fail "no port: $(cat "$work/err")"
run "unknown option" 1 reset --port "$pty" --erase-everything
run "missing device" 1 dir --port "$work/no-such-device"
has err "Could not open $work/no-such-device." || fail "missing device: $(cat "$work/err")"

finish receiver_commands
