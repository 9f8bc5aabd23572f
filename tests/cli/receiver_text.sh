#!/usr/bin/env bash
# Text from a receiver reaches the terminal escaped: a stored name or a product text with control
# bytes can neither retitle the terminal nor fake a line of output. bash receiver_text.sh BUILD_DIR SRC_DIR
set -u
build="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib/rxsim.sh"

# ESC ] 0 ; X BEL retitles a terminal; CR LF would start a line of its own.
name=$'\e]0;X\a\r\n'
escaped='\x1b]0;X\x07\x0d\x0a'
no_controls() {  # FILE WHAT: no byte below 0x20 but tab and line feed, no DEL
  if LC_ALL=C grep -qP '[\x00-\x08\x0b-\x1f\x7f]' "$1"; then fail "$2: control bytes reached the terminal: $(od -c "$1" | head -5)"; fi
}

startsim h10 --product=H10 "--stored=$name" --comm=$'DCOL,\e[2J\xff'
"$cli" dir --port "$pty" >"$work/out" 2>"$work/err" || fail "dir: status $?: $(cat "$work/err")"
grep -qF -- "$escaped"$'\t' "$work/out" || fail "dir: the name is not escaped: $(cat -A "$work/out")"
[ "$(wc -l <"$work/out")" -eq 3 ] || fail "dir: the name made lines of its own: $(cat -A "$work/out")"
no_controls "$work/out" dir

"$cli" details --port "$pty" >"$work/out" 2>"$work/err" || fail "details: status $?: $(cat "$work/err")"
grep -qxF 'Supported Protocols: DCOL,\x1b[2J\xff' "$work/out" || fail "details: $(cat -A "$work/out")"
no_controls "$work/out" details

"$cli" get --port "$pty" "$name" "$work/fetched.cfg" >"$work/out" 2>"$work/err" || fail "get: status $?: $(cat "$work/err")"
"$cli" dump "$work/fetched.cfg" >"$work/out" 2>"$work/err" || fail "dump: status $?: $(cat "$work/err")"
grep -qF "    stored name: \"$escaped\"" "$work/out" || fail "dump: $(grep 'stored name' "$work/out" | cat -A)"
no_controls "$work/out" dump
# The report escapes only where the text reaches a terminal; into a file it is the report file's bytes.
# A CR LF in a name cannot be told from the report's own line break there, so only the escape and the
# bell are looked for.
script -qec "$cli report $work/fetched.cfg" /dev/null >"$work/out" 2>&1 || fail "report: status $?: $(cat "$work/out")"
grep -qaF -- 'Application filename: \x1b]0;X\x07' "$work/out" || fail "report: the name is not escaped: $(grep -a filename "$work/out" | cat -A)"
tr -d '\r\n' <"$work/out" >"$work/flat"
no_controls "$work/flat" report

finish receiver_text
