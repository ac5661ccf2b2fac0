#!/usr/bin/env bash
# Builds the release preset, runs the benchmarks and the game's own run report,
# and writes the performance table of README.md (figure, today, aim).
# Render figures need a display (DISPLAY set); without one they are left out.
# Timings are CPU time per iteration, so other work on the machine matters less.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what runs here: the game and the benchmarks, not the tests.
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-4}" --target vantage bench_engine bench_physics bench_level \
  bench_render
BIN=build/release
OUT=build/bench-results
mkdir -p "$OUT"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

run() {  # name filter
  "$BIN/bench/$1" --benchmark_filter="$2" --benchmark_format=console \
    --benchmark_out="$OUT/$1.json" --benchmark_out_format=json
}
run bench_engine 'BM_FrameLoop'
run bench_physics 'BM_Raycast|BM_StepRagdolls|BM_NavBake|BM_NavLoad'
run bench_level 'BM_LevelFrame|BM_ShippedLevelFrame|BM_LevelFirstFrame'

# The game's own report: first-frame time and peak memory of each level, headless.
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
: > "$OUT/levels.jsonl"
# Three runs each: the first-frame time is wall time, so the best run counts.
for level in $(seq 1 15); do
  for run in 1 2 3; do
    "$BIN/app/vantage" --headless --level "$level" --frames 60 --seed 1 --data-dir "$DATA" \
      --report json 2>/dev/null | grep '^{' | tail -1 >> "$OUT/levels.jsonl"
  done
done
if [ -n "${DISPLAY:-}" ]; then
  LP_NUM_THREADS=2 "$BIN/bench/bench_render" --benchmark_format=console \
    --benchmark_out="$OUT/bench_render.json" --benchmark_out_format=json || true
  # Two rasteriser threads stand in for a two-core phone.
  LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 "$BIN/app/vantage" --level 3 --frames 300 --seed 1 \
    --data-dir "$DATA" --report json 2>/dev/null | grep '^{' | tail -1 > "$OUT/windowed.json" || true
fi

python3 - "$OUT" <<'PY'
import json, os, re, sys
out = sys.argv[1]

def bench(file):
    path = os.path.join(out, file)
    if not os.path.exists(path):
        return {}
    runs = json.load(open(path))["benchmarks"]
    return {r["name"]: r for r in runs if r.get("run_type", "iteration") == "iteration"}

def per(unit, r):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return r["cpu_time"] * scale[r["time_unit"]] / scale[unit]

engine, physics, level = bench("bench_engine.json"), bench("bench_physics.json"), bench("bench_level.json")
render = bench("bench_render.json")
rows = []
def row(figure, today, aim):
    rows.append(f"| {figure} | {today} | {aim} |")

if "BM_ShippedLevelFrame/3" in level:
    row("One 1/60 s frame of level 3, headless", f"{per('us', level['BM_ShippedLevelFrame/3']):.0f} µs", "< 100 µs")
for n in (10, 100, 300, 1000):
    r = level.get(f"BM_LevelFrame/{n}")
    if r:
        row(f"Frame cost per character, {n} characters", f"{per('us', r) / n:.1f} µs", "< 5 µs")
if "BM_FrameLoop/10000" in engine:
    row("Frame loop per trivial component (10,000)", f"{per('ns', engine['BM_FrameLoop/10000']) / 10000:.1f} ns", "< 5 ns")
if "BM_RaycastEngine" in physics:
    row("1,000 rays of 150 m over 500 boxes", f"{per('us', physics['BM_RaycastEngine']):.0f} µs", "—")
if "BM_NavBake" in physics and "BM_NavLoad" in physics:
    row("Navigation mesh of a 200 m city: baked / loaded from its file",
        f"{per('ms', physics['BM_NavBake']):.0f} ms / {per('ms', physics['BM_NavLoad']):.1f} ms", "load in ms")
if "BM_StepRagdolls/20" in physics:
    row("One physics step, 20 falling ragdolls", f"{per('us', physics['BM_StepRagdolls/20']):.0f} µs", "—")
reports = [json.loads(l) for l in open(os.path.join(out, "levels.jsonl")) if l.strip()]
best = {}
for r in reports:
    if "first_frame_ms" in r:
        best[r["level"]] = min(best.get(r["level"], 1e9), r["first_frame_ms"])
firsts = list(best.values())
peaks = [r["peak_rss_mb"] for r in reports if "peak_rss_mb" in r]
if firsts:
    row("First frame after start, slowest of the 15 levels (best of 3 runs)", f"{max(firsts):.0f} ms", "< 150 ms")
if peaks:
    row("Peak resident memory of a headless level, largest", f"{max(peaks):.0f} MB", "< 40 MB")
def first(prefix):  # names carry their run options after the benchmark's own
    return next((r for name, r in render.items() if name.split("/")[0] == prefix), None)
frame, scoped = first("BM_RenderFrame"), first("BM_RenderScoped")
flashes = [r for name, r in render.items() if name.startswith("BM_RenderHitFlash/") and "fps" in r]
if frame and "fps" in frame:
    row("Render bench frames per second, LP_NUM_THREADS=2", f"{frame['fps']:.0f} fps", "60 fps")
if frame and "renderCpuMs" in frame:
    row("Render bench render CPU per frame on the main thread", f"{frame['renderCpuMs']:.1f} ms", "< 2 ms")
if scoped and "fps" in scoped:
    row("Render bench through the scope, frames per second", f"{scoped['fps']:.0f} fps", "60 fps")
if flashes:
    row("Render bench with a hit's flash shown, frames per second (slowest flash)",
        f"{min(r['fps'] for r in flashes):.0f} fps", "—")
win = os.path.join(out, "windowed.json")
if os.path.exists(win) and os.path.getsize(win):
    w = json.load(open(win))
    if "frame_ms" in w:
        row("Windowed level 3 frames per second, LP_NUM_THREADS=2", f"{1000 / w['frame_ms']:.0f} fps", "60 fps")
        row("Windowed level 3 CPU per frame, every thread (rasteriser too)", f"{w['frame_cpu_ms']:.1f} ms", "—")
        row("Windowed level 3 render CPU per frame on the main thread", f"{w['render_cpu_ms']:.1f} ms", "< 2 ms")
    if "screens_shaded" in w:
        row("Windowed level 3 triangles and screens of pixels rasterised per frame",
            f"{w['triangles']} and {w['screens_shaded']:.1f}", "—")
    if "peak_rss_mb" in w:
        row("Peak resident memory of windowed level 3", f"{w['peak_rss_mb']:.0f} MB", "< 120 MB")
    if "own_peak_rss_mb" in w:
        row("Windowed level 3 less the GL driver's mapped code (driver's share)",
            f"{w['own_peak_rss_mb']:.0f} MB ({w['driver_lib_rss_mb']:.0f} MB)", "—")

table = "\n".join(["| figure | today | aim |", "|---|---|---|"] + rows)
readme = open("README.md").read()
block = "<!-- bench:begin -->\n" + table + "\n<!-- bench:end -->"
if "<!-- bench:begin -->" in readme:
    readme = re.sub(r"<!-- bench:begin -->.*?<!-- bench:end -->", lambda m: block, readme, flags=re.S)
else:
    readme = readme.replace("## For maintainers", "## Performance\n\nWritten by `scripts/bench.sh` on the machine that ran it.\n\n" + block + "\n\n## For maintainers")
open("README.md", "w").write(readme)
print(table)
PY
