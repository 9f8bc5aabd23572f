#!/usr/bin/env bash
# The coordinate system components (librigwell-cs.so with SQLite, and librigwell-cs-proj.so with
# PROJ) are loaded only on the roads that meet a coordinate system: the report of a file without
# coordinate system records never maps them, the report of a file with them maps librigwell-cs.so
# and SQLite but never PROJ (it reads and describes, it does not compute), a transformation maps
# PROJ too, and a program without the library says why once and reports the rest.
# Usage: bash cs_loading.sh BUILD_DIR SRC_DIR
set -u
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"  # the database is seeded on first use
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

cp "$src/examples/rover-z6x.cfg" "$work/plain.cfg"
cp "$src/tests/shell/data/scaled-site.cfg" "$work/scaled-site.cfg"

# loaded COMMAND...: the components' libraries the command initialised (its output goes to $work/out).
loaded() {
    LD_DEBUG=libs "$@" >"$work/out" 2>"$work/ld"
    echo $? >"$work/status"
    grep -oE 'calling init: [^ ]*(librigwell-cs[a-z-]*|libproj|libsqlite3)[^ ]*' "$work/ld" | sed 's/calling init: //' |
        xargs -r -n1 basename | sed 's/\.so.*//' | sort -u | tr '\n' ' '
}

for road in cli app; do
    for file in plain scaled-site; do
        if [ $road = cli ]; then
            libs=$(loaded "$build/rigwell-cli" report "$work/$file.cfg")
            report="$work/out"
        else
            rm -f "$work/$file.txt"
            libs=$(loaded "$build/rigwell" /reportonly /nonotepad "/cfg=$work/$file.cfg")
            report="$work/$file.txt"
        fi
        [ "$(cat "$work/status")" = 0 ] || fail "$road report of $file: status $(cat "$work/status")"
        sections=$(grep -c 'COORDINATE SYSTEM INFORMATION:' "$report")
        if [ "$file" = plain ]; then
            [ -z "$libs" ] || fail "$road report of a file without coordinate systems loaded $libs"
            [ "$sections" = 0 ] || fail "$road report of $file has coordinate system sections"
        else
            [ "$libs" = "librigwell-cs libsqlite3 " ] || fail "$road report of $file loaded '$libs'"
            [ "$sections" = 2 ] || fail "$road report of $file has $sections coordinate system sections"
        fi
        grep -v '^Report created' "$report" | sed "s#$work/##" >"$work/$road-$file.report"
    done
done

# Describing a coordinate system needs no database: the reports neither open nor create one.
[ ! -e "$XDG_DATA_HOME/Rigwell/coordsys.db" ] || fail "a report created the coordinate system database"

# Projecting a point needs PROJ: its half of the components is opened then.
"$build/rigwell-cli" cs csib --epsg 32633 "$work/utm.blb" >/dev/null 2>&1 || fail "csib of EPSG:32633"
libs=$(loaded "$build/rigwell-cli" cs transform "$work/utm.blb" 52 15 0)
[ "$libs" = "libproj librigwell-cs librigwell-cs-proj libsqlite3 " ] || fail "cs transform loaded '$libs'"
grep -q '^Northing: 5761038\.213$' "$work/out" || fail "cs transform without its PROJ half: $(cat "$work/out")"

# Both reports agree, and rigwell-cli's is the golden report of the file.
for file in plain scaled-site; do
    cmp -s "$work/cli-$file.report" "$work/app-$file.report" ||
        fail "rigwell-cli report and /reportonly differ for $file: $(diff "$work/cli-$file.report" "$work/app-$file.report" | head)"
done
grep -v '^Report created' "$src/tests/shell/data/scaled-site-report.txt" | sed 's#DATA/##' |
    diff - "$work/cli-scaled-site.report" >&2 || fail "rigwell-cli report of the scaled site differs from the golden report"

# Without the library beside it nor in ../lib/rigwell the program reports what it can.
mkdir -p "$work/alone/bin"
cp "$build/rigwell-cli" "$work/alone/bin/"
"$work/alone/bin/rigwell-cli" report "$work/scaled-site.cfg" >"$work/out" 2>"$work/err"
[ "$(grep -c 'coordinate system components cannot be loaded: librigwell-cs.so was not found' "$work/err")" = 1 ] ||
    fail "the missing library is not named once: $(cat "$work/err")"
grep -q 'Report has failed to interpret CSIB' "$work/err" || fail "no report failure for the records: $(cat "$work/err")"
grep -q '^FILE CONTROL INFORMATION:' "$work/out" || fail "the rest of the report is missing: $(cat "$work/out")"
"$work/alone/bin/rigwell-cli" report "$work/plain.cfg" >"$work/out" 2>"$work/err" || fail "plain report without the library"
[ -s "$work/err" ] && fail "the plain report without the library printed: $(cat "$work/err")"

# A batch conversion that needs the components fails with the creation messages, after the reason.
cp "$build/rigwell" "$work/alone/bin/"
cp "$src/examples/dc/utm_site.dc" "$work/Utm.dc"
printf '%s\n' /DCIn_BlobAndConfigOut "/dc=$work/Utm" >"$work/dc.args"
"$work/alone/bin/rigwell" "/argsfile=$work/dc.args" >"$work/out" 2>"$work/err" && fail "DC in without the library succeeded"
[ "$(grep -c 'components cannot be loaded' "$work/err")" = 1 ] || fail "DC in without the library: $(cat "$work/err")"
grep -q 'Unknown Error accessing a Component - 80040154' "$work/err" || fail "DC in without the library: $(cat "$work/err")"
[ -e "$work/Utm.cfg" ] && fail "DC in without the library wrote a file"

finish cs_loading
