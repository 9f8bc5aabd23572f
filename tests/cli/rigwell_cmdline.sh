#!/usr/bin/env bash
# The rigwell program's command line, run as a user would: bash rigwell_cmdline.sh BUILD_DIR SRC_DIR
set -u
build="$1"
rigwell="$build/rigwell"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
failures=0

# expect NAME STATUS STDOUT-PATTERN STDERR-TEXT ARGS...: exit status exactly, stdout matching the
# extended regular expression, stderr exactly.
expect() {
    local name="$1" status="$2" outPattern="$3" errText="$4"
    shift 4
    "$rigwell" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [ "$got" -ne "$status" ]; then
        echo "FAIL $name: status $got, expected $status" >&2
        failures=$((failures + 1))
    fi
    if [ -n "$outPattern" ]; then
        if ! grep -Eq -- "$outPattern" "$work/out"; then
            echo "FAIL $name: stdout does not match /$outPattern/:" >&2
            cat "$work/out" >&2
            failures=$((failures + 1))
        fi
    elif [ -s "$work/out" ]; then
        echo "FAIL $name: unexpected stdout:" >&2
        cat "$work/out" >&2
        failures=$((failures + 1))
    fi
    if [ "$(cat "$work/err")" != "$errText" ]; then
        echo "FAIL $name: stderr was:" >&2
        cat "$work/err" >&2
        echo "expected:" >&2
        printf '%s\n' "$errText" >&2
        failures=$((failures + 1))
    fi
}

invalid='Rigwell: Invalid command line parameter "/bogus"'
expect help 0 '^Usage: rigwell \[OPTION\]\.\.\. \[FILE\]$' '' --help
expect version 0 '^Rigwell [0-9]+\.[0-9]+\.[0-9]+$' '' --version
expect bogus 1 '' "$invalid
$invalid" /bogus
expect capitals-on-the-command-line 1 '' 'Rigwell: Invalid command line parameter "/DCIn_BlobAndConfigOut"
Rigwell: Invalid command line parameter "/DCIn_BlobAndConfigOut"' /DCIn_BlobAndConfigOut
expect report-without-cfg 1 '' \
    'Rigwell: You must specify an input CFG file on the command line to generate a report.' --reportonly

printf '/DCIn_BlobAndConfigOut\r\n/GeoidSubgrid=grid\n' >"$work/args"
expect argument-file-check 1 '' \
    'Rigwell: A DC filename to input must be provided for DCIn_BlobAndConfigOut command line option' \
    "--argsfile=$work/args"
# A missing argument file is warned about and the rest of the line still counts (here: a report
# without its /cfg= file, which ends the program without opening a display).
expect argument-file-missing 1 '' "Rigwell: Unable to open file: \"$work/none\"
Rigwell: You must specify an input CFG file on the command line to generate a report." \
    "/argsfile=$work/none" --reportonly

# Without a display the desktop says so and ends with 1 (Qt itself would abort), a file or not.
saved_platform="$QT_QPA_PLATFORM"
saved_display="${DISPLAY-}"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
nodisplay='Rigwell: no display (DISPLAY is not set). The desktop needs one; /reportonly, the batch options and rigwell-cli work without.'
expect no-display 1 '' "$nodisplay"
expect no-display-with-file 1 '' "$nodisplay" "$2/examples/any-receiver.cfg"
export QT_QPA_PLATFORM="$saved_platform"
[ -n "$saved_display" ] && export DISPLAY="$saved_display"

# The desktop road opens the desktop library at run time: the window comes up (the program is still
# running, with Qt Widgets mapped); a program without its desktop library says so and ends.
if [ -e "$build/librigwell-desktop.so" ]; then
    "$rigwell" /editonly >"$work/out" 2>"$work/err" &
    pid=$!
    mapped=""
    for _ in $(seq 100); do
        grep -q 'librigwell-desktop.so' "/proc/$pid/maps" 2>/dev/null && grep -q 'libQt6Widgets' "/proc/$pid/maps" &&
            mapped=yes && break
        sleep 0.1
    done
    if [ -z "$mapped" ]; then
        echo "FAIL desktop road: the desktop library was not loaded: $(cat "$work/err")" >&2
        failures=$((failures + 1))
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cp "$rigwell" "$work/rigwell-alone"
    "$work/rigwell-alone" /editonly >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -ne 1 ] || ! grep -q '^Rigwell: the desktop cannot be started: librigwell-desktop.so was not found' "$work/err"; then
        echo "FAIL desktop library missing: status $got: $(cat "$work/err")" >&2
        failures=$((failures + 1))
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "rigwell command line: all cases passed"
