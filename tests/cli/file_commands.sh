#!/usr/bin/env bash
# rigwell-cli dump and rewrite, run as a script would run them. Usage: file_commands.sh BUILD_DIR SRC_DIR
set -u
build="$1"
src="$2"
cli="$build/rigwell-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

# expect STATUS DESCRIPTION -- COMMAND...: runs the command with stdout/stderr in $work/out, $work/err.
expect() {
  local status="$1" what="$2"
  shift 3
  "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  [ "$got" -eq "$status" ] || fail "$what: exit status $got, expected $status; stderr: $(cat "$work/err")"
}

has_line() {  # FILE LINE
  grep -qxF -- "$2" "$1" || fail "missing line in $(basename "$1"): $2"
}

any="$src/examples/any-receiver.cfg"

# --- dump -------------------------------------------------------------------------------------
expect 0 "dump of the Any Receiver example" -- "$cli" dump "$any"
for line in \
  '58 File Control record, instance 0, length 4' \
  '    start flag: 1 "Force immediate use of file"' \
  '0 File Storage record, instance 0, length 13' \
  '    stored name: "anyrecv"' \
  '2 Serial Port record, instance 1 (secondary), length 6' \
  '    channel: 2 "Transmit Only"' \
  '3 Reference Node record, instance 1, length 2' \
  '7 Output Message record, instance 0, length 8' \
  '    bandwidth limit: 500' \
  '    option byte: 129 "Compact Format, Streamed GLONASS Almanac"' \
  '    option byte: 20 "Position"' \
  '    measurement method: 255 "True vertical height"' \
  '15 Coordinate System record, instance 0, length 424' \
  '39 Original Coordinate System record, instance 0, length 506' \
  '35 Custom Antenna Model record, instance 1, length 195' \
  '40 Position Mode record, instance 0, length 6'; do
  has_line "$work/out" "$line"
done
[ -s "$work/err" ] && fail "dump wrote to standard error: $(cat "$work/err")"

expect 0 "dump of the Q Series example" -- "$cli" dump "$src/examples/machine-control-q-series.cfg"
has_line "$work/out" '    port: 4 "CAN-A"'
has_line "$work/out" '    port: 1 "B-1"'

# Every example dumps.
for f in "$src"/examples/*.cfg; do
  expect 0 "dump of $(basename "$f")" -- "$cli" dump "$f"
done

# --- rewrite ----------------------------------------------------------------------------------
for f in "$src"/examples/*.cfg; do
  expect 0 "rewrite of $(basename "$f")" -- "$cli" rewrite "$f" "$work/copy.cfg"
  cmp -s "$f" "$work/copy.cfg" || fail "rewrite of $(basename "$f") is not byte for byte the same"
done

# Rewriting replaces an existing file.
printf 'old contents' >"$work/target.cfg"
expect 0 "rewrite over an existing file" -- "$cli" rewrite "$any" "$work/target.cfg"
cmp -s "$any" "$work/target.cfg" || fail "rewrite over an existing file"
[ "$(ls "$work" | grep -c 'target.cfg')" -eq 1 ] || fail "a temporary file was left behind: $(ls "$work")"

# A version 2 file asks before it is updated.
printf '\x1c\x00\x02\x00\x64\x16\x00\x00\x00\x02\x00\x01\x00\x00\x0d\x6f\x6c\x64\x66\x69\x6c\x65\x00\x7c\x05\x11\x09\x1e\x22\x03' >"$work/old.cfg"
question='was created using the Application File Interface version 2.00.'
rm -f "$work/new.cfg"
echo n | "$cli" rewrite "$work/old.cfg" "$work/new.cfg" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "rewrite answered No must fail"
grep -qF "$question" "$work/err" || fail "version question not asked: $(cat "$work/err")"
[ -e "$work/new.cfg" ] && fail "rewrite answered No wrote a file"

echo y | "$cli" rewrite "$work/old.cfg" "$work/new.cfg" >"$work/out" 2>"$work/err"
[ $? -eq 0 ] || fail "rewrite answered Yes: $(cat "$work/err")"

expect 0 "rewrite --yes" -- "$cli" rewrite --yes "$work/old.cfg" "$work/new.cfg"
grep -qF "$question" "$work/err" || fail "--yes still shows the question"
"$cli" dump "$work/new.cfg" >"$work/out" 2>&1
has_line "$work/out" '    application file version: 3'
has_line "$work/out" '    stored name: "oldfile"'

# --- invalid input ----------------------------------------------------------------------------
expect 1 "rewrite of an empty file name" -- "$cli" rewrite "" "$work/never.cfg"
has_line "$work/err" "rigwell-cli rewrite: IN is an empty file name"
expect 1 "rewrite to an empty file name" -- "$cli" rewrite "$any" ""
has_line "$work/err" "rigwell-cli rewrite: OUT is an empty file name"
printf 'plain text, not an application file\n' >"$work/text.cfg"
head -c 100 "$any" >"$work/truncated.cfg"
for cmd in dump rewrite; do
  out=()
  [ "$cmd" = rewrite ] && out=("$work/never.cfg")
  expect 1 "$cmd of a missing file" -- "$cli" "$cmd" "$work/missing.cfg" "${out[@]}"
  has_line "$work/err" "Rigwell: Unable to open \"$work/missing.cfg\"."
  for bad in text truncated; do
    expect 1 "$cmd of $bad.cfg" -- "$cli" "$cmd" "$work/$bad.cfg" "${out[@]}"
    has_line "$work/err" "Rigwell: \"$work/$bad.cfg\" is not a valid application file."
  done
  expect 1 "$cmd without arguments" -- "$cli" "$cmd"
done
[ -e "$work/never.cfg" ] && fail "a failed rewrite wrote its output"

expect 1 "rewrite into a missing folder" -- "$cli" rewrite "$any" "$work/no/such/out.cfg"
grep -qF 'unable to write' "$work/err" || fail "no message for an unwritable output: $(cat "$work/err")"

finish "file_commands"
