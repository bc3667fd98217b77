#!/usr/bin/env bash
# Frame times and peak memory of the whole app over a large synthetic flood layer: opens the hazard map screen on
# it, lets its meshes build, drags the map so they build again for the new area, and prints the frames in which the
# layer arrives and builds apart from the idle ones. The worst build frame is set beside a bare GL draw of the
# layer's triangles at the same size; the peak memory above a run whose layer shows nothing, beside the geometry
# the layer decodes (for this layer and for a small one), and above a run whose layer shows one polygon: what the
# first draws of any layer cost, whatever its size. The window runs under Xvfb, so drawing is the machine's
# software GL; the tile host answers 404, so the map shows no tiles.
#   bench/app/frame-times.sh [BUILD_DIR]
#   (POLYGONS and DENSITY: the large layer, about 100,000 polygons in view by default; SMALL_POLYGONS and
#    SMALL_DENSITY: the small one, about 3,000; RUNS: repetitions, whose medians are printed, 3 by default; SIZE;
#    KEEP=dir keeps the frame logs)
set -euo pipefail

build=${1:-build}
polygons=${POLYGONS:-130000}
density=${DENSITY:-3250}
small_polygons=${SMALL_POLYGONS:-4000}
small_density=${SMALL_DENSITY:-100}
runs=${RUNS:-3}
size=${SIZE:-1280x720}
centre=139.84734,35.74321
nowhere=139.0,35.0  # no polygon of the layer lies there: the empty-layer baseline
work=$(mktemp -d)
server=
trap '[[ -n "$server" ]] && kill "$server"; rm -rf "$work"' EXIT

source "$(dirname "$0")/empty-tile-host.sh"

cat >"$work/run.json" <<'JSON'
[{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 5},
 {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 240},
 {"drag": [[640, 360], [540, 360]], "seconds": 0.3}, {"frames": 150}, {"quit": true}]
JSON

# synth NAME POLYGONS DENSITY: the database of the run NAME, in NAME/db/1/1.db.
synth() {
    mkdir -p "$work/$1/db/1"
    "$build/tools/hazardmap-data/hazardmap-data" synth "$work/$1/db/1/1.db" --polygons "$2" --density "$3" \
        --seed 1 >/dev/null
}

# run NAME LOCATION: the app over the data folder NAME, RUNS times; frames in NAME-K.frames, peak RSS (KiB) in
# NAME-K.rss.
run() {
    local name=$1
    for k in $(seq "$runs"); do
        xvfb-run -a -s "-screen 0 ${size}x24" /usr/bin/time -f "%M" -o "$work/$name-$k.rss" \
            "$build/src/app/hazardmap" --size "$size" --data-dir "$work/$name" --layers 1 --location "$2" \
            --zoom 13 --tile-host "http://127.0.0.1:$port" --frame-log "$work/$name-$k.frames" \
            --script "$work/run.json" >"$work/$name-$k.out" 2>&1
    done
}

# The empty run's database with its polygon nearest the centre moved beside the empty run's place (clear of the
# map's arrow), the layer's stored extent widened to hold it: the layer shows that one polygon there, and the
# database keeps its size and density.
one_polygon() {
    mkdir -p "$work/one/db/1"
    cp "$work/empty/db/1/1.db" "$work/one/db/1/1.db"
    python3 - "$work/one/db/1/1.db" "$centre" "$nowhere" <<'PY'
import sqlite3, struct, sys
(lon, lat), (to_lon, to_lat) = (map(float, a.split(",")) for a in sys.argv[2:4])
db = sqlite3.connect(sys.argv[1])
rid, vtx, min_lon, max_lon, min_lat, max_lat = db.execute(
    "SELECT rid, vtx, r.min_lon, r.max_lon, r.min_lat, r.max_lat FROM poly_rtree r JOIN poly ON poly.rowid = rid "
    "WHERE layerId = 1 ORDER BY abs((r.min_lon + r.max_lon) / 2 - ?) + abs((r.min_lat + r.max_lat) / 2 - ?) "
    "LIMIT 1",
    (lon, lat)).fetchone()
dx, dy = to_lon + 0.005 - (min_lon + max_lon) / 2, to_lat + 0.005 - (min_lat + max_lat) / 2
coords = struct.unpack(f"<{len(vtx) // 8}d", vtx)
moved = [c + (dx if i % 2 == 0 else dy) for i, c in enumerate(coords)]
box = (min_lon + dx, max_lon + dx, min_lat + dy, max_lat + dy)
db.execute("UPDATE poly SET vtx = ?, min_lon = ?, max_lon = ?, min_lat = ?, max_lat = ? WHERE rowid = ?",
           (struct.pack(f"<{len(moved)}d", *moved), *box, rid))
db.execute("UPDATE poly_rtree SET min_lon = ?, max_lon = ?, min_lat = ?, max_lat = ? WHERE rid = ?", (*box, rid))
for key, value in (("min_lon", box[0]), ("max_lon", box[1]), ("min_lat", box[2]), ("max_lat", box[3])):
    widest = min if key.startswith("min") else max
    db.execute("UPDATE layer_meta SET value = ? WHERE layerId = 1 AND key = ?", (widest(value, db.execute(
        "SELECT value FROM layer_meta WHERE layerId = 1 AND key = ?", (key,)).fetchone()[0]), key))
db.commit()
half = 0.0552777 / 2
shown = db.execute("SELECT count(*) FROM poly_rtree WHERE min_lon <= ? AND max_lon >= ? AND min_lat <= ? AND "
                   "max_lat >= ?", (to_lon + half, to_lon - half, to_lat + half, to_lat - half)).fetchone()[0]
if shown != 1:
    sys.exit(f"the one-polygon layer shows {shown} polygons")
PY
}

synth large "$polygons" "$density"
synth small "$small_polygons" "$small_density"
synth empty "$small_polygons" "$small_density"
one_polygon
run large "$centre"
run small "$centre"
run empty "$nowhere"
run one "$nowhere"

# The polygons the build decodes for the first view: the largest area box around the centre.
geometry() {
    python3 - "$work/$1/db/1/1.db" "$centre" <<'PY'
import sqlite3, sys
lon, lat = map(float, sys.argv[2].split(","))
half = 0.0552777 / 2
row = sqlite3.connect(sys.argv[1]).execute(
    "SELECT count(*), sum(length(vtx)) / 16 * 12 + sum(length(tri_idx)), sum(length(tri_idx)) / 12 FROM poly "
    "WHERE layerId = 1 AND rowid IN (SELECT rid FROM poly_rtree WHERE min_lon <= ? AND max_lon >= ? AND "
    "min_lat <= ? AND max_lat >= ?)", (lon + half, lon - half, lat + half, lat - half)).fetchone()
print(*row)
PY
}
read -r large_count large_bytes large_triangles < <(geometry large)
read -r small_count small_bytes _ < <(geometry small)

bare=$(BARE_GL_TRIANGLES=$large_triangles xvfb-run -a -s "-screen 0 ${size}x24" "$build/bench/platform_qt_bench" \
    --benchmark_filter=BM_BareGlDraw --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json | python3 -c '
import json, sys
print(next(b["real_time"] for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"))')

python3 - "$work" "$runs" "$bare" "$large_count" "$large_bytes" "$large_triangles" "$small_count" "$small_bytes" <<'PY'
import statistics, sys
work, runs, bare = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
large_count, large_bytes, large_triangles, small_count, small_bytes = map(int, sys.argv[4:])
median = statistics.median

# Frame 160 is the first of the hazard map screen: from there on the large run's layer arrives and builds, twice
# (at the opening and after the drag), while the same frames of the empty run show what the app costs idle.
def frames(name, k):
    return [float(line) for line in open(f"{work}/{name}-{k}.frames") if line.strip()][160:]

def figures(name):
    runs_figures = []
    for k in range(1, runs + 1):
        ordered = sorted(frames(name, k))
        runs_figures.append((ordered[-1], ordered[int(0.99 * (len(ordered) - 1))], statistics.mean(ordered)))
    return [median(f[i] for f in runs_figures) for i in range(3)]

def describe(name):
    worst, p99, mean = figures(name)
    return f"max {worst:.1f} ms, p99 {p99:.1f} ms, mean {mean:.1f} ms"

print(f"layer of {large_count} polygons, {large_triangles} triangles in view; medians of {runs} runs")
print(f"  frames from the screen's opening, layer building  {describe('large')}")
print(f"  the same frames, layer showing nothing (idle)      {describe('empty')}")
print(f"  bare GL draw of the layer's triangles               {bare:.1f} ms (median of 5)")
rss = {name: median(int(open(f"{work}/{name}-{k}.rss").read().split()[-1]) * 1024 for k in range(1, runs + 1))
       for name in ("large", "small", "empty", "one")}
print(f"  fixed cost of drawing any layer (peak RSS, one-polygon layer above the empty one): "
      f"{(rss['one'] - rss['empty']) / 2**20:.1f} MiB")
print(f"Goals (medians of {runs} runs):")
worst = figures("large")[0]
ratio = worst / bare
print(f"  worst frame while the layer arrives and builds / bare GL draw: {worst:.1f} / {bare:.1f} ms = "
      f"{ratio:.2f}, goal <= 1.5{'  met' if ratio <= 1.5 else '  NOT met'}")
for name, count, geometry in (("large", large_count, large_bytes), ("small", small_count, small_bytes)):
    above = rss[name] - rss["empty"]
    ratio = above / geometry
    print(f"  peak RSS above the empty layer / decoded geometry, {count} polygons: {above / 2**20:.0f} / "
          f"{geometry / 2**20:.1f} MiB = {ratio:.1f}, goal <= 3{'  met' if ratio <= 3 else '  NOT met'}")
    above_one = rss[name] - rss["one"]
    print(f"    comparison, above the one-polygon layer instead: {above_one / 2**20:.0f} / "
          f"{geometry / 2**20:.1f} MiB = {above_one / geometry:.1f}")
PY
if [[ -n "${KEEP:-}" ]]; then cp "$work"/*.frames "$work"/*.rss "$work"/*.out "$KEEP/"; fi
