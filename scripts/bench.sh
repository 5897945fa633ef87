#!/usr/bin/env bash
# Builds the release preset, runs every benchmark (Google Benchmark, JSON reports) and the
# sweep agreement check, times the program's own start-up, and prints each figure against the
# game's target as "name: measured / target = ratio (PASS|MISS)". A miss never fails the
# script: it exits non-zero only when something cannot be built or run.
# Usage: scripts/bench.sh          (BENCH_BUILD_DIR=<dir> uses that build tree instead of the
#                                   preset's build/release; the JSON reports stay in it;
#                                   BENCH_STAGEGEN=1 also times stagegen remaking the 300
#                                   stages with 20 runs each on every core, several minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

command -v python3 >/dev/null || { echo "bench: python3 is needed to read the reports" >&2; exit 2; }

targets=(bench_physics bench_sweep_reference sweep_agreement bench_game bench_prefs bench_menu bench_draw volley stagegen)
if [ -n "${BENCH_BUILD_DIR:-}" ]; then
  build="$BENCH_BUILD_DIR"
  cmake --preset release -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target "${targets[@]}" -j "$(nproc)" >&2
else
  build="$root/build/release"
  cmake --preset release -G Ninja >/dev/null
  cmake --build --preset release --target "${targets[@]}" -j "$(nproc)" >&2
fi
bin="$build/bench"
out="$build/bench-results"
mkdir -p "$out"

run() {  # name, program, extra arguments...
  local name="$1" program="$2"
  shift 2
  echo "bench: running $name" >&2
  "$program" --benchmark_format=json "$@" >"$out/$name.json"
}

run physics "$bin/bench_physics" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run sweep_reference "$bin/bench_sweep_reference" --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true
run game "$bin/bench_game" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run prefs "$bin/bench_prefs" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run menu "$bin/bench_menu" --benchmark_filter='BM_SceneChange|BM_GridScrollFrame' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run draw "$bin/bench_draw" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
# The start-up paints the sprites once for the process: each run is a process of its own.
for i in 1 2 3; do
  VOLLEY_BENCH_ASSETS="$root/assets" run "menu_startup_$i" "$bin/bench_menu" \
    --benchmark_filter=BM_StartUpToFirstMenuFrame
done

echo "bench: checking the sweep against Box2D" >&2
"$bin/sweep_agreement" >"$out/sweep_agreement.txt" || true

# The whole program, from nothing to its first Game-scene frame: a fresh profile folder each
# time, as on a first start.
runs=20
echo "bench: starting the program $runs times" >&2
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
program=("$build/src/volley" --headless --stage 1 --frames 1 --assets "$root/assets")
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs "$runs" --export-json "$out/startup.json" \
    --prepare "rm -rf '$scratch/data'" "${program[*]} --data-dir '$scratch/data'" >&2
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"]*1e3)' \
    "$out/startup.json" >"$out/startup_ms.txt"
else
  : >"$out/startup_ns.txt"
  for _ in $(seq "$runs"); do
    rm -rf "$scratch/data"
    start=$(date +%s%N)
    "${program[@]}" --data-dir "$scratch/data" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $((end - start)) >>"$out/startup_ns.txt"
  done
  sort -n "$out/startup_ns.txt" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] / 1e6 }' \
    >"$out/startup_ms.txt"
fi

rm -f "$out/stagegen_s.txt"
if [ "${BENCH_STAGEGEN:-}" = 1 ]; then
  echo "bench: stagegen remaking stages 8-307 on $(nproc) threads" >&2
  made="$scratch/stages"
  mkdir -p "$made"
  start=$(date +%s%N)
  "$build/src/stagegen" --stages 8-307 --runs 20 --out "$made" >&2
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 ))" | awk '{ print $1 / 1000 }' >"$out/stagegen_s.txt"
fi

python3 - "$out" <<'EOF'
import json, os, re, sys

out = sys.argv[1]
UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class Unmeasured(Exception):
    pass


def load(name):
    with open(os.path.join(out, name + ".json")) as f:
        return json.load(f)["benchmarks"]


def median(benchmarks, name):
    """The median aggregate of a benchmark (or its only run)."""
    for b in benchmarks:
        if b["run_name"] == name and b.get("error_occurred"):
            raise Unmeasured(f"{name}: {b.get('error_message', 'failed')}")
    for b in benchmarks:
        if b["run_name"] == name and b.get("aggregate_name") == "median":
            return b
    for b in benchmarks:
        if b["run_name"] == name and b.get("run_type") == "iteration":
            return b
    raise Unmeasured(f"{name}: no result")


def ns(b):
    return b["real_time"] * UNIT[b["time_unit"]]


def line(name, measure, target, unit, at_least, fmt="{:.3g}"):
    try:
        measured = measure()
    except Unmeasured as e:
        print(f"{name}: not measured / {fmt.format(target)}{unit} (MISS: {e})")
        return
    ratio = measured / target
    ok = ratio >= 1 if at_least else ratio <= 1
    m, t = fmt.format(measured), fmt.format(target)
    print(f"{name}: {m}{unit} / {t}{unit} = {ratio:.2f} ({'PASS' if ok else 'MISS'})")


def details(text):
    try:
        print(text())
    except Unmeasured as e:
        print(f"(not measured: {e})")


sweep = load("sweep_reference")
game = load("game")
prefs = load("prefs")
menu = load("menu")
draw = load("draw")
menu_startups = [load(f"menu_startup_{i}") for i in (1, 2, 3)]


def per_sweep(name):
    return ns(median(sweep, name)) / 1000


def frame(n):
    return ns(median(game, f"BM_FrameWithBallsInFlight/{n}/iterations:300")) / 1e6


def in_flight(n):
    return median(game, f"BM_FrameWithBallsInFlight/{n}/iterations:300")["in_flight"]


def replay():
    return median(game, "BM_ReplayStage/real_time")


def bot():
    return median(game, "BM_BotRunStages1To7/min_time:2.000/real_time")


def audio(key=None):
    b = median(game, "BM_AudioOfAFrameWithBallsInFlight/1000/iterations:3000/manual_time")
    return b[key] if key else ns(b) / 1e3


def build(n, items=False):
    name = "BM_BuildFieldWithItems" if items else "BM_BuildField"
    return ns(median(game, f"{name}/{n}/manual_time")) / 1e6


def guide(name):
    return ns(median(game, name)) / 1e3


def startup_in_process():
    return ns(median(game, "BM_StartupToFirstGameFrame/manual_time")) / 1e6


def prefs_op(name, iterations=20000):
    return median(prefs, f"{name}/iterations:{iterations}/manual_time")


def prefs_writes(name="BM_PrefsWrites"):
    return prefs_op(name, 100000)


text = open(os.path.join(out, "sweep_agreement.txt")).read()
m = re.search(r"^agreement (\S+) sweeps (\d+) same (\d+) grazes (\d+) disagreements (\d+)$",
              text, re.M)


def agreement():
    if not m:
        raise Unmeasured("the agreement check printed no summary")
    return float(m.group(1)) * 100


startup_program = float(open(os.path.join(out, "startup_ms.txt")).read())


def menu_startup(key=None):
    runs = []
    for report in menu_startups:
        b = median(report, "BM_StartUpToFirstMenuFrame/iterations:1/manual_time")
        runs.append(b[key] if key else ns(b) / 1e6)
    return sorted(runs)[len(runs) // 2]


def scene_change(arg):
    return ns(median(menu, f"BM_SceneChange/{arg}/manual_time")) / 1e6


def grid_frame():
    return ns(median(menu, "BM_GridScrollFrame/iterations:3000")) / 1e6

print()
details(lambda: f"sweep, median per sweep: ours {per_sweep('BM_OursSweepAll'):.0f} ns "
        f"(nearest only {per_sweep('BM_OursSweepNearest'):.0f} ns), Box2D "
        f"{per_sweep('BM_Box2dSweepAll'):.0f} ns (nearest only "
        f"{per_sweep('BM_Box2dSweepNearest'):.0f} ns)")
if m:
    print(f"sweep agreement: {m.group(3)} of {int(m.group(2)) - int(m.group(4))} judged sweeps "
          f"the same, {m.group(5)} differ, {m.group(4)} grazes within 0.01 set aside "
          f"(of {m.group(2)} sweeps)")
details(lambda: "frame: " + ", ".join(
    f"{n} balls {frame(n):.3f} ms ({in_flight(n):.0f} in flight)" for n in (100, 500, 1000)))
details(lambda: f"replay: {replay()['sim_seconds_per_second']:.0f} simulated s per s, "
        f"{replay()['frames_per_play']:.0f} frames and {replay()['volleys_per_play']:.0f} "
        f"volleys per play, won {replay()['won']:.0%}")
details(lambda: f"bot: one run of 32 candidates over stages 1-7 at "
        f"{bot()['sim_seconds_per_second']:.0f} simulated s per s on one core, won {bot()['won']:.0%}")
details(lambda: f"preferences: 100,000 writes with a scene change every 1,000: p50 "
        f"{prefs_writes()['p50_us']:.1f} us, p99 {prefs_writes()['p99_us']:.1f} us, max "
        f"{prefs_writes()['max_us']:.0f} us ({prefs_writes()['preempted']:.0f} writes preempted "
        f"by the scheduler; the slowest of the others {prefs_writes()['max_own_us']:.0f} us); "
        f"the log grew to {prefs_writes()['log_max_kib']:.0f} KiB "
        f"(bounded by {prefs_writes()['log_bound_kib']:.0f} KiB), folding it at a scene change "
        f"took up to {prefs_writes()['fold_max_ms']:.1f} ms; without scene changes the log stays "
        f"within {prefs_writes('BM_PrefsWritesWithoutSceneChanges')['log_max_kib']:.0f} KiB, "
        f"folded {prefs_writes('BM_PrefsWritesWithoutSceneChanges')['folds']:.0f} times by the "
        f"write that filled it (max {prefs_writes('BM_PrefsWritesWithoutSceneChanges')['max_us'] / 1000:.1f} ms); "
        f"read p50 {prefs_op('BM_PrefsReadInt')['p50_us']:.1f} us, p99 "
        f"{prefs_op('BM_PrefsReadInt')['p99_us']:.1f} us")
details(lambda: f"audio with 1,000 balls in flight: {audio('requests_per_frame'):.0f} requests a "
        f"frame ({audio('wall_hits_per_frame'):.0f} wall hits, {audio('block_hits_per_frame'):.0f} "
        f"block hits), {audio('plays_per_frame'):.2f} plays a frame, "
        f"{audio('plays_inside_window'):.0f} inside a repeat window, worst frame "
        f"{audio('worst_us'):.0f} us, {'OpenAL Soft' if audio('openal') else 'silent device'}")
details(lambda: "field build: " + ", ".join(
    f"{n} blocks {build(n):.2f} ms ({build(n, True):.2f} ms with items)" for n in (250, 1000, 4000)))
details(lambda: f"aim guide prediction: dense field {guide('BM_GuideDenseField'):.1f} us "
        f"({median(game, 'BM_GuideDenseField')['contacts']:.1f} contacts), at the 1000-contact "
        f"cut {guide('BM_GuideThousandContacts'):.0f} us "
        f"({median(game, 'BM_GuideThousandContacts')['contacts']:.0f} contacts)")
details(lambda: f"start-up to the first Game-scene frame: in process "
        f"{startup_in_process():.2f} ms, the program {startup_program:.1f} ms (median)")
details(lambda: f"start-up to the first menu frame (median of 3 processes): "
        f"{menu_startup():.1f} ms: profile and services {menu_startup('prepare_ms'):.1f} ms, "
        f"the Splash scene's frames {menu_startup('updates_ms'):.1f} ms, drawing (software "
        f"renderer) {menu_startup('draws_ms'):.1f} ms, of which the menu's first frame "
        f"{menu_startup('menu_frame_ms'):.1f} ms with its sprites painted and texts rendered")
details(lambda: f"scene change, load and build and the first frame: Menu with 300 stages "
        f"{scene_change(0):.2f} ms, Game {scene_change(1):.2f} ms; a frame of the grid of 300 "
        f"stages gliding {grid_frame() * 1e3:.1f} us")
print()
line("sweep speed against Box2D",
     lambda: per_sweep("BM_Box2dSweepAll") / per_sweep("BM_OursSweepAll"), 3, "x", True)
line("sweep same nearest collider as Box2D", agreement, 99.99, " %", True, "{:.4f}")
line("frame with 1,000 balls", lambda: frame(1000), 16.7 / 8, " ms", False)
line("drawing a full field with 1,000 balls (software renderer, 720 x 1280)",
     lambda: ns(median(draw, "BM_DrawFullField/1/min_time:1.000")) / 1e6, 16.7 / 2, " ms", False)
details(lambda: "the same at twice the size (1440 x 2560): "
        f"{ns(median(draw, 'BM_DrawFullField/2/min_time:1.000')) / 1e6:.1f} ms")
details(lambda: "the same with the display's accelerated renderer, 720 x 1280 and 1440 x 2560: "
        f"{ns(median(draw, 'BM_DrawFullFieldGpu/1/min_time:1.000')) / 1e6:.1f} ms, "
        f"{ns(median(draw, 'BM_DrawFullFieldGpu/2/min_time:1.000')) / 1e6:.1f} ms "
        "(needs a display; under Xvfb it is Mesa's software GL)")
line("frame cost growth 100 to 1,000 balls", lambda: frame(1000) / frame(100), 10, "x", False)
line("audio calls of a frame with 1,000 balls", audio, 16.7e3 / 50, " us", False)
line("replay", lambda: replay()["sim_seconds_per_second"], 1000, " sim s/s", True, "{:.0f}")
line("bot run (32 candidates), stages 1-7, one core", lambda: bot()["sim_seconds_per_second"],
     400, "x real time", True, "{:.0f}")
if os.path.exists(os.path.join(out, "stagegen_s.txt")):
    stagegen_min = float(open(os.path.join(out, "stagegen_s.txt")).read()) / 60
    line(f"stagegen, 300 stages of 20 runs on {os.cpu_count()} cores", lambda: stagegen_min, 15,
         " min", False)
line("field build growth 1,000 to 4,000 blocks (linear: 4)", lambda: build(4000) / build(1000), 5,
     "x", False)
line("preference write p99", lambda: prefs_writes()["p99_us"], 50, " us", False)
line("preference write max (not preempted)", lambda: prefs_writes()["max_own_us"], 1000, " us",
     False)
# The store's bound on its log: SqlitePreferenceStore::kFoldAtPages pages of 4 KiB and a header.
line("preference log bounded", lambda: prefs_writes()["log_max_kib"], (4000 + 1) * 4120 / 1024,
     " KiB", False, "{:.0f}")
line("aim guide prediction, dense field", lambda: guide("BM_GuideDenseField"), 16700 / 20, " us",
     False)
line("aim guide prediction, 1000 contacts", lambda: guide("BM_GuideThousandContacts"),
     16700 / 20, " us", False)
line("start-up to first Game frame (in process)", startup_in_process, 150, " ms", False)
line("start-up to first Game frame (program)", lambda: startup_program, 150, " ms", False)
line("start-up to the first menu frame", menu_startup, 100, " ms", False)
line("scene change to the menu (300 stages)", lambda: scene_change(0), 16.7 / 2, " ms", False)
line("scene change to a stage", lambda: scene_change(1), 16.7 / 2, " ms", False)
line("frame of the gliding grid (300 stages)", grid_frame, 16.7 / 8, " ms", False)
EOF
