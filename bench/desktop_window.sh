#!/usr/bin/env bash
# The first configuration file window beside a bare Qt 6 Widgets program that opens one dialog
# (bench_qt_hello): the time from the start until the window is on the screen and the memory the
# program then holds (VmRSS), under a display of its own (Xvfb and openbox). Three cases:
#   file      - rigwell FILE, for a file without coordinate system records;
#   new user  - the same, for a user without settings or a coordinate system database;
#   cs file   - a new user's file with coordinate system records (the database is prepared first),
#               shown for information.
# The goal: file and new user within 1.3 times the time and the memory of the Qt program. The
# ratios come last. Use a release build (no sanitizers).
#
#   bash bench/desktop_window.sh BUILD_DIR [RUNS]
#
# Each figure is the median of RUNS runs (default 15), the programs taken in turn within a run.
# bench_qt_hello is taken from BUILD_DIR when it was built there, else compiled from
# bench/qt_hello with pkg-config's Qt6Widgets.
set -u
build="$(cd "$1" && pwd)"
runs="${2:-15}"
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
for tool in Xvfb openbox xdotool python3; do
    command -v "$tool" >/dev/null || { echo "desktop_window: $tool is missing" >&2; exit 1; }
done
work="$(mktemp -d "${TMPDIR:-/var/tmp}/rigwell-bench.XXXXXX")"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

hello="$build/bench_qt_hello"
if [ ! -x "$hello" ]; then
    hello="$work/bench_qt_hello"
    # shellcheck disable=SC2046
    c++ -std=c++17 -O2 -fPIC -o "$hello" "$src/bench/qt_hello/qt_hello.cpp" $(pkg-config --cflags --libs Qt6Widgets) ||
        { echo "desktop_window: bench_qt_hello could not be built" >&2; exit 1; }
fi

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 5>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "desktop_window: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY SESSION_MANAGER
openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

python3 - "$runs" "$build" "$hello" "$src" "$work" <<'PY'
import os, shutil, statistics, subprocess, sys, time

runs, build, hello, src, work = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
plain = os.path.join(src, "examples", "rover-z6x.cfg")
with_cs = os.path.join(src, "tests", "shell", "data", "scaled-site.cfg")


def user(name, fresh):
    """The environment of a user whose settings and data are in work/name (emptied when fresh)."""
    home = os.path.join(work, name)
    if fresh:
        shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"))
    return env


def visible(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                           capture_output=True, text=True)
    return found.returncode == 0 and found.stdout.strip() != ""


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def measure(command, title, env):
    """Seconds until a window whose caption starts with title is on the screen; its VmRSS then (MB)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=work)
    try:
        while not visible("^" + title):
            if process.poll() is not None:
                raise SystemExit("%s ended before its window showed" % command[0])
            if time.perf_counter() - start > 60:
                raise SystemExit("%s showed no window" % command[0])
            time.sleep(0.003)
        seconds = time.perf_counter() - start
        time.sleep(0.5)  # painted and settled: what it holds while it runs
        memory = rss_kb(process.pid) / 1024.0
    finally:
        process.terminate()
        process.wait()
    return seconds, memory


cases = [
    ("Qt hello", lambda: ([hello], "Hello Dialog", user("hello", True))),
    ("file", lambda: ([build + "/rigwell", plain], "Configuration File", user("known", False))),
    ("new user", lambda: ([build + "/rigwell", plain], "Configuration File", user("new", True))),
    ("cs file", lambda: ([build + "/rigwell", with_cs], "Configuration File", user("new-cs", True))),
]
# A known user has settings and a prepared database from an earlier run.
subprocess.run([build + "/rigwell-cli", "cs", "groups"], env=user("known", True), capture_output=True)
results = {name: ([], []) for name, _ in cases}
for _ in range(runs):
    for name, make in cases:
        seconds, memory = measure(*make())
        results[name][0].append(seconds)
        results[name][1].append(memory)

median = {name: (statistics.median(t), statistics.median(m)) for name, (t, m) in results.items()}
print("%-10s %10s %10s" % ("", "ms", "MB"))
for name, _ in cases:
    print("%-10s %10.1f %10.1f" % (name, median[name][0] * 1000, median[name][1]))
base = median["Qt hello"]
print()
print("Ratios to the Qt hello (goal: file and new user within 1.3):")
for name in ("file", "new user", "cs file"):
    t, m = median[name]
    print("  %-9s time %.2fx  memory %.2fx" % (name, t / base[0], m / base[1]))
PY
