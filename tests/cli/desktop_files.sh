#!/usr/bin/env bash
# What the desktop reads of Rigwell: the desktop entry (desktop-file-validate), the AppStream entry
# (appstreamcli validate) and the file type of application files (shared-mime-info), which a file
# manager finds by the .cfg name and by the first bytes, and which the desktop entry opens.
# Usage: desktop_files.sh BUILD_DIR SRC_DIR
set -u
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
for tool in desktop-file-validate appstreamcli update-mime-database gio; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/common.sh installs it)"
done
[ "$failures" -eq 0 ] || exit 1
type="application/x-rigwell-application-file"

desktop="$src/share/rigwell.desktop"
desktop-file-validate "$desktop" >"$work/out" 2>&1 || fail "desktop-file-validate: $(cat "$work/out")"
grep -v ': hint: ' "$work/out" | grep -q . && fail "desktop-file-validate: $(cat "$work/out")"
grep -qx "MimeType=$type;" "$desktop" || fail "the desktop entry does not open $type"

metainfo="$build/metainfo/invalid.rigwell.Rigwell.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo file in the build"
appstreamcli validate --no-net --explain "$metainfo" >"$work/out" 2>&1 || fail "appstreamcli validate: $(cat "$work/out")"
grep -E '^[EW]:' "$work/out" && fail "appstreamcli validate: $(cat "$work/out")"
grep -q "<mediatype>$type</mediatype>" "$metainfo" || fail "the metainfo does not name $type"
grep -q '<launchable type="desktop-id">rigwell.desktop</launchable>' "$metainfo" || fail "the metainfo does not launch rigwell.desktop"
# Its screenshots are pictures that rigwell-screenshots takes.
grep -o '<image>[^<]*</image>' "$metainfo" | sed 's|</image>||; s|.*/||' >"$work/pictures"
[ -s "$work/pictures" ] || fail "the metainfo has no screenshots"
if [ -d "$build/help/images" ]; then
  while read -r picture; do
    [ -f "$build/help/images/$picture" ] || fail "screenshot $picture is not taken by rigwell-screenshots"
  done <"$work/pictures"
fi

# A MIME database of the desktop's types and ours: an application file is ours by name and, named
# anything, by its first bytes.
mkdir -p "$work/share/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$src/share/mime/packages/rigwell.xml" "$work/share/mime/packages/"
XDG_DATA_DIRS="$work/share" update-mime-database "$work/share/mime" >"$work/out" 2>&1 || fail "update-mime-database: $(cat "$work/out")"
[ -s "$work/out" ] && fail "update-mime-database: $(cat "$work/out")"
cp "$src/examples/rover-z6x.cfg" "$work/Rover.cfg"
cp "$src/examples/rover-z6x.cfg" "$work/rover-backup"
printf 'not an application file\n' >"$work/notes.txt"
for case in "Rover.cfg|$type" "rover-backup|$type" "notes.txt|text/plain"; do
  file="${case%%|*}"
  got="$(XDG_DATA_DIRS="$work/share" XDG_DATA_HOME="$work/none" gio info -a standard::content-type "$work/$file" 2>/dev/null |
    sed -n 's/.*standard::content-type: //p')"
  [ "$got" = "${case#*|}" ] || fail "$file is \"$got\", expected ${case#*|}"
done

finish "desktop_files"
