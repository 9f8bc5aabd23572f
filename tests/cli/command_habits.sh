#!/usr/bin/env bash
# The everyday command-line habits over every rigwell-cli command: COMMAND --help, an unknown option
# named, --opt=value and --opt value alike, "--" ending the options, "-" for standard input, a failed
# write to standard output as an error, help within 80 columns.
# Usage: command_habits.sh BUILD_DIR SRC_DIR
set -u
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
cli="$build/rigwell-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
rover="$src/examples/rover-z6x.cfg"

# run WORDS...: status in $status, output in $work/out and $work/err.
run() {
  # shellcheck disable=SC2086
  timeout 60 "$cli" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
}
wide() {  # FILE: lines longer than 80 columns
  awk 'length($0) > 80' "$1"
}

"$cli" --help >"$work/help" || fail "--help"
[ -z "$(wide "$work/help")" ] || fail "rigwell-cli --help is wider than 80 columns: $(wide "$work/help")"
for program in rigwell rigwell-rxsim; do
  "$build/$program" --help >"$work/other.help" 2>&1 || fail "$program --help"
  [ -z "$(wide "$work/other.help")" ] || fail "$program --help is wider than 80 columns: $(wide "$work/other.help")"
done
mapfile -t commands < <(sed -n '/^Commands:/,/^$/p' "$work/help" | sed -n 's/^  \([a-z][a-z ]*[a-z]\)\( .*\)\{0,1\}$/\1/p' | sed 's/  .*//')
[ "${#commands[@]}" -ge 20 ] || fail "only ${#commands[@]} commands listed: ${commands[*]}"

# Per command: its --help (status 0, its own usage, 80 columns), an unknown option named, and an
# option value given to an option without one.
for command in "${commands[@]}"; do
  # shellcheck disable=SC2086
  run $command --help
  [ "$status" -eq 0 ] || fail "$command --help: status $status"
  head -1 "$work/out" | grep -q "^Usage: rigwell-cli $command\b" || fail "$command --help: $(head -1 "$work/out")"
  grep -q -- '--help' "$work/out" || fail "$command --help does not list --help"
  [ -z "$(wide "$work/out")" ] || fail "$command --help is wider than 80 columns: $(wide "$work/out")"
  [ -s "$work/err" ] && fail "$command --help wrote to standard error: $(cat "$work/err")"
  # shellcheck disable=SC2086
  run $command --bogus
  expected=1
  [ "$command" = diff ] && expected=2
  [ "$status" -eq "$expected" ] || fail "$command --bogus: status $status, expected $expected"
  grep -qx "rigwell-cli $command: unknown option --bogus" "$work/err" || fail "$command --bogus: $(cat "$work/err")"
  grep -q "^Usage: rigwell-cli $command" "$work/err" || fail "$command --bogus: no usage line"
  # shellcheck disable=SC2086
  run $command --help=yes
  [ "$status" -ne 0 ] || fail "$command --help=yes succeeded"
done
run cs --help
[ "$status" -eq 0 ] && grep -q '^  cs csib ' "$work/out" || fail "cs --help: $status $(cat "$work/out")"
run cs frobnicate
[ "$status" -eq 1 ] && grep -qx 'rigwell-cli cs: unknown command "frobnicate"' "$work/err" || fail "cs frobnicate: $(cat "$work/err")"

# --opt=value and --opt value give the same run; a table of commands whose value options are tried
# both ways, each run failing in the same words (no receiver, no such file).
missing="$work/no-such-device"
while IFS='|' read -r option value rest; do
  # shellcheck disable=SC2086
  run $rest "--$option=$value"
  joined_status=$status
  cp "$work/err" "$work/err.joined"
  # shellcheck disable=SC2086
  run $rest "--$option" "$value"
  [ "$status" -eq "$joined_status" ] && cmp -s "$work/err" "$work/err.joined" ||
    fail "$rest --$option=$value and --$option $value differ: $(cat "$work/err.joined") / $(cat "$work/err")"
  grep -q "unknown option\|needs" "$work/err" && fail "$rest --$option $value: $(cat "$work/err")"
done <<EOF
port|$missing|dir
port|$missing|details
port|$missing|get NAME $work/out.cfg
port|$missing|transmit $rover
port|$missing|activate NAME
port|$missing|delete NAME
port|$missing|reset
key-file|$work/none.keys|dir --port $missing
key-file|$work/none.keys|details --port $missing
dc|$work/none.dc|cs csib $work/out.blb
geoid|$work/none.gtx|cs subgrid $work/out.sgd --area 0 1 0 1
EOF

# "--" ends the options: a file whose name looks like an option.
cp "$rover" "$work/--yes.cfg"
(cd "$work" && "$cli" dump -- --yes.cfg >"$work/out" 2>"$work/err") || fail "dump -- --yes.cfg: $(cat "$work/err")"
(cd "$work" && "$cli" rewrite --yes -- --yes.cfg copy.cfg 2>"$work/err") && [ -s "$work/copy.cfg" ] ||
  fail "rewrite -- --yes.cfg copy.cfg: $(cat "$work/err")"

# "-" is standard input for dump, report, export and import.
for command in dump report export; do
  "$cli" $command "$rover" >"$work/from-file" 2>"$work/err" || fail "$command FILE: $(cat "$work/err")"
  "$cli" $command - <"$rover" >"$work/from-stdin" 2>"$work/err" || fail "$command -: $(cat "$work/err")"
  # The report names its file; everything else is the same.
  diff <(grep -v -F -e "$rover" -e '-' "$work/from-file") <(grep -v -F -e "$rover" -e '-' "$work/from-stdin") >/dev/null ||
    fail "$command - differs from $command FILE"
  [ "$(wc -l <"$work/from-stdin")" -gt 5 ] || fail "$command -: too little output"
done
"$cli" export "$rover" >"$work/rover.json"
"$cli" import - "$work/imported.cfg" <"$work/rover.json" 2>"$work/err" || fail "import -: $(cat "$work/err")"
"$cli" diff "$rover" "$work/imported.cfg" >/dev/null || fail "import - did not give the exported file back"
"$cli" dump - </dev/null >/dev/null 2>"$work/err" && fail "dump of empty standard input succeeded"
grep -q 'is not a valid application file' "$work/err" || fail "dump - (empty): $(cat "$work/err")"

# A failed write to standard output is an error, not a success.
if [ -w /dev/full ]; then
  for words in "dump $rover" "report $rover" "export $rover" "paths" "--help" "dump --help" "antenna list"; do
    # shellcheck disable=SC2086
    "$cli" $words >/dev/full 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$words >/dev/full: status $status"
    grep -qx 'rigwell-cli: write error: No space left on device' "$work/err" || fail "$words >/dev/full: $(cat "$work/err")"
  done
  "$cli" diff "$rover" "$src/examples/base-station-z5x.cfg" >/dev/full 2>"$work/err"
  [ $? -eq 2 ] || fail "diff >/dev/full: not trouble (2)"
fi

finish "command_habits"
