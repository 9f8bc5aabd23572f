#!/usr/bin/env bash
# The progress line of rigwell-cli transfers: on a terminal (script(1) gives it one) and never when
# standard error is a file. Usage: progress_line.sh BUILD_DIR SRC_DIR
set -u
build="$1"
src="$2"
source "$(dirname "${BASH_SOURCE[0]}")/lib/rxsim.sh"
export XDG_CONFIG_HOME="$work/config"  # never the user's own settings
file="$src/examples/any-receiver.cfg"

on_terminal() {  # OUT COMMAND...: runs the command with a terminal as its standard streams
    local out="$1"
    shift
    script -qec "$(printf '%q ' "$@")" /dev/null </dev/null >"$out" 2>&1
}

startsim h10 --product=H10 --stored=Survey
on_terminal "$work/tx" "$cli" transmit --port "$pty" "$file" --yes || fail "transmit on a terminal: $(cat "$work/tx")"
tr '\r' '\n' <"$work/tx" | grep -qE '^Sending page 8 of 8, 1796 of 1796 bytes at 9600 baud' ||
  fail "no final progress line of the transmission: $(cat -v "$work/tx")"
on_terminal "$work/get" "$cli" get --port "$pty" Survey "$work/survey.cfg" || fail "get on a terminal: $(cat "$work/get")"
tr '\r' '\n' <"$work/get" | grep -qE '^Receiving page 1 of 1, 28 bytes at 9600 baud' ||
  fail "no progress line of the fetch: $(cat -v "$work/get")"

"$cli" transmit --port "$pty" "$file" --yes >"$work/out" 2>"$work/err" </dev/null || fail "transmit: $(cat "$work/err")"
grep -q 'page' "$work/err" && fail "a progress line went to a file: $(cat -v "$work/err")"

finish progress_line
