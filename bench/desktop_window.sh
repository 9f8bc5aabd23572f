#!/usr/bin/env bash
# How fast the first configuration file window appears and how much memory the program then holds,
# beside a bare Qt 6 Widgets program that opens one dialog, on a desktop of the script's own (Xvfb and
# openbox):
#   - a file without coordinate system records (rigwell FILE),
#   - the first window of a new user, without a coordinate system database yet (rigwell /editonly),
# and which coordinate system libraries each has mapped (none are expected).
#
#   bash bench/desktop_window.sh BUILD_DIR [RUNS]
#
# Time: from the start until the window is mapped, the median of RUNS runs (default 7). Memory: the
# resident set one second after the window is mapped, the median. Goal: both within 1.3x the Qt hello.
# A Release build measures what users see; a sanitizer build is many times larger and slower.
set -u
build="$(cd "$1" && pwd)"
runs="${2:-7}"
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
file="$src/examples/rover-z6x.cfg"
work="$(mktemp -d "${TMPDIR:-/var/tmp}/rigwell-bench.XXXXXX")"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
for tool in Xvfb openbox xdotool pkg-config c++; do
    command -v "$tool" >/dev/null || { echo "desktop_window: $tool is missing" >&2; exit 1; }
done

# The Qt hello: one dialog with a label and a button, and nothing else.
cat >"$work/hello.cpp" <<'EOF2'
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Hello Dialog");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Hello"));
    layout->addWidget(new QPushButton("OK"));
    dialog.show();
    return app.exec();
}
EOF2
# shellcheck disable=SC2046
c++ -O2 -fPIC -o "$work/hello" "$work/hello.cpp" $(pkg-config --cflags --libs Qt6Widgets) ||
    { echo "desktop_window: the Qt hello does not build" >&2; exit 1; }

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 5>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "desktop_window: Xvfb could not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

# measure NAME FRESH COMMAND...: one run: "MICROSECONDS KILOBYTES LIBRARIES" once a window whose
# caption starts with NAME is mapped. FRESH=1 gives the run new settings and data folders.
measure() {
    python3 - "$@" <<'EOF2'
import os, re, subprocess, sys, time
name, fresh, cmd = sys.argv[1], sys.argv[2] == "1", sys.argv[3:]
work = os.environ["BENCH_WORK"]
env = dict(os.environ)
folder = os.path.join(work, "user-%d" % time.time_ns())
env["XDG_CONFIG_HOME"] = os.path.join(folder if fresh else work, "config")
env["XDG_DATA_HOME"] = os.path.join(folder if fresh else work, "data")
start = time.perf_counter()
p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
mapped = None
while time.perf_counter() - start < 60:
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(name)],
                           capture_output=True, text=True).stdout.split()
    if found:
        mapped = time.perf_counter() - start
        break
    time.sleep(0.005)
time.sleep(1.0)
rss = 0
with open("/proc/%d/status" % p.pid) as status:
    for line in status:
        if line.startswith("VmRSS:"):
            rss = int(line.split()[1])
with open("/proc/%d/maps" % p.pid) as maps:
    libs = sorted({os.path.basename(l.split()[-1]) for l in maps if re.search(r"(librigwell-cs|libproj|libsqlite3|libcurl)", l)})
p.kill()
p.wait()
print(int((mapped or 60) * 1e6), rss, ",".join(libs) or "-")
EOF2
}

# median_of NAME FRESH COMMAND...: the medians of RUNS runs and the libraries of the last.
median_of() {
    local t=() m=() libs="" line
    for _ in $(seq "$runs"); do
        line="$(measure "$@")"
        t+=("$(echo "$line" | cut -d' ' -f1)")
        m+=("$(echo "$line" | cut -d' ' -f2)")
        libs="$(echo "$line" | cut -d' ' -f3)"
    done
    echo "$(printf '%s\n' "${t[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" \
         "$(printf '%s\n' "${m[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" "$libs"
}

export BENCH_WORK="$work"
read -r hello_us hello_kb _ <<<"$(median_of "Hello Dialog" 0 "$work/hello")"
read -r file_us file_kb file_libs <<<"$(median_of "Configuration File" 0 "$build/rigwell" "$file")"
read -r new_us new_kb new_libs <<<"$(median_of "Configuration File" 1 "$build/rigwell" /editonly)"

echo "$build ($runs runs each)"
printf '  Qt hello, one dialog            %8d us %8d kB\n' "$hello_us" "$hello_kb"
printf '  rigwell %-22s  %8d us %8d kB   maps: %s\n' "$(basename "$file")" "$file_us" "$file_kb" "$file_libs"
printf '  rigwell /editonly (new user)    %8d us %8d kB   maps: %s\n' "$new_us" "$new_kb" "$new_libs"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "ratios to the Qt hello (goal 1.3):"
printf '  file without coordinate systems  time %sx  memory %sx\n' "$(ratio "$file_us" "$hello_us")" "$(ratio "$file_kb" "$hello_kb")"
printf '  first window of a new user       time %sx  memory %sx\n' "$(ratio "$new_us" "$hello_us")" "$(ratio "$new_kb" "$hello_kb")"
