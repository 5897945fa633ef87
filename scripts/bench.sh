#!/usr/bin/env bash
# Builds the release preset, runs every benchmark (Google Benchmark, JSON reports) and the
# sweep agreement check, times the program's own start-up, and prints each figure against the
# game's target as "name: measured / target = ratio (PASS|MISS)". A miss never fails the
# script: it exits non-zero only when something cannot be built or run.
# Usage: scripts/bench.sh          (BENCH_BUILD_DIR=<dir> uses that build tree instead of the
#                                   preset's build/release; the JSON reports stay in it)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

command -v python3 >/dev/null || { echo "bench: python3 is needed to read the reports" >&2; exit 2; }

targets=(bench_physics bench_sweep_reference sweep_agreement bench_game bench_prefs volley)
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
  --benchmark_report_aggregates_only=true
run game "$bin/bench_game" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run prefs "$bin/bench_prefs" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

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

python3 - "$out" <<'EOF'
import json, os, re, sys

out = sys.argv[1]
UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(name):
    with open(os.path.join(out, name + ".json")) as f:
        return json.load(f)["benchmarks"]


def median(benchmarks, name):
    """The median aggregate of a benchmark (or its only run)."""
    for b in benchmarks:
        if b["run_name"] == name and b.get("aggregate_name") == "median":
            return b
    for b in benchmarks:
        if b["run_name"] == name and b.get("run_type") == "iteration":
            return b
    raise SystemExit(f"bench: no result for {name}")


def ns(b):
    return b["real_time"] * UNIT[b["time_unit"]]


def line(name, measured, target, unit, at_least, fmt="{:.3g}"):
    ratio = measured / target
    ok = ratio >= 1 if at_least else ratio <= 1
    m, t = fmt.format(measured), fmt.format(target)
    print(f"{name}: {m}{unit} / {t}{unit} = {ratio:.2f} ({'PASS' if ok else 'MISS'})")


sweep = load("sweep_reference")
ours = ns(median(sweep, "BM_OursSweepAll")) / 1000
box2d = ns(median(sweep, "BM_Box2dSweepAll")) / 1000
ours_near = ns(median(sweep, "BM_OursSweepNearest")) / 1000
box2d_near = ns(median(sweep, "BM_Box2dSweepNearest")) / 1000

text = open(os.path.join(out, "sweep_agreement.txt")).read()
m = re.search(r"^agreement (\S+) sweeps (\d+) same (\d+) grazes (\d+) disagreements (\d+)$",
              text, re.M)
if not m:
    raise SystemExit("bench: the sweep agreement check printed no summary:\n" + text)
agreement = float(m.group(1))

game = load("game")
frame = {n: ns(median(game, f"BM_FrameWithBallsInFlight/{n}/iterations:300")) / 1e6
         for n in (100, 500, 1000)}
in_flight = {n: median(game, f"BM_FrameWithBallsInFlight/{n}/iterations:300")["in_flight"]
             for n in (100, 500, 1000)}
replay = median(game, "BM_ReplayStage/real_time")
startup_in_process = ns(median(game, "BM_StartupToFirstGameFrame/manual_time")) / 1e6
startup_program = float(open(os.path.join(out, "startup_ms.txt")).read())

prefs = load("prefs")
write = median(prefs, "BM_PrefsWriteInt/iterations:20000/manual_time")
write_str = median(prefs, "BM_PrefsWriteString/iterations:20000/manual_time")
read = median(prefs, "BM_PrefsReadInt/iterations:20000/manual_time")

print()
print(f"sweep, median per sweep: ours {ours:.0f} ns (nearest only {ours_near:.0f} ns), "
      f"Box2D {box2d:.0f} ns (nearest only {box2d_near:.0f} ns)")
print(f"sweep agreement: {m.group(3)} of {int(m.group(2)) - int(m.group(4))} judged sweeps the "
      f"same, {m.group(5)} differ, {m.group(4)} grazes within 0.01 set aside "
      f"(of {m.group(2)} sweeps)")
print("frame: " + ", ".join(f"{n} balls {frame[n]:.3f} ms ({in_flight[n]:.0f} in flight)"
                            for n in frame))
print(f"replay: {replay['sim_seconds_per_second']:.0f} simulated s per s, "
      f"{replay['frames_per_play']:.0f} frames and {replay['volleys_per_play']:.0f} volleys "
      f"per play, won {replay['won']:.0%}")
print(f"preferences: write p50 {write['p50_us']:.1f} us, p99 {write['p99_us']:.1f} us "
      f"(a 300-byte string: p50 {write_str['p50_us']:.1f}, p99 {write_str['p99_us']:.1f}); "
      f"read p50 {read['p50_us']:.1f} us, p99 {read['p99_us']:.1f} us")
print(f"start-up to the first Game-scene frame: in process {startup_in_process:.2f} ms, "
      f"the program {startup_program:.1f} ms (median)")
print()
line("sweep speed against Box2D", box2d / ours, 3, "x", True)
line("sweep same nearest collider as Box2D", agreement * 100, 99.99, " %", True, "{:.4f}")
line("frame with 1,000 balls", frame[1000], 16.7 / 8, " ms", False)
line("frame cost growth 100 to 1,000 balls", frame[1000] / frame[100], 10, "x", False)
line("replay", replay["sim_seconds_per_second"], 1000, " sim s/s", True, "{:.0f}")
line("preference write p99", write["p99_us"], 100, " us", False)
line("start-up to first Game frame (in process)", startup_in_process, 150, " ms", False)
line("start-up to first Game frame (program)", startup_program, 150, " ms", False)
EOF
