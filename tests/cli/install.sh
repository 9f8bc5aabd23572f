#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs from there.
# Usage: install.sh BUILD_DIR SRC_DIR
set -u
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
}

for f in bin/rigwell bin/rigwell-cli bin/rigwell-rxsim \
  share/rigwell/help/index.html share/rigwell/antenna/catalogue.txt share/applications/rigwell.desktop \
  share/icons/hicolor/scalable/apps/rigwell.svg \
  share/man/man1/rigwell.1.gz share/man/man1/rigwell-cli.1.gz share/man/man1/rigwell-rxsim.1.gz \
  share/doc/rigwell/copyright share/doc/rigwell/changelog.gz share/mime/packages/rigwell.xml \
  share/metainfo/invalid.rigwell.Rigwell.metainfo.xml \
  share/bash-completion/completions/rigwell-cli; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done

# The programs' private parts: rigwell-cli's helper and, with the desktop built, the desktop library.
[ -x "$prefix/lib/rigwell/rigwell-cli-full" ] || [ -n "$(find "$prefix" -path '*/rigwell/rigwell-cli-full')" ] ||
  fail "not installed: rigwell-cli-full"
[ -n "$(find "$prefix" -path '*/rigwell/librigwell-digest.so')" ] || fail "not installed: librigwell-digest.so"
if [ -e "$build/librigwell-desktop.so" ]; then
  [ -n "$(find "$prefix" -name librigwell-desktop.so)" ] || fail "not installed: librigwell-desktop.so"
fi
[ -n "$(find "$prefix" -path '*/rigwell/librigwell-cs.so')" ] || fail "not installed: librigwell-cs.so"
# The headless roads link none of Qt, PROJ, OpenSSL or SQLite; rigwell-cli-full needs Qt Core
# (QSettings) for the receiver commands. Only the coordinate system components link PROJ (which brings
# OpenSSL's crypto through its network access) and SQLite, and they are opened at run time, as the
# digest library (OpenSSL) is.
for program in bin/rigwell bin/rigwell-cli $(cd "$prefix" && find . -path '*/rigwell/rigwell-cli-full' -o -path '*/rigwell/librigwell-desktop.so'); do
  pattern='lib(Qt6[A-Za-z]*|proj|crypto|sqlite3)\.so[.0-9]*'
  case "$program" in
    *rigwell-cli-full) pattern='lib(proj|crypto|sqlite3)\.so[.0-9]*' ;;  # Qt Core for QSettings
    *librigwell-desktop.so) pattern='lib(proj|sqlite3)\.so[.0-9]*' ;;
  esac
  heavy="$(ldd "$prefix/$program" | grep -oE "$pattern" | tr '\n' ' ')"
  [ -z "$heavy" ] || fail "$program links $heavy"
done
# The installed programs run from the prefix, away from the build tree, and find their files there.
cd "$work"
version="$(grep -m1 -oE 'project\(Rigwell VERSION [0-9.]+' "$src/CMakeLists.txt" | awk '{print $3}')"
[ "$("$prefix/bin/rigwell" --version 2>&1)" = "Rigwell $version" ] || fail "rigwell --version: $("$prefix/bin/rigwell" --version 2>&1)"
"$prefix/bin/rigwell-cli" report "$src/examples/base-station-z5x.cfg" >"$work/report.txt" 2>"$work/err" ||
  fail "installed rigwell-cli report: $(cat "$work/err")"
grep -q 'Reference' "$work/report.txt" || fail "the installed report has no Reference section"
"$prefix/bin/rigwell-rxsim" --help >/dev/null 2>&1 || fail "installed rigwell-rxsim --help"
# Commands of the helper run through rigwell-cli from the prefix as well.
"$prefix/bin/rigwell-cli" --help >"$work/help" 2>&1 || fail "installed rigwell-cli --help: $(cat "$work/help")"
grep -q '^  cs ' "$work/help" || fail "installed rigwell-cli --help lacks the cs command: $(cat "$work/help")"
"$prefix/bin/rigwell-cli" details >/dev/null 2>"$work/err"
grep -q 'Usage: rigwell-cli details' "$work/err" || fail "installed rigwell-cli details: $(cat "$work/err")"
"$prefix/bin/rigwell-cli" paths >"$work/paths" 2>&1 || fail "installed rigwell-cli paths: $(cat "$work/paths")"
grep -qxF "help pages: $prefix/share/rigwell/help" "$work/paths" || fail "help pages not found in the prefix: $(cat "$work/paths")"
grep -qxF "icon: $prefix/share/icons/hicolor/scalable/apps/rigwell.svg" "$work/paths" || fail "icon not found in the prefix: $(cat "$work/paths")"
grep -qxF "antenna catalogue: $prefix/share/rigwell/antenna/catalogue.txt" "$work/paths" ||
  fail "antenna catalogue not found in the prefix: $(cat "$work/paths")"
# The coordinate system components are found in <libdir>/rigwell by the helper and by rigwell.
"$prefix/bin/rigwell-cli" cs csib --dc "$src/examples/dc/utm_site.dc" "$work/utm.blb" >"$work/cs" 2>&1 ||
  fail "installed rigwell-cli cs csib: $(cat "$work/cs")"
"$prefix/bin/rigwell-cli" cs show "$work/utm.blb" >"$work/cs" 2>&1 || fail "installed rigwell-cli cs show: $(cat "$work/cs")"
grep -q '^CSIB Version: 1.00' "$work/cs" || fail "installed rigwell-cli cs show: $(cat "$work/cs")"
cp "$src/tests/shell/data/scaled-site.cfg" "$work/site.cfg"
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "$prefix/bin/rigwell" /reportonly /nonotepad "/cfg=$work/site.cfg" \
  >/dev/null 2>"$work/err" || fail "installed rigwell /reportonly: $(cat "$work/err")"
[ "$(grep -c 'COORDINATE SYSTEM INFORMATION:' "$work/site.txt" 2>/dev/null)" = 2 ] ||
  fail "the installed /reportonly has no coordinate system sections: $(cat "$work/err")"
XDG_CONFIG_HOME="$work/config" "$prefix/bin/rigwell-cli" antenna show 97 >"$work/antenna" 2>&1 ||
  fail "installed rigwell-cli antenna show 97: $(cat "$work/antenna")"

# The desktop entry starts the installed program and names the installed icon.
grep -qx 'Exec=rigwell %f' "$prefix/share/applications/rigwell.desktop" || fail "desktop entry Exec"
grep -qx 'Icon=rigwell' "$prefix/share/applications/rigwell.desktop" || fail "desktop entry Icon"

# Without its help pages the program says so.
mv "$prefix/share/rigwell/help" "$work/help-away"
"$prefix/bin/rigwell-cli" paths >"$work/paths" 2>&1 && fail "paths without help pages must fail"
grep -qxF 'help pages: (not found)' "$work/paths" || fail "missing help pages not reported: $(cat "$work/paths")"

finish "install"
