#!/usr/bin/env bash
# rigwell-cli rewrite, import and export over the user's protections: bash protected_saves.sh BUILD_DIR SRC_DIR
set -u
build="$1"
src="$2"
cli="$build/rigwell-cli"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
any="$src/examples/any-receiver.cfg"
"$cli" export "$any" "$work/any.json" || fail "export to a new file"

# The command line of each save, writing to OUT (given as its last argument).
saves=(rewrite import export)
save() {  # KIND OUT [--force]
    case "$1" in
    rewrite) "$cli" rewrite ${3:+"$3"} "$any" "$2" ;;
    import) "$cli" import ${3:+"$3"} "$work/any.json" "$2" ;;
    export) "$cli" export ${3:+"$3"} "$any" "$2" ;;
    esac
}

# --- A write-protected target is refused unless --force; forced, it keeps its mode ---
for kind in "${saves[@]}"; do
    out="$work/guarded-$kind"
    echo "keep me" >"$out"
    chmod 444 "$out"
    save "$kind" "$out" </dev/null >/dev/null 2>"$work/err" && fail "$kind: replaced a read-only file"
    grep -qF "rigwell-cli: \"$out\" is read-only; it is not replaced (--force replaces it)" "$work/err" ||
        fail "$kind: message: $(cat "$work/err")"
    [ "$(cat "$out")" = "keep me" ] || fail "$kind: the read-only file changed"

    save "$kind" "$out" --force </dev/null >/dev/null 2>"$work/err" || fail "$kind --force: $(cat "$work/err")"
    grep -qx "keep me" "$out" && fail "$kind --force: not replaced"
    [ "$(stat -c %a "$out")" = 444 ] || fail "$kind --force: mode $(stat -c %a "$out")"

    # A writable file is replaced as before.
    echo "old" >"$work/plain-$kind"
    save "$kind" "$work/plain-$kind" </dev/null >/dev/null 2>"$work/err" || fail "$kind over a plain file: $(cat "$work/err")"
done

# --- A dangling symbolic link is written through, creating its file; the link stays ---
mkdir "$work/real"
for kind in "${saves[@]}"; do
    ln -s "real/made-$kind" "$work/link-$kind"
    save "$kind" "$work/link-$kind" </dev/null >/dev/null 2>"$work/err" || fail "$kind through a dangling link: $(cat "$work/err")"
    [ -L "$work/link-$kind" ] || fail "$kind: the link was replaced by a file"
    [ -s "$work/real/made-$kind" ] || fail "$kind: the link's file was not made"
done
cmp -s "$work/real/made-rewrite" "$work/plain-rewrite" || fail "rewrite through a link wrote other bytes"

# A link to a write-protected file is protected as the file is.
chmod 444 "$work/real/made-rewrite"
"$cli" rewrite "$any" "$work/link-rewrite" </dev/null >/dev/null 2>&1 && fail "rewrite through a link to a read-only file"

[ "$failures" -eq 0 ] && echo "protected_saves: all passed"
exit $((failures > 0))
