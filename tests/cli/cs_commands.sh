#!/usr/bin/env bash
# rigwell-cli cs: listing the database, writing CSIBs of zones and DC files, showing and transforming them.
# Usage: bash cs_commands.sh BUILD_DIR SRC_DIR
set -u
build=$1
src=$2
cli="$build/rigwell-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"   # the database is seeded here on first use
export XDG_CONFIG_HOME="$work/config"   # the program's settings: none but those written below
mkdir -p "$XDG_DATA_HOME/Rigwell/geoids"
cp "$src/examples/dc/RGWDemo.sgd" "$XDG_DATA_HOME/Rigwell/geoids/"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

# expect STATUS PATTERN COMMAND...: the command ends with STATUS and its output matches PATTERN.
expect() {
    local status=$1 pattern=$2
    shift 2
    local out
    out=$("$@" 2>&1)
    local got=$?
    [ "$got" -eq "$status" ] || { fail "$* ended with $got, not $status: $out"; return; }
    grep -Eq -- "$pattern" <<<"$out" || fail "$*: no line matches '$pattern' in: $out"
}

expect 0 '^UTM North \(WGS 84\)$' "$cli" cs groups
expect 0 '^UTM South \(WGS 84\)$' "$cli" cs groups
[ -f "$XDG_DATA_HOME/Rigwell/coordsys.db" ] || fail "the database was not created in the data folder"
expect 0 '^Zone 60S	EPSG:32760$' "$cli" cs zones "UTM South (WGS 84)"
expect 1 'no zone group' "$cli" cs zones "No such group"

# Search as users type it, groups in any case, CSIBs by EPSG code.
expect 0 '^UTM North \(WGS 84\)	Zone 33N	EPSG:32633$' "$cli" cs search "WGS 84 / UTM zone 33N"
expect 0 '^UTM North \(WGS 84\)	Zone 33N	EPSG:32633$' "$cli" cs search "utm 33n"
expect 0 '^United Kingdom \(UK\)	OSGB36 / British National Grid	EPSG:27700$' "$cli" cs search 27700
expect 1 'no zone matches' "$cli" cs search "no such zone anywhere"
expect 0 '^Zone 60S	EPSG:32760$' "$cli" cs zones "utm south (wgs 84)"
expect 0 '^Zone: OSGB36 / British National Grid$' bash -c "'$cli' cs csib --epsg 27700 '$work/bng.blb' && '$cli' cs show '$work/bng.blb'"
expect 1 'no zone of code EPSG:99999' "$cli" cs csib --epsg 99999 "$work/x.blb"
# A system seeded for areas with their own datum shift too: search finds them by the area's name,
# --epsg takes the zone of the whole region and names the others.
expect 0 '^Czechia; Slovakia	S-JTSK / Krovak East North \(Slovakia\)	EPSG:5514$' "$cli" cs search "krovak east north slovakia"
expect 0 '^Zone: S-JTSK / Krovak East North$' bash -c "'$cli' cs csib --epsg 5514 '$work/cz.blb' --version 10.5 && '$cli' cs show '$work/cz.blb'"
expect 0 '^  --zone "Czechia; Slovakia" "S-JTSK / Krovak East North \(Czechia\)"$' "$cli" cs csib --epsg 5514 "$work/cz.blb" --version 10.5
expect 0 '^Zone: S-JTSK / Krovak East North \(Slovakia\)$' bash -c "'$cli' cs csib --zone 'Czechia; Slovakia' 'S-JTSK / Krovak East North (Slovakia)' '$work/sk.blb' --version 10.5 && '$cli' cs show '$work/sk.blb'"

# A zone in US survey feet: its unit is in the CSIB (10.5 only) and in what show and transform print.
expect 1 '\(8115001e\)' "$cli" cs csib --epsg 2277 "$work/feet.blb" --version 1.4
expect 1 'only CSIB 10\.5 carries its unit' "$cli" cs csib --epsg 2277 "$work/feet.blb" --version 1.4
"$cli" cs csib --epsg 2277 "$work/feet.blb" --version 10.5 || fail "csib of EPSG:2277"
expect 0 '^Grid Unit: US survey foot \(0\.304800609601 m\)$' "$cli" cs show "$work/feet.blb"
expect 0 '^Grid Unit: US survey foot$' "$cli" cs transform "$work/feet.blb" 30.27 -97.74 0 --wgs84
# Austin from WGS 84, as PROJ puts it on EPSG:2277: 3115180.857 E, 10071476.985 N (US survey feet).
expect 0 '^Easting: 3115180\.857$' "$cli" cs transform "$work/feet.blb" 30.27 -97.74 0 --wgs84
expect 0 '^Northing: 10071476\.985$' "$cli" cs transform "$work/feet.blb" 30.27 -97.74 0 --wgs84

# A millimetre in the grid unit: five decimals of a 20.1 m chain; no "-0.000" on the equator.
"$cli" cs csib --epsg 29871 "$work/chain.blb" --version 10.5 || fail "csib of EPSG:29871"
expect 0 '^Northing: [0-9]+\.[0-9]{5}$' "$cli" cs transform "$work/chain.blb" 4.9 115.0 0
"$cli" cs csib --epsg 32631 "$work/utm31.blb" || fail "csib of EPSG:32631"
out=$("$cli" cs transform "$work/utm31.blb" -0.000000001 3 0)  # 0.1 mm south
[ "$out" = $'Northing: 0.000\nEasting: 500000.000\nHeight: 0.000' ] || fail "transform on the equator gave: $out"

# A point the projection cannot show is an error, not a huge number.
"$cli" cs csib --epsg 32661 "$work/ups.blb" || fail "csib of EPSG:32661"
expect 1 'cannot be projected' "$cli" cs transform "$work/ups.blb" -90 0 0
expect 0 '^Northing: ' "$cli" cs transform "$work/ups.blb" 85 0 0

# One zone of each projection kind that EPSG has in metres: group|zone|latitude|longitude.
while IFS='|' read -r group zone lat lon; do
    blb="$work/zone.blb"
    expect 0 '' "$cli" cs csib --zone "$group" "$zone" "$blb" --version 10.5
    expect 0 "^Zone: $(sed 's/[][()|.*+?^$\\]/\\&/g' <<<"$zone")\$" "$cli" cs show "$blb"
    expect 0 '^CSIB Version: 10\.50$' "$cli" cs show "$blb"
    expect 0 '^Northing: -?[0-9]+\.[0-9]{3}$' "$cli" cs transform "$blb" "$lat" "$lon" 50
done <<'ZONES'
Antigua island|Antigua 1943 / British West Indies Grid|17.08|-61.78
Indonesia|Segara / NEIEZ|0.02|116.8
Poland|Pulkovo 1942(58) / Poland zone II|52.92|21.47
Iran|FD58 / Iraq zone|29.7|50.37
Northern hemisphere|WGS 84 / UPS North (E,N)|75|0
Germany|DHDN / Soldner Berlin|52.49|13.42
Canada|NAD83 / BC Albers|54.13|-126.56
Liechtenstein; Switzerland|CH1903+ / LV95|46.8|8.2
Europe|ETRS89-extended / LAEA Europe|54.6|4.6
World|WGS 84 / World Equidistant Cylindrical|10|20
Namibia|Hartebeesthoek94 / Lo15|-22.9|14.5
Brazil|SAD69(96) / Brazil Polyconic|-14.3|-49.6
Antarctica|WGS 84 / Antarctic Polar Stereographic|-75|0
New Zealand|NZGD49 / New Zealand Map Grid|-40.7|172.5
Azerbaijan|Pulkovo 1942 / Caspian Sea Mercator|42.16|50.44
United States (USA)|NAD83 / Michigan Oblique Mercator|45|-86.27
France|RGF93 v1 / Lambert-93|46.35|0.26
World between 86°S and 86°N|WGS 84 / NSIDC EASE-Grid 2.0 Global|10|10
World|WGS 84 / Equal Earth Greenwich|10|10
ZONES

# A known point: UTM zone 33N at 52N 15E.
"$cli" cs csib --zone "UTM North (WGS 84)" "Zone 33N" "$work/utm.blb" || fail "csib of Zone 33N"
out=$("$cli" cs transform "$work/utm.blb" 52 15 100)
[ "$out" = $'Northing: 5761038.213\nEasting: 500000.000\nHeight: 100.000' ] || fail "transform of 52N 15E gave: $out"
expect 0 '^CSIB Version: 1\.00$' "$cli" cs show "$work/utm.blb"
expect 0 '^CSIB Format: Big Endian$' "$cli" cs show "$work/utm.blb"

# The shipped DC files at the versions that hold them, and the refusal where one cannot.
dc="$src/examples/dc"
expect 0 '^Site: Brandenburg UTM$' bash -c "'$cli' cs csib --dc '$dc/utm_site.dc' '$work/a.blb' && '$cli' cs show '$work/a.blb'"
expect 1 '^Coordinate System is not version \(CSIB\) 1\.00 compatible' "$cli" cs csib --dc "$dc/lambert_ground_scale.dc" "$work/b.blb"
[ ! -e "$work/b.blb" ] || fail "a refused CSIB was written"
expect 0 '^Scale: 1\.0000630000$' bash -c "'$cli' cs csib --dc '$dc/lambert_ground_scale.dc' '$work/b.blb' --version 1.4 && '$cli' cs show '$work/b.blb'"
expect 0 '^Northing: ' "$cli" cs transform "$work/b.blb" 45.76 4.84 170
# The site's coordinates carry its ground scale adjustment (1.000063 about 45.76N 4.84E): 6.3 cm per
# km from the origin; --no-adjustment gives the bare projection.
expect 0 '^Horizontal adjustment applied$' "$cli" cs transform "$work/b.blb" 45.70 4.80 100
adjusted=$("$cli" cs transform "$work/b.blb" 45.70 4.80 100 | sed -n 's/^Easting: //p')
bare=$("$cli" cs transform "$work/b.blb" 45.70 4.80 100 --no-adjustment | sed -n 's/^Easting: //p')
"$cli" cs transform "$work/b.blb" 45.70 4.80 100 --no-adjustment | grep -q 'adjustment' && fail "--no-adjustment said it applied one"
awk -v a="$adjusted" -v b="$bare" 'BEGIN { d = (b - 843011.136) * 0.000063; exit !(a - b > d - 0.002 && a - b < d + 0.002) }' ||
    fail "adjusted easting $adjusted, bare $bare"

# Many points per run: one line per point in order, errors by line number on the error stream.
printf '45.70 4.80 100\n95 4.8 0\n  45.76\t4.84 170\r\nnorth 4 0\n\n' >"$work/points.txt"
out=$("$cli" cs transform "$work/b.blb" - <"$work/points.txt" 2>"$work/err.txt")
[ $? -eq 1 ] || fail "a failed line did not end with status 1"
[ "$out" = "$("$cli" cs transform "$work/b.blb" 45.70 4.80 100 | sed -n 's/^[NEH][a-z]*: //p' | paste -sd' ')
$("$cli" cs transform "$work/b.blb" 45.76 4.84 170 | sed -n 's/^[NEH][a-z]*: //p' | paste -sd' ')" ] ||
    fail "points from standard input gave: $out"
grep -q '^rigwell-cli cs transform: line 2: ' "$work/err.txt" || fail "no error for line 2: $(cat "$work/err.txt")"
grep -q '^rigwell-cli cs transform: line 4: ' "$work/err.txt" || fail "no error for line 4: $(cat "$work/err.txt")"
grep -q 'line [13]:' "$work/err.txt" && fail "good lines were refused: $(cat "$work/err.txt")"
[ "$("$cli" cs transform "$work/b.blb" "$work/points.txt" --no-adjustment 2>/dev/null | wc -l)" -eq 2 ] ||
    fail "points from a file"
out=$(printf '52 15 0\n' | "$cli" cs transform "$work/utm.blb" -)
[ "$out" = "5761038.213 500000.000 0.000" ] || fail "one point from standard input gave: $out"
expect 1 'cannot read' "$cli" cs transform "$work/utm.blb" "$work/no-points.txt"
expect 1 'Usage' "$cli" cs transform "$work/utm.blb" 52 15
expect 1 'not version \(CSIB\) 1\.00' "$cli" cs csib --dc "$dc/grid_geoid_site.dc" "$work/c.blb"
expect 0 '^Geoid Grid File: RGWDemo\.sgd$' bash -c "'$cli' cs csib --dc '$dc/grid_geoid_site.dc' '$work/c.blb' --version 10.5 && '$cli' cs show '$work/c.blb'"
expect 0 '^Height: 60\.300$' "$cli" cs transform "$work/c.blb" 52.5 13 100

# A south-oriented site from a DC file with a false origin: EPSG's worked example (Lo29: W 71984.48,
# S 2847342.74 m) moved by FE 50000 and FN 10000000.
printf 'RIGWELL DC 1\n[Projection]\nType=TransverseMercatorSouthOriented\nCentral Latitude=0\nCentral Longitude=29\nFalse Easting=50000\nFalse Northing=10000000\n' >"$work/lo29.dc"
"$cli" cs csib --dc "$work/lo29.dc" "$work/lo29.blb" --version 10.5 || fail "csib of a south-oriented DC site"
out=$("$cli" cs transform "$work/lo29.blb" -25.73202833 28.28263306 0)
[ "$out" = $'Northing: 12847342.735\nEasting: 121984.479\nHeight: 0.000' ] || fail "south-oriented site gave: $out"

# Junk input fails with a message.
expect 1 'version is 1\.0, 1\.1, 1\.4 or 10\.5' "$cli" cs csib --zone "UTM North (WGS 84)" "Zone 33N" "$work/x.blb" --version 2
expect 1 'no zone' "$cli" cs csib --zone "UTM North (WGS 84)" "Zone 99N" "$work/x.blb"
expect 1 'no coordinate system could be taken' "$cli" cs csib --dc "$work/missing.dc" "$work/x.blb"
expect 1 'LAT and LON are degrees' "$cli" cs transform "$work/utm.blb" north 15 0
expect 1 'LAT and LON are degrees' "$cli" cs transform "$work/utm.blb" 95 15 0
printf 'not a csib' >"$work/junk.blb"
expect 1 'is not a CSIB' "$cli" cs show "$work/junk.blb"
expect 1 'it is a device, not a regular file' "$cli" cs show /dev/zero
head -c 40000 /dev/zero >"$work/large.blb"
expect 1 'larger than a CSIB can be' "$cli" cs show "$work/large.blb"
expect 1 'larger than a CSIB can be' "$cli" cs transform "$work/large.blb" 52 15 0
expect 1 'unknown command' "$cli" cs frobnicate
expect 1 'Usage' "$cli" cs

# Subgrids made from PROJ's EGM96 model, embedded into a CSIB 10.50 and applied to heights.
expect 0 '^Largest interpolation error: 0\.[0-9]{4} m$' "$cli" cs subgrid --geoid egm96_15.gtx --area 52 53 13 14 "$work/berlin.sgd"
expect 0 '^Nodes: [0-9]+ x [0-9]+ \((10[0-2][0-9]|9[0-9][0-9]) bytes\)$' "$cli" cs subgrid --geoid /usr/share/proj/egm96_15.gtx --area 52 53 13 14 "$work/berlin.sgd"
[ "$(stat -c %s "$work/berlin.sgd")" -le 1026 ] || fail "the subgrid is larger than 1026 bytes"
# --picture: the heights over the area with the nodes and the largest error, as SVG or PNG.
expect 0 '^Largest interpolation error' "$cli" cs subgrid --geoid egm96_15.gtx --area 52 53 13 14 "$work/b.sgd" --picture "$work/b.svg"
nodes=$(grep -o '<g id="nodes"[^>]* data-values="[^"]*"' "$work/b.svg" | sed 's/.*data-values="//; s/"$//')
read -r rows columns < <(sed -n 's/^Nodes: \([0-9]*\) x \([0-9]*\).*/\1 \2/p' <<<"$("$cli" cs subgrid --geoid egm96_15.gtx --area 52 53 13 14 "$work/b.sgd")")
[ "$(wc -w <<<"$nodes")" -eq $((rows * columns)) ] || fail "subgrid picture: not $rows x $columns nodes"
case "$nodes" in "13,52 "*" 14,53") ;; *) fail "subgrid picture: nodes not on the area's corners" ;; esac
grep -q '<g id="largest error"' "$work/b.svg" || fail "subgrid picture: no largest error"
if [ -e "$build/librigwell-desktop.so" ]; then
    expect 0 '^Largest' "$cli" cs subgrid --geoid egm96_15.gtx --area 52 53 13 14 "$work/b.sgd" --picture "$work/b.png"
    [ "$(head -c 8 "$work/b.png" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "subgrid picture: no PNG"
fi
# cs show --picture: the zone's area of use, its corners the zone's bounding box.
"$cli" cs csib --epsg 27700 "$work/bng10.blb" --version 10.5 || fail "csib of EPSG:27700 at 10.5"
expect 0 '^Zone: OSGB36' "$cli" cs show "$work/bng10.blb" --picture "$work/bng.svg"
grep -q '<g id="area" class="area" data-values="-9,49.75 2.01,49.75 2.01,61.01 -9,61.01"' "$work/bng.svg" ||
    fail "cs show --picture: the area is not the bounding box: $(grep -o '<g id="area"[^>]*' "$work/bng.svg")"
grep -q '<g id="central meridian" class="reference" data-values="-2,' "$work/bng.svg" || fail "no central meridian"
expect 0 '^Geoid: egm96_15' bash -c "'$cli' cs csib --dc '$dc/utm_site.dc' '$work/e.blb' --version 10.5 --subgrid '$work/berlin.sgd' && '$cli' cs show '$work/e.blb'"
expect 0 '^Embedded Geoid Grid Extents$' "$cli" cs show "$work/e.blb"
expect 0 '^Maximum Longitude:  14°00'"'"'00\.0000"East$' "$cli" cs show "$work/e.blb"
# EGM96 puts the geoid about 39 m above the ellipsoid at Berlin.
expect 0 '^Height: 6[01]\.[0-9]{3}$' "$cli" cs transform "$work/e.blb" 52.5 13.4 100
expect 1 'crosses the antimeridian' "$cli" cs subgrid --geoid egm96_15.gtx --area -20 -15 175 -178 "$work/x.sgd"
expect 1 'crosses a pole' "$cli" cs subgrid --geoid egm96_15.gtx --area 85 95 0 10 "$work/x.sgd"
expect 1 'no such geoid model' "$cli" cs subgrid --geoid "$work/none.gtx" --area 0 1 0 1 "$work/x.sgd"
cp /usr/share/proj/egm96_15.gtx "$work/with blank.gtx"
expect 1 'blanks or quotes' "$cli" cs subgrid --geoid "$work/with blank.gtx" --area 0 1 0 1 "$work/x.sgd"
expect 1 'not a geoid model' "$cli" cs subgrid --geoid "$src/examples/dc/RGWDemo.sgd" --area 0 1 0 1 "$work/x.sgd"
expect 1 'Usage' "$cli" cs subgrid --geoid egm96_15.gtx --area 0 1 0 "$work/x.sgd"
[ ! -e "$work/x.sgd" ] || fail "a refused subgrid was written"
expect 1 'needs --version 10\.5' "$cli" cs csib --dc "$dc/utm_site.dc" "$work/x.blb" --subgrid "$work/berlin.sgd"
expect 1 'not a geoid grid file' "$cli" cs csib --dc "$dc/utm_site.dc" "$work/x.blb" --version 10.5 --subgrid "$work/junk.blb"

# The database path and the geoid grid folder come from the program's settings when they are set.
mkdir -p "$XDG_CONFIG_HOME/Veradyn" "$work/empty-geoids"
printf '[Coordinate%%20Systems]\nDatabase=%s\nGeoid%%20Folder=%s\n' "$work/not-a-folder/x/coordsys.db" \
    "$work/empty-geoids" >"$XDG_CONFIG_HOME/Veradyn/Rigwell.ini"
touch "$work/not-a-folder"
expect 1 "cannot create the coordinate system database $work/not-a-folder/x/coordsys\\.db" "$cli" cs groups
expect 1 '\(80041a26\)' "$cli" cs csib --dc "$dc/grid_geoid_site.dc" "$work/d.blb" --version 10.5
expect 0 '' "$cli" cs csib --dc "$dc/utm_site.dc" "$work/d.blb"

# An empty database file is seeded again, not refused.
: >"$work/empty.db"
printf '[Coordinate%%20Systems]\nDatabase=%s\n' "$work/empty.db" >"$XDG_CONFIG_HOME/Veradyn/Rigwell.ini"
expect 0 '^UTM North \(WGS 84\)$' "$cli" cs groups

finish cs_commands
