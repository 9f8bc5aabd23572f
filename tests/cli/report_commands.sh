#!/usr/bin/env bash
# The report from the command line: rigwell-cli report FILE, and rigwell /reportonly without a display.
set -u
BUILD_DIR=$1
CLI="$BUILD_DIR/rigwell-cli"
RIGWELL="$BUILD_DIR/rigwell"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

# An application file of one page: File Control (device type 0), File Storage "site" and a Shutdown
# record, each byte written out so the test needs nothing but the programs under test.
write_cfg() {
    local payload=(3 0 1 0  0 13 115 105 116 101 0 0 0 0 124 3 5 14 7  24 2 1 0)
    local n=${#payload[@]}
    local page=(2 0 100 $((n + 3)) 0 0 0 "${payload[@]}")
    local sum=0 i
    for ((i = 1; i < ${#page[@]}; i++)); do sum=$((sum + page[i])); done
    page+=($((sum % 256)) 3)
    local bytes=(${#page[@]} 0 "${page[@]}") out=""
    for b in "${bytes[@]}"; do out+=$(printf '\\%03o' "$b"); done
    printf "$out" > "$1"
}

write_cfg "$WORK/site.cfg"
printf 'not an application file' > "$WORK/junk.cfg"

# rigwell-cli report: the report text on standard output, lines ended by CR LF.
out=$("$CLI" report "$WORK/site.cfg" 2> "$WORK/err"); status=$?
[ $status -eq 0 ] || fail "report exit status $status: $(cat "$WORK/err")"
printf '%s' "$out" | head -1 | grep -q $'^APPLICATION FILE REPORT\r$' || fail "report title missing"
printf '%s' "$out" | grep -q $'^File: '"$WORK"$'/site.cfg\r$' || fail "File line missing"
printf '%s' "$out" | grep -q $'^Application filename: site\r$' || fail "File Storage section missing"
printf '%s' "$out" | grep -A1 'SHUTDOWN RECEIVER RECORD:' | grep -q $'^Enabled: Yes\r$' || fail "Shutdown section missing"
[ -e "$WORK/site.txt" ] && fail "rigwell-cli report wrote a report file"

"$CLI" report "$WORK/missing.cfg" > /dev/null 2> "$WORK/err" && fail "missing file accepted"
grep -q "Unable to open \"$WORK/missing.cfg\"." "$WORK/err" || fail "missing file message: $(cat "$WORK/err")"
"$CLI" report "$WORK/junk.cfg" > /dev/null 2> "$WORK/err" && fail "invalid file accepted"
grep -q "\"$WORK/junk.cfg\" is not a valid application file." "$WORK/err" || fail "invalid file message"
"$CLI" report > /dev/null 2>&1 && fail "report without a file accepted"

# rigwell /reportonly on a machine without a display.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$@"; }

headless "$RIGWELL" /reportonly /nonotepad "/cfg=$WORK/site.cfg" > /dev/null 2> "$WORK/err"; status=$?
[ $status -eq 0 ] || fail "/reportonly /nonotepad exit status $status: $(cat "$WORK/err")"
[ -f "$WORK/site.txt" ] || fail "/reportonly /nonotepad wrote no report"
# The same text as rigwell-cli report, but for the minute the report was made.
diff <(grep -v '^Report created' "$WORK/site.txt") <(printf '%s\n' "$out" | grep -v '^Report created') > /dev/null \
    || fail "report file differs from rigwell-cli report"

# Without /nonotepad the viewer gets the report path as its one argument.
cat > "$WORK/viewer.sh" <<'VIEWER'
#!/bin/sh
printf '%s\n' "$#:$1" > "$(dirname "$0")/viewed"
VIEWER
chmod +x "$WORK/viewer.sh"
rm -f "$WORK/site.txt"
RIGWELL_TEXT_VIEWER="$WORK/viewer.sh" headless "$RIGWELL" /reportonly "/cfg=$WORK/site" > /dev/null 2> "$WORK/err"
status=$?
[ $status -eq 0 ] || fail "/reportonly exit status $status: $(cat "$WORK/err")"
for _ in $(seq 50); do [ -s "$WORK/viewed" ] && break; sleep 0.1; done
[ "$(cat "$WORK/viewed" 2> /dev/null)" = "1:$WORK/site.txt" ] || fail "viewer not started on the report"
[ -s "$WORK/err" ] && fail "/reportonly printed: $(cat "$WORK/err")"

RIGWELL_TEXT_VIEWER="$WORK/no-such-viewer" headless "$RIGWELL" /reportonly "/cfg=$WORK/site.cfg" > /dev/null 2> "$WORK/err"
grep -q '^Rigwell: File not found$' "$WORK/err" || fail "viewer failure text: $(cat "$WORK/err")"
[ -f "$WORK/site.txt" ] || fail "report removed after the viewer failed"

headless "$RIGWELL" /reportonly /nonotepad "/cfg=$WORK/missing.cfg" > /dev/null 2> "$WORK/err"; status=$?
[ $status -eq 1 ] || fail "/reportonly of a missing file: status $status"
grep -q "Unable to open \"$WORK/missing.cfg\"." "$WORK/err" || fail "/reportonly missing file message: $(cat "$WORK/err")"

finish report_commands
