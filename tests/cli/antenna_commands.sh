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
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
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

# antenna plot: the phase-centre curves as SVG; each curve one point per slot from 90 to 0 degrees
# with the calibration's values (as show prints them, from 10 degrees up), the two slots below 10
# drawn as not measured.
values() { grep -o "<g id=\"$1\"[^>]* data-values=\"[^\"]*\"" "$2" | sed 's/.*data-values="//; s/"$//'; }
"$CLI" antenna plot 'AERAT2775_159   SPKE' "$WORK/a.svg" || fail "antenna plot failed"
l1=$(values L1 "$WORK/a.svg")
[ "$(wc -w <<<"$l1")" -eq 19 ] || fail "plot: the L1 curve has not 19 points: $l1"
case "$l1" in "90,0 85,-0.2 80,-0.3 "*" 15,0.5 10,3.4 5,3.4 0,3.4") ;; *) fail "plot: wrong L1 values: $l1" ;; esac
[ "$(values 'L1 not measured' "$WORK/a.svg")" = "5,3.4 0,3.4" ] || fail "plot: unmeasured L1 slots"
[ "$(values L2 "$WORK/a.svg" | wc -w)" -eq 19 ] || fail "plot: no L2 curve"
grep -q '<desc id="desc">Phase-centre variation of L1 and L2 against elevation' "$WORK/a.svg" ||
    fail "plot: no description"
"$CLI" antenna plot 'AERAT2775_159   SPKE' --set IFE "$WORK/b.svg" 2>"$WORK/err" && fail "plot of a missing set succeeded"
grep -q 'has no calibration in the set "IFE" (sets: NGS)' "$WORK/err" || fail "plot --set IFE: $(cat "$WORK/err")"
[ -e "$WORK/b.svg" ] && fail "a failed plot wrote its file"

# A calibration file of 50 MB of line ends holds nothing: reading it takes memory for what it says,
# not for its line ends (peak memory within 150 MB of reading the installed file).
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
base=$(peak "$CLI" antenna list)
head -c 50000000 /dev/zero | tr '\0' '\n' >"$WORK/blank.pcv"
setting "$WORK/blank.pcv"
blank=$(peak "$CLI" antenna list)
[ "$blank" -lt $((base + 150000)) ] || fail "50 MB of line ends took $blank KB (the installed file $base KB)"
"$CLI" antenna list 2>&1 >/dev/null | grep -q "blank.pcv: no calibration entries" || fail "blank file not named"
rm -f "$WORK/blank.pcv"
printf '' >"$SETTINGS"

# A missing calibration file is named; the maker's own antennas stay and the status is 0.
setting "$WORK/none.pcv"
out=$("$CLI" antenna list 2>"$WORK/err") || fail "antenna list with a missing file failed"
grep -qx "rigwell-cli antenna: cannot read the calibration file $WORK/none.pcv" "$WORK/err" ||
    fail "missing file not named: $(cat "$WORK/err")"
[ "$(printf '%s\n' "$out" | cut -f2 | sort -u)" = "Veradyn" ] || fail "without calibrations: $out"

# Bad use and unknown names fail with a message.
for args in "" "list A B" "show" "frobnicate" "plot" "plot 97"; do
    # shellcheck disable=SC2086
    "$CLI" antenna $args >/dev/null 2>"$WORK/err" && fail "antenna $args succeeded"
    grep -q '^Usage: rigwell-cli antenna' "$WORK/err" || fail "antenna $args: no usage"
done
"$CLI" antenna show NOSUCH >/dev/null 2>"$WORK/err" && fail "show NOSUCH succeeded"
grep -q 'no antenna "NOSUCH"' "$WORK/err" || fail "show NOSUCH: $(cat "$WORK/err")"
"$CLI" antenna list NOGROUP >/dev/null 2>&1 && fail "list NOGROUP succeeded"

finish "antenna_commands"
