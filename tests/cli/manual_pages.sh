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
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

# The text of a manual page without roff requests' dots, font escapes and escaped dashes.
plain() {
  sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/^\.[A-Z]* *//' "$1"
}
# Option-like words: --name or /name, without their values (paths such as /usr/share/x are none).
options() {
  sed -E 's#(^|[ (])/[A-Za-z0-9_.-]+/[^ ]*#\1#g' | grep -oE '(^|[][ ,(|"])(--|/)[A-Za-z][A-Za-z0-9_-]*' | sed -E 's/^[][ ,(|"]//' | sort -u
}
same() {  # WHAT FILE_A FILE_B
  local missing
  missing="$(comm -23 "$2" "$3" | tr '\n' ' ')"
  [ -z "$missing" ] || fail "$1: in --help, not in the manual page: $missing"
  missing="$(comm -13 "$2" "$3" | tr '\n' ' ')"
  [ -z "$missing" ] || fail "$1: in the manual page, not in --help: $missing"
}

# rigwell and rigwell-rxsim: the options of the whole page and of the whole --help.
for program in rigwell rigwell-cli rigwell-rxsim; do
  [ -f "$man/$program.1" ] || { fail "no manual page for $program"; continue; }
  "$build/$program" --help >"$work/$program.help" 2>&1 || fail "$program --help"
  if command -v groff >/dev/null; then
    groff -man -ww -z "$man/$program.1" 2>"$work/groff" || fail "$program.1 does not format"
    [ -s "$work/groff" ] && fail "$program.1: $(cat "$work/groff")"
  fi
  for section in ENVIRONMENT "EXIT STATUS"; do
    grep -q "^\.SH \"\?$section" "$man/$program.1" || fail "$program.1 has no $section section"
  done
  [ "$program" = rigwell-cli ] && continue
  options <"$work/$program.help" >"$work/$program.help.options"
  plain "$man/$program.1" | options >"$work/$program.man.options"
  same "$program options" "$work/$program.help.options" "$work/$program.man.options"
done

# rigwell-cli: the commands of --help against the entries of COMMANDS, and each command's options
# against its own --help; the general options against OPTIONS.
sed -n '/^Commands:/,/^$/p' "$work/rigwell-cli.help" | sed -n 's/^  \([a-z][a-z ]*[a-z]\)  .*/\1/p; s/^  \([a-z][a-z ]*[a-z]\)$/\1/p' |
  sort -u >"$work/commands.help"
sed -n '/^\.SH COMMANDS/,/^\.SH /p' "$man/rigwell-cli.1" >"$work/commands.man.roff"
# Each entry: its title line after .TP, then its text up to the next .TP.
awk -v dir="$work" '
  /^\.TP/ { title = 1; next }
  title { title = 0; line = $0; sub(/^\.B +/, "", line); gsub(/\\f[BIRP]/, "", line); gsub(/\\-/, "-", line)
          n = split(line, w, " "); name = w[1]
          if (n > 1 && w[2] ~ /^[a-z]+$/) name = name " " w[2]
          file = dir "/entry." name; gsub(/ /, "_", file); print name > (dir "/commands.man.list") }
  file { print > file }
' "$work/commands.man.roff"
sort -u "$work/commands.man.list" >"$work/commands.man"
same "rigwell-cli commands" "$work/commands.help" "$work/commands.man"
while read -r command; do
  # shellcheck disable=SC2086
  "$build/rigwell-cli" $command --help >"$work/one.help" 2>&1 || fail "rigwell-cli $command --help"
  options <"$work/one.help" | grep -vx -- --help >"$work/one.help.options"
  entry="$work/entry.${command// /_}"
  [ -f "$entry" ] || continue
  plain "$entry" | options >"$work/one.man.options"
  same "rigwell-cli $command options" "$work/one.help.options" "$work/one.man.options"
done <"$work/commands.help"
sed -n '/^Options:/,$p' "$work/rigwell-cli.help" | options >"$work/general.help.options"
sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$man/rigwell-cli.1" | plain /dev/stdin | options >"$work/general.man.options"
same "rigwell-cli general options" "$work/general.help.options" "$work/general.man.options"

# What the FILES sections name is where the package puts it.
grep -q 'lib/rigwell$' <(sed -n '/^\.SH FILES/,/^\.SH /p' "$man/rigwell-cli.1" "$man/rigwell.1" | grep '^\.I') &&
  fail "FILES names lib/rigwell; the package uses the multiarch folder"

# The completion offers every command, and for each command the options its usage line names.
complete() {  # WORDS...: the completions of the last word
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _rigwell_cli; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$src/share/bash-completion/rigwell-cli" "$@"
}
complete rigwell-cli '' | grep -v '^--' | sort -u >"$work/commands.completion"
cut -d' ' -f1 "$work/commands.help" | sort -u >"$work/command-words.help"
same "commands offered by the completion" "$work/command-words.help" "$work/commands.completion"
complete rigwell-cli -- | grep -qx -- --version || fail "the completion does not offer --version"
while read -r command; do
  # shellcheck disable=SC2086
  "$build/rigwell-cli" $command --help 2>&1 | options | grep '^--' | sort -u >"$work/wanted"
  # shellcheck disable=SC2086
  complete rigwell-cli $command -- | sort -u >"$work/offered"
  missing="$(comm -23 "$work/wanted" "$work/offered" | tr '\n' ' ')"
  [ -z "$missing" ] || fail "completion of rigwell-cli $command does not offer: $missing"
done <"$work/commands.help"

# --port offers the ports of the setting "Ports"/"Extra" (as QSettings writes it), in both forms of
# the option, and the devices under /dev/serial/by-id; never a device without a port behind it.
mkdir -p "$work/config/Veradyn"
printf '[Ports]\nExtra="tcp://survey.lan:4001;rfc2217://10.0.0.7:2217"\n' >"$work/config/Veradyn/Rigwell.ini"
export XDG_CONFIG_HOME="$work/config"
for words in "dir --port tcp" "dir --port = tcp" "dir --port=tcp"; do
  # shellcheck disable=SC2086
  got="$(complete rigwell-cli $words)"
  case "$words" in *=tcp) want="--port=tcp://survey.lan:4001" ;; *) want="tcp://survey.lan:4001" ;; esac
  [ "$got" = "$want" ] || fail "completion of $words: \"$got\", expected \"$want\""
done
complete rigwell-cli dir --port '' >"$work/ports"
grep -qx 'rfc2217://10.0.0.7:2217' "$work/ports" || fail "--port does not offer the setting's ports: $(cat "$work/ports")"
grep -E '^/dev/tty[0-9]+$' "$work/ports" && fail "--port offers virtual consoles"
for d in /dev/ttyS*; do
  [ -e "/sys/class/tty/${d#/dev/}/device" ] || ! grep -qx "$d" "$work/ports" || fail "--port offers $d, which has no port behind it"
done
for d in /dev/serial/by-id/*; do
  [ -e "$d" ] && ! grep -qx "$d" "$work/ports" && fail "--port does not offer $d"
done
unset XDG_CONFIG_HOME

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

finish "manual_pages"
