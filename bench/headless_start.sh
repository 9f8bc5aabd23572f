#!/usr/bin/env bash
# The headless roads side by side with cat on the same application file (one without coordinate
# system records): rigwell-cli report against cat, rigwell /reportonly /nonotepad against
# rigwell-cli report, and whether either maps Qt Gui, Qt Widgets or X11, or the coordinate system
# components (librigwell-cs, PROJ, SQLite). For a file with coordinate system records (records 15
# and 39) it shows what the two reports map: the components are expected there, Qt's display
# libraries are not.
#
#   bash bench/headless_start.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]
#
# Each figure is the median wall time of RUNS runs (default 200). The file (and the report file that
# /reportonly writes beside it) is on a disk folder and then on /dev/shm: /reportonly replaces its
# report file in one step, without waiting until the disk holds it.
set -u
builds=("$(cd "$1" && pwd)")
[ $# -ge 2 ] && [ -n "$2" ] && builds+=("$(cd "$2" && pwd)")
runs="${3:-200}"
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
file="$src/examples/rover-z6x.cfg"
cs_file="$src/tests/shell/data/scaled-site.cfg"
disk="$(mktemp -d "${TMPDIR:-/var/tmp}/rigwell-bench.XXXXXX")"
shm=""
[ -d /dev/shm ] && shm="$(mktemp -d /dev/shm/rigwell-bench.XXXXXX)"
trap 'rm -rf "$disk" $shm' EXIT
work="$disk"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"  # the database is seeded on first use
unset DISPLAY WAYLAND_DISPLAY

# medians_us: the median wall time, in microseconds, of each of three commands run in turn RUNS
# times (interleaved, so that all three see the same machine): cat, rigwell-cli report, rigwell /reportonly.
medians_us() {
    python3 - "$runs" "$1" "$2" <<'EOF2'
import os, subprocess, sys, time
runs, build, cfg = int(sys.argv[1]), sys.argv[2], sys.argv[3]
cmds = [["cat", cfg], [build + "/rigwell-cli", "report", cfg],
        [build + "/rigwell", "/reportonly", "/nonotepad", "/cfg=" + cfg]]
times = [[] for _ in cmds]
for _ in range(runs):
    for i, cmd in enumerate(cmds):
        t = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times[i].append(time.perf_counter() - t)
print(" ".join(str(int(sorted(t)[len(t) // 2] * 1e6)) for t in times))
EOF2
}

# maps COMMAND...: the Qt Gui, Qt Widgets and X11 libraries and the coordinate system components
# the program has loaded when it ends.
maps() {
    LD_DEBUG=libs "$@" 2>&1 >/dev/null |
        grep -oE 'calling init: [^ ]*(Qt6Gui|Qt6Widgets|libX11|libxcb|librigwell-cs|libproj|libsqlite3)[^ ]*' |
        sed 's/calling init: //' | xargs -r -n1 basename | sort -u | tr '\n' ' '
}

for work in "$disk" $shm; do
export WORK="$work"
cp "$file" "$work/file.cfg"
echo "== files in $(df --output=fstype "$work" | tail -n1) ($work)"
for b in "${builds[@]}"; do
    read -r cat_us cli_us app_us <<<"$(medians_us "$b" "$work/file.cfg")"
    echo "$b"
    printf '  cat                               %8d us\n' "$cat_us"
    printf '  rigwell-cli report                %8d us   %.2fx cat (goal 2.5)\n' "$cli_us" \
        "$(awk -v a="$cli_us" -v b="$cat_us" 'BEGIN { print a / b }')"
    printf '  rigwell /reportonly /nonotepad    %8d us   %.2fx rigwell-cli report (goal 1.2)\n' "$app_us" \
        "$(awk -v a="$app_us" -v b="$cli_us" 'BEGIN { print a / b }')"
    printf '  rigwell-cli report maps:          %s\n' "$(maps "$b/rigwell-cli" report "$work/file.cfg")"
    printf '  rigwell /reportonly maps:         %s\n' "$(maps "$b/rigwell" /reportonly /nonotepad "/cfg=$work/file.cfg")"
    printf '  shared libraries of rigwell-cli:  %s\n' "$(ldd "$b/rigwell-cli" | wc -l)"
done
done

cp "$cs_file" "$work/cs.cfg"
echo "== a file with coordinate system records ($(basename "$cs_file"))"
for b in "${builds[@]}"; do
    "$b/rigwell-cli" report "$work/cs.cfg" >/dev/null 2>&1  # seeds the database of this run
    echo "$b"
    printf '  rigwell-cli report maps:          %s\n' "$(maps "$b/rigwell-cli" report "$work/cs.cfg")"
    printf '  rigwell /reportonly maps:         %s\n' "$(maps "$b/rigwell" /reportonly /nonotepad "/cfg=$work/cs.cfg")"
done
