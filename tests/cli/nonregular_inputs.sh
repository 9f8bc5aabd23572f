#!/usr/bin/env bash
# Every file input refuses a named pipe (and the other things that are no regular file) at once,
# with a message that says what it is, instead of waiting for a writer that never comes.
#   nonregular_inputs.sh BUILD_DIR SRC_DIR
set -u
build="$1"
src="$2"
cli="$build/rigwell-cli"
rigwell="$build/rigwell"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

fifo="$work/pipe.cfg"
mkfifo "$fifo"

# refused WHAT PATTERN COMMAND...: the command ends within 10 s, not with 0, and its messages match.
refused() {
  local what="$1" pattern="$2"
  shift 2
  timeout 10 "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" -eq 124 ]; then
    fail "$what: still waiting after 10 s"
  elif [ "$got" -eq 0 ]; then
    fail "$what: exit status 0"
  fi
  grep -Eq -- "$pattern" "$work/err" "$work/out" || fail "$what: no message matching /$pattern/; stderr: $(cat "$work/err")"
}

pipe='named pipe, not a regular file'
refused "dump (application file)" "$pipe" "$cli" dump "$fifo"
refused "report (application file)" "$pipe" "$cli" report "$fifo"
refused "rewrite (application file)" "$pipe" "$cli" rewrite "$fifo" "$work/out.cfg"
refused "transmit (application file)" 'is not a valid application file' "$cli" transmit --port "$work/no-port" "$fifo"
refused "cs show (CSIB file)" "$pipe" "$cli" cs show "$fifo"
refused "cs csib --dc (DC file)" "$pipe" "$cli" cs csib --dc "$fifo" "$work/out.blb"
refused "--key-file (key file)" "key file .* \\(it is a $pipe\\)" "$cli" dir --port "$work/no-port" --key-file "$fifo"
if [ -x "$rigwell" ]; then
  refused "rigwell /argsfile= (argument file)" "Unable to open file: \"$fifo\" \\(it is a $pipe\\)" \
    "$rigwell" "/argsfile=$fifo" /reportonly "/cfg=$work/missing.cfg" /nonotepad
  refused "rigwell /reportonly (application file)" "$pipe" "$rigwell" /reportonly "/cfg=$fifo" /nonotepad
fi
# A calibration file that is no regular file is left out with its reason; the library goes on.
printf '[Antenna]\nCalibration%%20Files=%s:%s\n' "$fifo" /dev/zero >"$work/antenna.ini"
mkdir -p "$XDG_CONFIG_HOME/Veradyn" && cp "$work/antenna.ini" "$XDG_CONFIG_HOME/Veradyn/Rigwell.ini"
timeout 10 "$cli" antenna list >"$work/out" 2>"$work/err" </dev/null
[ $? -eq 124 ] && fail "antenna list (calibration files): still waiting after 10 s"
grep -qF "cannot read the calibration file $fifo (it is a $pipe)" "$work/err" ||
  fail "antenna list (named pipe): $(cat "$work/err")"
grep -qF "cannot read the calibration file /dev/zero (it is a device, not a regular file)" "$work/err" ||
  fail "antenna list (device): $(cat "$work/err")"
grep -q 'Veradyn' "$work/out" || fail "antenna list: the catalogue's own antennas are missing: $(cat "$work/out")"
timeout 10 "$cli" report "$src/examples/rover-z6x.cfg" >"$work/out" 2>"$work/err" </dev/null ||
  fail "report with such calibration files: status $?: $(cat "$work/err")"
rm "$XDG_CONFIG_HOME/Veradyn/Rigwell.ini"

# A socket and a device are refused the same way; /dev/zero would otherwise be read without end.
python3 -c "import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" "$work/socket.cfg"
refused "dump (socket)" 'socket, not a regular file' "$cli" dump "$work/socket.cfg"
refused "dump (device)" 'device, not a regular file' "$cli" dump /dev/zero
refused "cs show (device)" 'device, not a regular file' "$cli" cs show /dev/zero

# The settings file is an input like the others: a named pipe, a device (a link to /dev/zero) or a
# file far too large is refused at once, said once, and the program goes on without settings;
# --help and --version read no settings at all.
ini="$XDG_CONFIG_HOME/Veradyn/Rigwell.ini"
cp "$src/examples/rover-z6x.cfg" "$work/report-me.cfg"
for kind in pipe zero large; do
  rm -f "$ini"
  case $kind in
  pipe) mkfifo "$ini"; note="a named pipe, not a regular file" ;;
  zero) ln -s /dev/zero "$ini"; note="a device, not a regular file" ;;
  large) head -c 2000000 /dev/zero | tr '\0' 'x' >"$ini"; note="larger than 1 MiB" ;;
  esac
  for words in "$cli --version" "$cli --help" "$rigwell --version" "$rigwell --help" "$build/rigwell-rxsim --version"; do
    # shellcheck disable=SC2086
    timeout 10 $words >"$work/out" 2>"$work/err" </dev/null || fail "$words with a settings file ($kind): status $?"
    [ -s "$work/err" ] && fail "$words read the settings file ($kind): $(cat "$work/err")"
  done
  for words in "report $src/examples/rover-z6x.cfg" "antenna list" "dump $src/examples/rover-z6x.cfg"; do
    # shellcheck disable=SC2086
    timeout 10 "$cli" $words >"$work/out" 2>"$work/err" </dev/null || fail "$words with a settings file ($kind): status $?"
    case "$words" in
    dump*) ;;
    *) [ "$(grep -c "settings file $ini is $note" "$work/err")" -eq 1 ] || fail "$words ($kind): $(cat "$work/err")" ;;
    esac
  done
  timeout 20 "$rigwell" /reportonly /nonotepad "/cfg=$work/report-me.cfg" >/dev/null 2>&1 </dev/null
  [ $? -eq 124 ] && fail "rigwell /reportonly waits on the settings file ($kind)"
done
rm -f "$ini"

finish nonregular_inputs
