#!/usr/bin/env bash
# The speed of the coordinate system roads, each as a ratio to a yardstick on the same machine:
#   - rigwell-cli report of a file with coordinate system records (tests/shell/data/scaled-site.cfg)
#     against the report of the same file without them (goal: at most 1.5);
#   - first use of the coordinate system database (rigwell-cli cs groups in a fresh data folder:
#     the shipped seeded database is copied, or seeded when there is none) against one SQL listing
#     of the same systems over PROJ's proj.db (goal: at most 3, or first use within 0.2 s);
#   - rigwell-cli report of a small file without an Antenna record against cat (goal: at most 2.0);
#   - rigwell-cli cs transform of 100,000 points from standard input against cs2cs on the same
#     points, in points per second (goal: at least 0.5).
# The ratios are printed last, together.
#
#   bash bench/coordsys_speed.sh BUILD_DIR [RUNS]
#
# Times are medians of RUNS runs (default 100; the transformations 5), the commands interleaved.
set -u
build="$(cd "$1" && pwd)"
runs="${2:-100}"
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/rigwell-cs-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
unset DISPLAY WAYLAND_DISPLAY
cli="$build/rigwell-cli"
proj_db="$(pkg-config --variable=datadir proj 2>/dev/null || echo /usr/share/proj)/proj.db"

# The same file without its coordinate system records (15 and 39).
cp "$src/tests/shell/data/scaled-site.cfg" "$work/cs.cfg"
"$cli" export "$work/cs.cfg" "$work/cs.json" || exit 1
python3 - "$work/cs.json" "$work/plain.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d["records"] = [r for r in d["records"] if r["type"] not in (15, 39)]
json.dump(d, open(sys.argv[2], "w"))
PY
"$cli" import "$work/plain.json" "$work/plain.cfg" || exit 1
"$cli" cs csib --epsg 32633 "$work/utm.blb" >/dev/null || exit 1
python3 - "$work/points.txt" <<'PY'
import random, sys
random.seed(28)
with open(sys.argv[1], "w") as f:
    for _ in range(100000):
        f.write("%.8f %.8f %.3f\n" % (random.uniform(47, 55), random.uniform(12, 18), random.uniform(0, 500)))
PY

python3 - "$runs" "$work" "$cli" "$proj_db" <<'PY'
import os, shutil, subprocess, sys, time
runs, work, cli, proj_db = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]

def timed(cmd, stdin=None, env=None):
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=stdin, env=env)
    return time.perf_counter() - t

def median(values):
    return sorted(values)[len(values) // 2]

# Reports and cat, interleaved.
cmds = {"cat": ["cat", work + "/plain.cfg"], "plain": [cli, "report", work + "/plain.cfg"],
        "cs": [cli, "report", work + "/cs.cfg"]}
times = {k: [] for k in cmds}
for _ in range(runs):
    for k, c in cmds.items():
        times[k].append(timed(c))
t = {k: median(v) for k, v in times.items()}

# First use in a fresh data folder, against one SQL listing of the non-deprecated projected systems.
listing = ["sqlite3", proj_db, "SELECT c.auth_name, c.code, c.name, a.name, a.south_lat, a.north_lat, a.west_lon,"
           " a.east_lon FROM projected_crs c JOIN usage u ON u.object_table_name = 'projected_crs' AND"
           " u.object_auth_name = c.auth_name AND u.object_code = c.code JOIN extent a ON"
           " a.auth_name = u.extent_auth_name AND a.code = u.extent_code WHERE c.auth_name = 'EPSG' AND c.deprecated = 0"]
first, sql = [], []
for i in range(max(5, runs // 10)):
    env = dict(os.environ, XDG_DATA_HOME="%s/fresh-%d" % (work, i))
    first.append(timed([cli, "cs", "groups"], env=env))
    shutil.rmtree("%s/fresh-%d" % (work, i), ignore_errors=True)
    sql.append(timed(listing))
first_use, sql_listing = median(first), median(sql)

# 100,000 points through rigwell-cli and cs2cs.
ours, theirs = [], []
for _ in range(5):
    with open(work + "/points.txt") as f:
        ours.append(timed([cli, "cs", "transform", work + "/utm.blb", "-"], stdin=f))
    with open(work + "/points.txt") as f:
        theirs.append(timed(["cs2cs", "EPSG:4326", "EPSG:32633", "-f", "%.3f"], stdin=f))
ours_pps, theirs_pps = 100000 / median(ours), 100000 / median(theirs)

print("cat of the small file:                 %8.2f ms" % (t["cat"] * 1e3))
print("report without coordinate systems:     %8.2f ms" % (t["plain"] * 1e3))
print("report with coordinate systems:        %8.2f ms" % (t["cs"] * 1e3))
print("first use of the database:             %8.2f ms" % (first_use * 1e3))
print("one SQL listing over proj.db:          %8.2f ms" % (sql_listing * 1e3))
print("cs transform, 100,000 points:          %8.0f points/s" % ours_pps)
print("cs2cs, the same points:                %8.0f points/s" % theirs_pps)
print()
print("== ratios")
print("report with / without coordinate system records: %5.2f  (goal <= 1.5)" % (t["cs"] / t["plain"]))
print("first use / one SQL listing over proj.db:        %5.2f  (goal <= 3, or first use <= 0.2 s: %.3f s)"
      % (first_use / sql_listing, first_use))
print("report of a small file / cat:                    %5.2f  (goal <= 2.0)" % (t["plain"] / t["cat"]))
print("cs transform / cs2cs points per second:          %5.2f  (goal >= 0.5)" % (ours_pps / theirs_pps))
PY
