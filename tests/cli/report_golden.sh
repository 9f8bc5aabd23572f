#!/usr/bin/env bash
# The report of every example, on both roads (rigwell-cli report FILE > out and the report file of
# rigwell /reportonly), is its golden report in tests/shell/data (written by test_shell's ReportGolden
# tests), byte for byte but for the file's path and the time the report was made.
# On a terminal, rigwell-cli report escapes only the control bytes a file brought.
# Usage: report_golden.sh BUILD_DIR SRC_DIR
set -u
build="$1"
src="$2"
cli="$build/rigwell-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
# The programs' own antenna catalogue and the NGS file, whatever the user running the tests has set.
export XDG_CONFIG_HOME="$work/config"
headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$@"; }
# The two lines that name this run.
normal() { sed -e $'s|^File: .*\r$|File: FILE\r|' -e $'s|^Report created: .*\r$|Report created: TIME\r|' "$1"; }

for f in "$src"/examples/*.cfg; do
  name="$(basename "$f" .cfg)"
  golden="$src/tests/shell/data/$name-report.txt"
  cp "$f" "$work/$name.cfg"
  "$cli" report "$work/$name.cfg" >"$work/$name.out" 2>"$work/$name.err" || fail "report of $name: $(cat "$work/$name.err")"
  [ -s "$work/$name.err" ] && fail "report of $name said: $(cat "$work/$name.err")"
  headless "$build/rigwell" /reportonly /nonotepad "/cfg=$work/$name.cfg" >/dev/null 2>"$work/$name.err" ||
    fail "/reportonly of $name: $(cat "$work/$name.err")"
  [ -s "$work/$name.err" ] && fail "/reportonly of $name said: $(cat "$work/$name.err")"
  normal "$golden" >"$work/$name.golden"
  normal "$work/$name.out" | cmp -s - "$work/$name.golden" || fail "rigwell-cli report of $name is not $golden"
  normal "$work/$name.txt" | cmp -s - "$work/$name.golden" || fail "the /reportonly report of $name is not $golden"
done

# A file that brings control bytes: on a terminal the escape and the lone carriage return are escaped,
# tabs and line breaks pass (the report's own, as in its model calibration tables); into a file
# everything is written as the report file has it.
sed 's/"stored name": "[^"]*"/"stored name": {"bytes": "1B 5B 33 31 6D 09 0D 00"}/' \
  <("$cli" export "$src/examples/any-receiver.cfg") >"$work/control.json"
"$cli" import "$work/control.json" "$work/control.cfg" 2>"$work/err" || fail "import of control.json: $(cat "$work/err")"
script -qec "$cli report $work/control.cfg" /dev/null >"$work/terminal" 2>&1 || fail "report on a terminal"
grep -qaF "Application filename: \\x1b[31m"$'\t'"\\x0d" "$work/terminal" || fail "control bytes not escaped on a terminal"
grep -qaF '\x0d\x0aModel' "$work/terminal" && fail "the report's own line breaks were escaped"
grep -qaF '\x09' "$work/terminal" && fail "the report's own tabs were escaped"
grep -qa $'^Model Calibration for L1 (mm):\r' "$work/terminal" || fail "the model calibration lines are missing"
"$cli" report "$work/control.cfg" >"$work/piped" 2>/dev/null
grep -qa $'^Application filename: \x1b\\[31m\t\r\r$' "$work/piped" || fail "the report into a file is not the report's bytes"

finish "report_golden"
