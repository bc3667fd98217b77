#!/usr/bin/env python3
"""Runs the hazard data benchmarks several times and prints each performance goal as the ratio of two medians
measured in the same run, beside its target.   bench/goals.py [BUILD_DIR] [REPETITIONS]"""
import json
import subprocess
import sys

build = sys.argv[1] if len(sys.argv) > 1 else "build"
repetitions = sys.argv[2] if len(sys.argv) > 2 else "9"

# (goal, numerator, denominator, target)
GOALS = [
    ("layer build / plain read + decode, 0.0553 deg box, 1M polygons", "BM_Build", "BM_PlainReadAndDecode", 1.2),
    ("  floor of the box query text: its rows read + plain decode, no model / plain read + decode",
     "BM_BoxQueryPlainDecode", "BM_PlainReadAndDecode", None),
    ("  (for comparison: the box query alone, nothing read / plain read + decode)", "BM_BoxQueryOnly",
     "BM_PlainReadAndDecode", None),
    ("10 % pan / fresh build of the same box", "BM_BuildPanReuse", "BM_BuildPanFresh", 0.35),
    ("  floor of the box query text: panned rows read + plain decode of the new ones / fresh build",
     "BM_PanQueryPlainDecode", "BM_BuildPanFresh", None),
    ("  (for comparison: the box query alone / fresh build)", "BM_BoxQueryOnly", "BM_BuildPanFresh", None),
    ("build on the tool's database / on a Z-ordered copy", "BM_Build", "BM_BuildZOrderedCopy", 1.2),
    ("  (for comparison: on a copy in no spatial order / Z-ordered)", "BM_BuildShuffledCopy", "BM_BuildZOrderedCopy",
     None),
    ("centre lookup / linear scan of all polygons, ~100k polygons", "BM_CentreLookup", "BM_CentreLookupLinearScan",
     0.05),
]
# Measured over the whole app by bench/app/frame-times.sh, which prints them with their goals.
NOT_MEASURED = [
    ("peak RSS above the empty-layer baseline / decoded visible geometry", 3.0),
    ("worst frame while a 100k-polygon layer arrives / bare GL draw of its triangles", 1.5),
]

# Only the benchmarks the goals read: the others print their own ratios once in `make bench`.
names = sorted({name for _, num, den, _ in GOALS for name in (num, den)})
out = subprocess.run([f"{build}/bench/hazard_data_bench", f"--benchmark_repetitions={repetitions}",
                      f"--benchmark_filter=^({'|'.join(names)})$",
                      "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                     check=True, capture_output=True, text=True).stdout
medians = {b["run_name"]: b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
           for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"}

print(f"Goals (medians of {repetitions} repetitions, one process):")
for goal, num, den, target in GOALS:
    if num not in medians or den not in medians:
        print(f"  {goal:<92} not in this build")
        continue
    ratio = medians[num] / medians[den]
    verdict = "" if target is None else ("  met" if ratio <= target else "  NOT met")
    goal_text = "" if target is None else f" goal <= {target}"
    print(f"  {goal:<92} {medians[num]:9.3f} / {medians[den]:9.3f} ms = {ratio:6.3f}{goal_text}{verdict}")
for goal, target in NOT_MEASURED:
    print(f"  {goal:<92} see bench/app/frame-times.sh, goal <= {target}")
