#!/usr/bin/env bash
# 200 random application files (tests/support/RandomApplicationFiles.h) through the programs as a
# user runs them: export then import gives the same bytes and diff sees no difference; the report on
# standard output is the report file of /reportonly, byte for byte. Usage: random_files.sh BUILD_DIR SRC_DIR
set -u
build="$1"
cli="$build/rigwell-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
count=200
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$@"; }

# The report of /reportonly beside FILE and rigwell-cli report FILE > out: the same bytes. The two are
# made one after the other; when the minute turns between them they are made again.
same_report() {
  local file="$1" out="$2" try
  for try in 1 2; do
    "$cli" report "$file" >"$out" 2>/dev/null || return 1
    headless "$build/rigwell" /reportonly /nonotepad "/cfg=$file" >/dev/null 2>&1 || return 1
    cmp -s "$out" "${file%.cfg}.txt" && return 0
  done
  return 1
}

# One file through every road; what fails is written to standard output.
check_file() {
  local f="$1" name
  name="$(basename "$f" .cfg)"
  echo "ran $name"
  if ! "$cli" export "$f" "$work/$name.json" 2>"$work/$name.err"; then
    echo "FAIL: export of $name: $(cat "$work/$name.err")"
    return
  fi
  if ! "$cli" import "$work/$name.json" "$work/$name.back" 2>"$work/$name.err"; then
    echo "FAIL: import of $name: $(grep -v warning: "$work/$name.err")"
    return
  fi
  cmp -s "$f" "$work/$name.back" || echo "FAIL: $name does not come back byte for byte"
  "$cli" diff "$f" "$work/$name.back" >"$work/$name.diff" 2>&1
  [ $? -eq 0 ] && [ ! -s "$work/$name.diff" ] || echo "FAIL: diff of $name with its copy: $(head -3 "$work/$name.diff")"
  same_report "$f" "$work/$name.out" || echo "FAIL: the report of $name on standard output is not its report file"
}

"$build/make_random_files" "$work" "$count" || exit 1
# Four files at a time: each is a handful of short processes.
shards=4
for ((s = 0; s < shards; s++)); do
  (
    i=0
    for f in "$work"/random-*.cfg; do
      [ $((i % shards)) -eq "$s" ] && check_file "$f"
      i=$((i + 1))
    done
  ) >"$work/shard-$s.log" &
done
wait
cat "$work"/shard-*.log >"$work/all.log"
ran="$(grep -c '^ran ' "$work/all.log")"
while IFS= read -r line; do
  fail "${line#FAIL: }"
done < <(grep '^FAIL: ' "$work/all.log")
[ "$ran" -eq "$count" ] || fail "ran $ran files, expected $count"
echo "random_files: $ran random files: export, import, diff and report"

finish "random_files"
