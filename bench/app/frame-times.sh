#!/usr/bin/env bash
# Frame times of the whole app over a large synthetic flood layer: opens the hazard map screen on it, lets its
# meshes build, drags the map so they build again for the new area, and prints the figures of the frames from the
# screen's opening on. The window runs under Xvfb, so drawing is the machine's software GL; the tile host answers
# 404, so the map shows no tiles.
#   bench/app/frame-times.sh [BUILD_DIR]   (POLYGONS, DENSITY, SIZE and KEEP=dir override the defaults)
set -euo pipefail

build=${1:-build}
polygons=${POLYGONS:-30000}
density=${DENSITY:-300}
size=${SIZE:-1280x720}
work=$(mktemp -d)
server=
trap '[[ -n "$server" ]] && kill "$server"; rm -rf "$work"' EXIT

source "$(dirname "$0")/empty-tile-host.sh"

mkdir -p "$work/data/db/1"
"$build/tools/hazardmap-data/hazardmap-data" synth "$work/data/db/1/1.db" --polygons "$polygons" \
    --density "$density" --seed 1 >/dev/null
cat >"$work/run.json" <<'JSON'
[{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 5},
 {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 240},
 {"drag": [[640, 360], [540, 360]], "seconds": 0.3}, {"frames": 150}, {"quit": true}]
JSON
xvfb-run -a -s "-screen 0 ${size}x24" "$build/src/app/hazardmap" --size "$size" --data-dir "$work/data" \
    --layers 1 --location 139.84734,35.74321 --zoom 13 --tile-host "http://127.0.0.1:$port" \
    --frame-log "$work/frames.txt" --script "$work/run.json" >"$work/app.out" 2>&1

# Frame 160 is the first of the hazard map screen; its layer arrives a few frames later.
python3 - "$work/frames.txt" <<'PY'
import sys
frames = [float(line) for line in open(sys.argv[1]) if line.strip()][160:]
ordered = sorted(frames)
p99 = ordered[int(0.99 * (len(ordered) - 1))]
print(f"frames {len(frames)}: max {ordered[-1]:.1f} ms, p99 {p99:.1f} ms, mean {sum(frames) / len(frames):.1f} ms, "
      f"over 33 ms: {sum(1 for f in frames if f > 33)}")
PY
if [[ -n "${KEEP:-}" ]]; then cp "$work/frames.txt" "$work/app.out" "$KEEP/"; fi
