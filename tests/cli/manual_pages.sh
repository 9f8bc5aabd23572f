#!/usr/bin/env bash
# The manual pages against each program's --help: every option in one is in the other, and every
# rigwell-cli command has its entry; the bash completion offers the same commands and options.
# Usage: manual_pages.sh BUILD_DIR SRC_DIR
set -u
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
man="$src/docs/man"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The text of a manual page without roff requests' dots, font escapes and escaped dashes.
plain() {
  sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/^\.[A-Z]* *//' "$1"
}
# Option-like words: --name or /name, without their values.
options() {
  grep -oE '(^|[][ ,(|"])(--|/)[A-Za-z][A-Za-z0-9_-]*' | sed -E 's/^[][ ,(|"]//' | sort -u
}
same() {  # WHAT FILE_A FILE_B
  local missing
  missing="$(comm -23 "$2" "$3" | tr '\n' ' ')"
  [ -z "$missing" ] || fail "$1: in --help, not in the manual page: $missing"
  missing="$(comm -13 "$2" "$3" | tr '\n' ' ')"
  [ -z "$missing" ] || fail "$1: in the manual page, not in --help: $missing"
}

for program in rigwell rigwell-cli rigwell-rxsim; do
  [ -f "$man/$program.1" ] || { fail "no manual page for $program"; continue; }
  "$build/$program" --help >"$work/$program.help" 2>&1 || fail "$program --help"
  options <"$work/$program.help" >"$work/$program.help.options"
  plain "$man/$program.1" | options >"$work/$program.man.options"
  same "$program options" "$work/$program.help.options" "$work/$program.man.options"
  if command -v groff >/dev/null; then
    groff -man -ww -z "$man/$program.1" 2>"$work/groff" || fail "$program.1 does not format"
    [ -s "$work/groff" ] && fail "$program.1: $(cat "$work/groff")"
  fi
done

# rigwell-cli commands: the first word of each line under "Commands:", and each entry of COMMANDS.
sed -n '/^Commands:/,/^$/p' "$work/rigwell-cli.help" | awk 'NF && $1 != "Commands:" {print $1}' | sort -u >"$work/commands.help"
plain "$man/rigwell-cli.1" | sed -n '/^COMMANDS/,/^OPTIONS/p' >"$work/commands.section"
sed -n '/^\.SH COMMANDS/,/^\.SH OPTIONS/p' "$man/rigwell-cli.1" | awk '/^\.TP/ {getline; sub(/^\.B +/, ""); gsub(/\\f[BIRP]/, ""); print $1}' |
  sort -u >"$work/commands.man"
same "rigwell-cli commands" "$work/commands.help" "$work/commands.man"

# The completion offers every command, and for each command the options its usage line names.
complete() {  # WORDS...: the completions of the last word
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _rigwell_cli; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$src/share/bash-completion/rigwell-cli" "$@"
}
complete rigwell-cli '' | grep -v '^--' | sort -u >"$work/commands.completion"
same "commands offered by the completion" "$work/commands.help" "$work/commands.completion"
complete rigwell-cli -- | grep -qx -- --version || fail "the completion does not offer --version"
while read -r command; do
  grep -E "^  $command " "$work/rigwell-cli.help" | options | grep '^--' >"$work/wanted"
  [ "$command" = cs ] && continue  # its options belong to its sub-commands
  complete rigwell-cli "$command" -- | sort -u >"$work/offered"
  missing="$(comm -23 <(sort -u "$work/wanted") "$work/offered" | tr '\n' ' ')"
  [ -z "$missing" ] || fail "completion of rigwell-cli $command does not offer: $missing"
done <"$work/commands.help"
complete rigwell-cli cs csib -- | grep -qx -- --zone || fail "completion of cs csib does not offer --zone"

# After --port it offers serial devices: the terminal script(1) gives the check is among them.
cat >"$work/pty.sh" <<'CHECK'
source "$1"
COMP_WORDS=(rigwell-cli dir --port /dev/)
COMP_CWORD=3
_rigwell_cli
own="$(tty)"
for d in "${COMPREPLY[@]}"; do
  [ "$d" = "$own" ] && found=1
  case "$d" in /dev/*) ;; *) echo "not a device: $d" ;; esac
done
[ -n "${found:-}" ] && echo "offered $own" || echo "missing $own in: ${COMPREPLY[*]}"
CHECK
script -qec "bash $work/pty.sh $src/share/bash-completion/rigwell-cli" /dev/null </dev/null >"$work/pty.out" 2>&1
grep -q '^offered /dev/' "$work/pty.out" && ! grep -q '^not a device' "$work/pty.out" ||
  fail "--port does not offer the serial devices: $(cat "$work/pty.out")"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "manual_pages: all passed"
