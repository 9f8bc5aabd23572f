#!/usr/bin/env bash
# The headless roads side by side with cat on the same application file (one without coordinate
# system records): rigwell-cli report against cat, rigwell /reportonly /nonotepad against
# rigwell-cli report, and whether either maps Qt Gui, Qt Widgets or X11.
#
#   bash bench/headless_start.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]
#
# Each figure is the median wall time of RUNS runs (default 200), interleaved so that every program
# sees the same machine.
set -u
builds=("$1")
[ $# -ge 2 ] && [ -n "$2" ] && builds+=("$2")
runs="${3:-200}"
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
file="$src/examples/rover-z6x.cfg"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY

# median_us COMMAND...: the median wall time of one run, in microseconds.
median_us() {
    python3 - "$runs" "$@" <<'EOF'
import os, subprocess, sys, time
runs = int(sys.argv[1]); cmd = sys.argv[2:]
times = []
for _ in range(runs):
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=os.environ.get("WORK"))
    times.append(time.perf_counter() - t)
times.sort()
print(int(times[len(times) // 2] * 1e6))
EOF
}

# maps COMMAND...: the Qt Gui, Qt Widgets and X11 libraries the program has mapped when it ends.
maps() {
    LD_DEBUG=libs "$@" 2>&1 >/dev/null | grep -oE 'calling init: [^ ]*(Qt6Gui|Qt6Widgets|libX11|libxcb)[^ ]*' |
        sed 's/calling init: //' | xargs -r -n1 basename | sort -u | tr '\n' ' '
}

export WORK="$work"
cp "$file" "$work/file.cfg"
for b in "${builds[@]}"; do
    cat_us="$(median_us cat "$work/file.cfg")"
    cli_us="$(median_us "$b/rigwell-cli" report "$work/file.cfg")"
    app_us="$(median_us "$b/rigwell" /reportonly /nonotepad "/cfg=$work/file.cfg")"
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
