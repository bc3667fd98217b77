#!/usr/bin/env bash
# Frame times of the camera view while the device turns at 90 degrees a second, beside the same run with the map
# alone on the screen, and their ratio. Two scenes: the sample flood layer with the shelters (the flood-depth display:
# water, bar, figure) and the sample landslide zones with the shelters at zoom 17 (areas, icons and the grid on the
# ground). The window runs under Xvfb, so drawing is the machine's software GL; the tile host answers 404, so the
# map shows no tiles. The camera picture is the view's clear colour until the view has a camera feed.
#   bench/app/camera-view-frame-times.sh [BUILD_DIR]   (SIZE and KEEP=dir override the defaults)
set -euo pipefail

build=${1:-build}
size=${SIZE:-1280x720}
work=$(mktemp -d)
server=
trap '[[ -n "$server" ]] && kill "$server"; rm -rf "$work"' EXIT

source "$(dirname "$0")/empty-tile-host.sh"

# Four seconds of turning, a quarter turn each second, after the layers have built.
cat >"$work/run.json" <<'JSON'
[{"frames": 150}, {"click": "InitWindow/Canvas/NextButton"}, {"frames": 5},
 {"click": "TopMenuWindow/Canvas/MenuButtons/MenuButton0"}, {"frames": 240},
 {"pose": {"heading": 90}, "seconds": 1}, {"pose": {"heading": 180}, "seconds": 1},
 {"pose": {"heading": 270}, "seconds": 1}, {"pose": {"heading": 359}, "seconds": 1}, {"quit": true}]
JSON

run() {  # name split layers zoom location
    rm -rf "$work/data"
    xvfb-run -a -s "-screen 0 ${size}x24" "$build/src/app/hazardmap" --size "$size" --data-dir "$work/data" \
        --split "$2" --layers "$3" --location "$5" --zoom "$4" --lang English \
        --tile-host "http://127.0.0.1:$port" --frame-log "$work/$1.txt" --script "$work/run.json" >"$work/$1.out" 2>&1
}

# The flood scene at the start location, in a deep class; the landslide one beside a zone.
for scene in "flood 1,3 13 139.84734,35.74321" "landslide 2,3 17 139.8409,35.7421"; do
    read -r name layers zoom location <<<"$scene"
    run "$name-ar" ar "$layers" "$zoom" "$location"
    run "$name-map" map "$layers" "$zoom" "$location"
    python3 - "$name" "$work/$name-ar.txt" "$work/$name-map.txt" <<'PY'
import sys
def figures(path):
    frames = [float(line) for line in open(path) if line.strip()][-120:]
    ordered = sorted(frames)
    return ordered[-1], ordered[int(0.99 * (len(ordered) - 1))], sum(frames) / len(frames), sum(f > 33 for f in frames)
ar, plain = figures(sys.argv[2]), figures(sys.argv[3])
for label, f in (("camera view", ar), ("map alone  ", plain)):
    print(f"{sys.argv[1]:9} {label}: max {f[0]:.1f} ms, p99 {f[1]:.1f} ms, mean {f[2]:.1f} ms, over 33 ms: {f[3]}")
print(f"{sys.argv[1]:9} ratio camera view / map alone: mean {ar[2] / plain[2]:.2f}, p99 {ar[1] / plain[1]:.2f}")
PY
done
if [[ -n "${KEEP:-}" ]]; then cp "$work"/*.txt "$work"/*.out "$KEEP/"; fi
