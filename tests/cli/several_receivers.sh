#!/usr/bin/env bash
# rigwell-cli on four receivers at once, one of them silent: bash several_receivers.sh BUILD_DIR SRC_DIR
set -u
build="$1"
rxsim_lifetime=120
source "$(dirname "${BASH_SOURCE[0]}")/lib/rxsim.sh"
export XDG_CONFIG_HOME="$work/config"

startsim a --product=H10 --stored=Survey; pa="$pty"
startsim b --product=H10; pb="$pty"
startsim c --product=H10 --storage-full; pc="$pty"
startsim d --silent; pd="$pty"
all=(--port "$pa" --port "$pb" --port "$pc" --port "$pd")

# summary PORT: the summary line of PORT (port, ok or failed, outcome, time; tab-separated).
summary() { grep -P "^\Q$1\E\t" "$work/out"; }
expect() {  # expect NAME PORT OK|FAILED OUTCOME-TEXT
    local line
    line="$(summary "$2")"
    printf '%s\n' "$line" | grep -qP "^\Q$2\E\t$3\t.*\Q$4\E.*\t\d+\.\d s$" || fail "$1: $2: $line"
}

# A file named Survey, fetched from receiver a, which already holds it.
"$cli" get --port "$pa" Survey "$work/survey.cfg" </dev/null 2>"$work/err" || fail "get: $(cat "$work/err")"

# Without --yes and without an answer the replace question, asked once, is answered No: receiver a
# keeps its file, the others take it, the silent one fails. Nobody waits for the others' failures.
"$cli" transmit "$work/survey.cfg" "${all[@]}" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "transmit: status $status, expected 1"
[ "$(grep -c 'on each of the 4 receivers' "$work/err")" -eq 1 ] || fail "transmit: question not asked once: $(cat "$work/err")"
expect transmit "$pa" failed 'Application file "Survey" already exists on the receiver. Do you want to replace it? No'
expect transmit "$pb" ok 'Application file successfully transmitted to receiver.'
expect transmit "$pc" failed "Receiver's application file storage is full."
expect transmit "$pd" failed 'No response from receiver.'
[ "$(cut -f1 "$work/out")" = "$(printf '%s\n' "$pa" "$pb" "$pc" "$pd")" ] || fail "transmit: summary order: $(cat "$work/out")"
grep -qF "$pc: Rigwell: Communications Error:" "$work/err" || fail "transmit: messages not marked by port: $(cat "$work/err")"
grep -q 'stored as "Survey"' "$work/b.log" || fail "transmit: b did not store the file"
grep -q '<- 64' "$work/a.log" && fail "transmit: a was sent the file it holds"

# "y" to the one question replaces it wherever it is.
echo y | "$cli" transmit "$work/survey.cfg" --port "$pa" --port "$pb" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "transmit y: status $status: $(cat "$work/out" "$work/err")"
expect "transmit y" "$pa" ok 'successfully transmitted'
expect "transmit y" "$pb" ok 'successfully transmitted'

# dir: each listing line behind its port, then the summary.
"$cli" dir --port "$pb" --port "$pd" </dev/null >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "dir: status, expected 1"
grep -qP "^\Q$pb\E: Survey  \t" "$work/out" || fail "dir: listing: $(cat "$work/out")"
expect dir "$pb" ok '3 application files listed'
expect dir "$pd" failed 'No response from receiver.'

"$cli" details --port "$pa" --port "$pb" </dev/null >"$work/out" 2>"$work/err" || fail "details: $(cat "$work/err")"
grep -qF "$pa: Type" "$work/out" || fail "details: $(cat "$work/out")"
expect details "$pb" ok 'H10'

# A port named twice would have two runs fighting over one device.
"$cli" transmit "$work/survey.cfg" --port "$pa" --port "$pa" --yes >"$work/out" 2>"$work/err"
[ $? -eq 1 ] && grep -q 'is named twice' "$work/err" || fail "port twice: $(cat "$work/err")"
"$cli" get --port "$pa" --port "$pb" Survey "$work/x.cfg" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] && grep -q 'Usage: rigwell-cli get' "$work/err" || fail "get on two ports: $(cat "$work/err")"

# The per-port children end with their parent: killed, it leaves no run holding a port.
startsim e --silent; pe="$pty"
startsim f --silent; pf="$pty"
"$cli" dir --port "$pe" --port "$pf" </dev/null >/dev/null 2>&1 &
parent=$!
for _ in $(seq 100); do
    grep -q '<- break' "$work/e.log" && grep -q '<- break' "$work/f.log" && break
    sleep 0.05
done
children="$(pgrep -P "$parent")"
[ "$(printf '%s\n' "$children" | grep -c .)" -eq 2 ] || fail "orphans: the children of $parent: $children"
kill -9 "$parent"
wait "$parent" 2>/dev/null
for _ in $(seq 40); do
    alive=""
    for child in $children; do kill -0 "$child" 2>/dev/null && alive+=" $child"; done
    [ -z "$alive" ] && break
    sleep 0.05
done
[ -z "$alive" ] || fail "orphans: children still running after their parent was killed:$alive"
# The ports are free again at once.
"$cli" dir --port "$pe" </dev/null >/dev/null 2>"$work/err"
grep -q 'Device or resource busy\|in use' "$work/err" && fail "orphans: the port is still held: $(cat "$work/err")"

finish several_receivers
