#!/usr/bin/env bash
# rigwell-cli's commands that write a file the user names, over the user's protections:
# bash protected_saves.sh BUILD_DIR SRC_DIR
set -u
build="$1"
src="$2"
source "$(dirname "${BASH_SOURCE[0]}")/lib/rxsim.sh"
trap 'chmod -R u+w "$work"; cleanup' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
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

# --- Every other command that writes a file refuses a write-protected one before it starts ---
startsim h10 --product=H10 --stored=Survey
"$cli" cs csib --epsg 32633 "$work/zone.blb" >/dev/null 2>"$work/err" || fail "cs csib: $(cat "$work/err")"
others() {  # KIND OUT [--force]
    case "$1" in
    get) "$cli" get ${3:+"$3"} --port "$pty" Survey "$2" ;;
    "antenna plot") "$cli" antenna plot ${3:+"$3"} 'AERAT2775_159   SPKE' "$2" ;;
    "cs csib") "$cli" cs csib ${3:+"$3"} --epsg 32633 "$2" ;;
    "cs show") "$cli" cs show ${3:+"$3"} --picture "$2" "$work/zone.blb" ;;
    "cs subgrid") "$cli" cs subgrid ${3:+"$3"} --geoid egm96_15.gtx --area 52 53 13 14 "$2" ;;
    "cs subgrid picture") "$cli" cs subgrid ${3:+"$3"} --geoid egm96_15.gtx --area 52 53 13 14 --picture "$2" "$work/b.sgd" ;;
    "cs seed") "$cli" cs seed ${3:+"$3"} "$2" ;;
    esac
}
for kind in get "antenna plot" "cs csib" "cs show" "cs subgrid" "cs subgrid picture" "cs seed"; do
    out="$work/guarded-${kind// /-}"
    echo "keep me" >"$out"
    chmod 444 "$out"
    others "$kind" "$out" </dev/null >"$work/out" 2>"$work/err" && fail "$kind: replaced a read-only file"
    [ "$(cat "$work/err")" = "rigwell-cli: \"$out\" is read-only; it is not replaced (--force replaces it)" ] ||
        fail "$kind: message: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "$kind: worked before it refused: $(cat "$work/out")"
    [ "$(cat "$out")" = "keep me" ] || fail "$kind: the read-only file changed"
    [ "$kind" = "cs seed" ] && continue  # seeding is long; its --force is the same code
    others "$kind" "$out" --force </dev/null >/dev/null 2>"$work/err" || fail "$kind --force: $(cat "$work/err")"
    grep -qx "keep me" "$out" && fail "$kind --force: not replaced"
done

# --- Another user: a file that user may not write is protected although its mode lets its owner ---
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
    chmod 755 "$work"
    chmod -R a+rX "$work/config" 2>/dev/null
    chmod o+rw "$pty"
    mkdir -m 777 "$work/shared"
    for kind in rewrite get; do
        out="$work/shared/root-$kind"
        echo "keep me" >"$out"
        chmod 644 "$out"
        case "$kind" in
        rewrite) as_nobody "$cli" rewrite "$any" "$out" ;;
        get) as_nobody "$cli" get --port "$pty" Survey "$out" ;;
        esac </dev/null >/dev/null 2>"$work/err" && fail "another user's $kind replaced a file of root's"
        grep -qF "is read-only; it is not replaced" "$work/err" || fail "another user's $kind: $(cat "$work/err")"
        [ "$(cat "$out")" = "keep me" ] || fail "another user's $kind changed the file"
    done
    as_nobody "$cli" get --force --port "$pty" Survey "$work/shared/root-get" </dev/null >/dev/null 2>"$work/err" ||
        fail "another user's get --force: $(cat "$work/err")"
    grep -qx "keep me" "$work/shared/root-get" && fail "another user's get --force: not replaced"
fi

finish protected_saves
