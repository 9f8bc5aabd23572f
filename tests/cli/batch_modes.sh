#!/usr/bin/env bash
# The four batch conversions run as office software runs them: rigwell /argsfile=FILE on a machine
# without a display (no DISPLAY, no Qt platform), messages on standard error, status 1 on failure.
# bash batch_modes.sh BUILD_DIR SRC_DIR
set -u
build="$1"
src="$2"
rigwell="$build/rigwell"
cli="$build/rigwell-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"  # the database is seeded on first use
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

# batch NAME STATUS STDERR-TEXT LINES...: runs rigwell on an argument file of the lines.
batch() {
    local name="$1" status="$2" errText="$3"
    shift 3
    printf '%s\n' "$@" >"$work/$name.args"
    "$rigwell" "/argsfile=$work/$name.args" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$status" ] || fail "$name: status $got, expected $status"
    [ -s "$work/out" ] && fail "$name: unexpected stdout: $(cat "$work/out")"
    [ "$(cat "$work/err")" = "$errText" ] || fail "$name: stderr was: $(cat "$work/err")"
}

mkdir -p "$work/sites"
cp "$src/examples/dc/lambert_ground_scale.dc" "$work/sites/Lyon.dc"
cp "$src/examples/dc/utm_site.dc" "$work/sites/Utm.dc"

# DC in on a scaled site: the original and the adjusted CSIB, and a file with records 15 and 39.
batch dc-in 0 '' /DCIn_BlobAndConfigOut "/dc=$work/sites/Lyon"
for f in Lyon.cfg Lyon_Original.blb Lyon_Adjusted.blb; do
    [ -s "$work/sites/$f" ] || fail "dc-in: $f missing"
done
"$cli" dump "$work/sites/Lyon.cfg" >"$work/dump" 2>&1
grep -q '^15 ' "$work/dump" || fail "dc-in: no record 15"
grep -q '^39 ' "$work/dump" || fail "dc-in: no record 39"

# CFG in takes the original back out of that file.
batch cfg-in 0 '' /CFGIn_BlobOut "/cfg=$work/sites/Lyon.cfg" "/blob1=$work/Back.blb"
cmp -s "$work/Back.blb" "$work/sites/Lyon_Original.blb" || fail "cfg-in: not the original CSIB"
batch cfg-in-none 1 "Unable to extract a Coordinate System from the supplied Appfile $src/examples/rover-z6x.cfg" \
    /CFGIn_BlobOut "/cfg=$src/examples/rover-z6x.cfg" "/blob1=$work/none.blb"
[ -e "$work/none.blb" ] && fail "cfg-in-none: a CSIB file was written"

# Get config: the application file alone.
batch get-config 0 '' /getconfig "/dc=$work/sites/Utm.dc" "/cfg=$work/Utm.cfg"
[ -s "$work/Utm.cfg" ] || fail "get-config: no file"
[ -e "$work/sites/Utm_Original.blb" ] && fail "get-config: a CSIB file was written"

# Blobs in: the first CSIB into the merged files.
batch blobs-in 0 '' /BlobsAndCFGsIn_CFGOut "/blob1=$work/sites/Lyon_Original.blb" \
    "/cfg3=$src/examples/rover-z6x.cfg" "/cfg2=$src/examples/base-station-z5x.cfg" "/cfg=$work/Merged.cfg"
"$cli" dump "$work/Merged.cfg" >"$work/dump" 2>&1
[ "$(grep -c '^7 Output Message record' "$work/dump")" -eq 8 ] || fail "blobs-in: not 8 output messages"
grep -q '^39 ' "$work/dump" || fail "blobs-in: the scaled site has no original"

# DC in to a folder that does not exist leaves no CSIB file behind.
rm -f "$work/sites/Lyon_Original.blb" "$work/sites/Lyon_Adjusted.blb"
batch dc-in-no-folder 1 "Rigwell: Unable to save \"$work/nowhere/Lyon.cfg\"." /DCIn_BlobAndConfigOut \
    "/dc=$work/sites/Lyon.dc" "/cfg=$work/nowhere/Lyon.cfg"
[ -e "$work/sites/Lyon_Original.blb" ] && fail "dc-in-no-folder: the original CSIB is left"
[ -e "$work/sites/Lyon_Adjusted.blb" ] && fail "dc-in-no-folder: the adjusted CSIB is left"

finish batch_modes
