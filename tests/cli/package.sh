#!/usr/bin/env bash
# The Debian package as Debian's checker and a rebuilder see it: scripts/package.sh builds it twice,
# in two folders, from the same sources; lintian must find no error and no warning, and the two
# packages must be the same bytes. The builds stay in BUILD_DIR/package-check, so later runs only
# build what changed.
# Usage: package.sh BUILD_DIR SRC_DIR
set -u
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
for tool in lintian dpkg-deb dpkg-buildflags cpack; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/common.sh installs it)" >&2; exit 1; }
done
export RIGWELL_JOBS="${RIGWELL_JOBS:-4}"
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || echo 1767225600)}"
for copy in a b; do
  bash "$src/scripts/package.sh" "$build/package-check/$copy" >"$work/$copy.log" 2>&1 || {
    tail -30 "$work/$copy.log" >&2
    echo "FAIL: scripts/package.sh $copy" >&2
    exit 1
  }
done
deb_a="$(ls "$build"/package-check/a/rigwell_*.deb)"
deb_b="$(ls "$build"/package-check/b/rigwell_*.deb)"

# Errors and warnings fail; informational tags are allowed where scripts/package.sh says why.
lintian --fail-on error,warning --info "$deb_a" >"$work/lintian" 2>&1 || fail "lintian: $(grep -E '^[EW]:' "$work/lintian")"
grep -E '^[EW]:' "$work/lintian" && fail "lintian found errors or warnings"
for tag in $(sed -n 's/^I: rigwell: \([a-z0-9-]*\).*/\1/p' "$work/lintian" | sort -u); do
  grep -q -- "$tag" "$src/scripts/package.sh" || fail "lintian tag $tag is not explained in scripts/package.sh"
done

# The package's control fields and files that the checker cannot judge.
dpkg-deb -f "$deb_a" Section | grep -qx misc || fail "Section is not misc"
dpkg-deb -f "$deb_a" Depends | grep -q libqt6svg6 || fail "libqt6svg6 is not a dependency (the window icon is SVG)"
dpkg-deb -c "$deb_a" >"$work/contents"
for f in ./usr/share/doc/rigwell/copyright ./usr/share/doc/rigwell/changelog.gz ./usr/share/man/man1/rigwell-cli.1.gz \
  ./usr/share/mime/packages/rigwell.xml ./usr/share/metainfo/invalid.rigwell.Rigwell.metainfo.xml; do
  grep -q " $f\$" "$work/contents" || fail "the package has no $f"
done

# Two builds, the same bytes; otherwise say which files differ.
if ! cmp -s "$deb_a" "$deb_b"; then
  mkdir "$work/a" "$work/b"
  dpkg-deb -R "$deb_a" "$work/a" && dpkg-deb -R "$deb_b" "$work/b"
  fail "two builds of the same sources differ: $(diff -rq "$work/a" "$work/b" | sed "s|$work/||g" | tr '\n' ';')"
fi

finish "package"
