#!/usr/bin/env bash
# rigwell-cli antenna list and show over the shipped catalogue and the calibration files of the
# setting, as a script would use them; and the report of an Antenna record by the same library.
set -u
BUILD_DIR=$1
CLI="$BUILD_DIR/rigwell-cli"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"
SETTINGS="$XDG_CONFIG_HOME/Veradyn/Rigwell.ini"
mkdir -p "$(dirname "$SETTINGS")"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
setting() {  # the value of "Antenna"/"Calibration Files"
    printf '[Antenna]\nCalibration%%20Files=%s\n' "$1" >"$SETTINGS"
}

# Without the setting: the rtklib package's NGS file.
out=$("$CLI" antenna list AER 2>"$WORK/err") || fail "antenna list AER failed: $(cat "$WORK/err")"
printf '%s\n' "$out" | grep -qP '^1002\tAER\tAERAT2775_159 SPKE\tAERAT2775_159   SPKE\tNGS$' ||
    fail "antenna list AER lacks the SPKE antenna: $out"
[ -s "$WORK/err" ] && fail "antenna list says: $(cat "$WORK/err")"
printf '%s\n' "$out" | cut -f2 | grep -vqx AER && fail "antenna list AER lists other groups"
"$CLI" antenna list | cut -f1 | sort -n | uniq -d | grep -q . && fail "antenna list repeats a type id"

out=$("$CLI" antenna show 'AERAT2775_159   SPKE') || fail "antenna show by RINEX name failed"
printf '%s\n' "$out" | grep -qx '  L1 offset (mm): north 0.40 east 0.10 up 77.20' || fail "show: wrong L1 offset: $out"
"$CLI" antenna show 97 | grep -qx 'Name: Veradyn H-series integrated antenna' || fail "show 97"

# A missing calibration file is named; the maker's own antennas stay and the status is 0.
setting "$WORK/none.pcv"
out=$("$CLI" antenna list 2>"$WORK/err") || fail "antenna list with a missing file failed"
grep -qx "rigwell-cli antenna: cannot read the calibration file $WORK/none.pcv" "$WORK/err" ||
    fail "missing file not named: $(cat "$WORK/err")"
[ "$(printf '%s\n' "$out" | cut -f2 | sort -u)" = "Veradyn" ] || fail "without calibrations: $out"

# Bad use and unknown names fail with a message.
for args in "" "list A B" "show" "frobnicate"; do
    # shellcheck disable=SC2086
    "$CLI" antenna $args >/dev/null 2>"$WORK/err" && fail "antenna $args succeeded"
    grep -q '^Usage: rigwell-cli antenna' "$WORK/err" || fail "antenna $args: no usage"
done
"$CLI" antenna show NOSUCH >/dev/null 2>"$WORK/err" && fail "show NOSUCH succeeded"
grep -q 'no antenna "NOSUCH"' "$WORK/err" || fail "show NOSUCH: $(cat "$WORK/err")"
"$CLI" antenna list NOGROUP >/dev/null 2>&1 && fail "list NOGROUP succeeded"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "antenna_commands: all passed"
