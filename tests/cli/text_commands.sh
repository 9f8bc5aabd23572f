#!/usr/bin/env bash
# rigwell-cli export, import and diff as a script would run them. Usage: text_commands.sh BUILD_DIR SRC_DIR
set -u
build="$1"
src="$2"
cli="$build/rigwell-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

# Every example comes back byte for byte, and a file equals itself.
for f in "$src"/examples/*.cfg; do
  name="$(basename "$f" .cfg)"
  "$cli" export "$f" "$work/$name.json" 2>"$work/err" || fail "export of $name: $(cat "$work/err")"
  "$cli" import "$work/$name.json" "$work/$name.cfg" 2>"$work/err" || fail "import of $name: $(cat "$work/err")"
  cmp -s "$f" "$work/$name.cfg" || fail "$name does not come back byte for byte"
  "$cli" diff "$f" "$work/$name.cfg" >"$work/out" 2>&1
  [ $? -eq 0 ] && [ ! -s "$work/out" ] || fail "diff of $name with its copy: $(cat "$work/out")"
done

# Without OUT the text goes to standard output, the same text as in the file.
"$cli" export "$src/examples/rover-z6x.cfg" >"$work/stdout.json" || fail "export to standard output"
cmp -s "$work/stdout.json" "$work/rover-z6x.json" || fail "export to standard output differs from export to a file"

# An output message changed in the text: diff names the record, the field and both values.
rover="$src/examples/rover-z6x.cfg"
grep -q '"frequency": "1 Hz"' "$work/rover-z6x.json" || fail "the rover example has no output message at 1 Hz"
sed '0,/"frequency": "1 Hz"/s//"frequency": "5 Hz"/' "$work/rover-z6x.json" >"$work/changed.json"
"$cli" import "$work/changed.json" "$work/changed.cfg" 2>"$work/err" || fail "import of the changed text: $(cat "$work/err")"
"$cli" diff "$rover" "$work/changed.cfg" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "diff of different files: exit status $status, expected 1"
grep -Eqx 'Output Message record, instance [0-9]+: frequency: "1 Hz" -> "5 Hz"' "$work/out" ||
  fail "diff does not show the changed frequency: $(cat "$work/out")"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "diff shows more than the one change: $(cat "$work/out")"

# Trouble is exit status 2, as with diff(1).
"$cli" diff "$rover" "$work/missing.cfg" >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "diff with a missing file must end with status 2"

# A refused import writes nothing and says why; a value the pages do not offer only warns.
sed 's/"baud rate": "[0-9]*"/"baud rate": "31250"/' "$work/rover-z6x.json" >"$work/bad.json"
rm -f "$work/never.cfg"
"$cli" import "$work/bad.json" "$work/never.cfg" 2>"$work/err"
[ $? -eq 1 ] || fail "import of a bad baud rate must fail"
grep -qF 'field "baud rate" cannot be "31250"; allowed values: "9600", "2400", "4800", "19200"' "$work/err" ||
  fail "no refusal for the bad baud rate: $(cat "$work/err")"
[ -e "$work/never.cfg" ] && fail "a refused import wrote its output"

printf '{"format": "rigwell application file", ' >"$work/broken.json"
"$cli" import "$work/broken.json" "$work/never.cfg" 2>"$work/err"
[ $? -eq 1 ] || fail "import of broken JSON must fail"
grep -qF 'is not JSON' "$work/err" || fail "no message for broken JSON: $(cat "$work/err")"

# A typo that would lose data is refused: a key given twice (with its line), bytes behind the text, a
# mistyped key (with the nearest known one).
awk '{print} /"format": "rigwell application file",/ {print "  \"format\": \"rigwell application file\","}' \
  "$work/rover-z6x.json" >"$work/twice.json"
"$cli" import "$work/twice.json" "$work/never.cfg" 2>"$work/err"
[ $? -eq 1 ] || fail "import of a key given twice must fail"
grep -qF 'line 3, column 3: the key "format" appears twice in one object' "$work/err" ||
  fail "no message for the key given twice: $(cat "$work/err")"
{ cat "$work/rover-z6x.json"; printf '\0garbage'; } >"$work/trailing.json"
"$cli" import "$work/trailing.json" "$work/never.cfg" 2>"$work/err"
[ $? -eq 1 ] || fail "import of bytes behind the JSON value must fail"
grep -qF 'bytes after the JSON value' "$work/err" || fail "no message for bytes behind the value: $(cat "$work/err")"
sed '0,/"fields": {/s//"feilds": {/' "$work/rover-z6x.json" >"$work/typo.json"
"$cli" import "$work/typo.json" "$work/never.cfg" 2>"$work/err"
[ $? -eq 1 ] || fail "import of a mistyped key must fail"
grep -qF 'has no key "feilds"; did you mean "fields"?' "$work/err" || fail "no suggestion for the mistyped key: $(cat "$work/err")"
[ -e "$work/never.cfg" ] && fail "a refused import wrote its output"

# Deeply nested JSON is refused before it is parsed (it would otherwise recurse without bound).
head -c 200000 /dev/zero | tr '\0' '[' >"$work/deep.json"
"$cli" import "$work/deep.json" "$work/never.cfg" 2>"$work/err"
[ $? -eq 1 ] || fail "import of deeply nested JSON must fail"
grep -qF 'nested more than 64 levels deep' "$work/err" || fail "no message for deep nesting: $(cat "$work/err")"

"$cli" import "$work/any-receiver.json" "$work/any.cfg" 2>"$work/err" || fail "import of the Any Receiver example"
grep -qF 'warning: Test Mode record: has no page for device type 0; it is kept as it is' "$work/err" ||
  fail "no warning for the Test Mode record: $(cat "$work/err")"

finish "text_commands"
