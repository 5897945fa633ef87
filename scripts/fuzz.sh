#!/usr/bin/env bash
# Builds the fuzzers with clang in build/fuzz and runs each for the given number of seconds
# (default 60): the stage-file reader and the list envelope from the shipped stage files,
# the replay reader from the replays in fuzz/seeds/replay, the profile's decoders (record
# arrays, tick texts, values by key) from fuzz/seeds/profile, each also from a deeply nested
# and a large input made here (inputs up to 1 MiB). Exits non-zero when a fuzzer finds a crash;
# the input that crashed is kept in build/fuzz/findings/.
# Usage: scripts/fuzz.sh [seconds]        (FUZZ_JOBS=N builds with N jobs, default all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="build/fuzz"
fuzzers=(stage_file_fuzz json_list_fuzz replay_fuzz profile_decoder_fuzz)

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
if ! command -v python3 >/dev/null; then
  echo "fuzz: python3 is missing (it writes the deep and large seed inputs)" >&2
  exit 2
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVOLLEY_FUZZ=ON -DVOLLEY_BUILD_TESTS=OFF \
  -DVOLLEY_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${fuzzers[@]}" -j "${FUZZ_JOBS:-$(nproc)}"

findings="$build/findings"
mkdir -p "$findings"
work="$(mktemp -d "$build/run.XXXXXX")"  # seeds, corpora and logs of this run
trap 'rm -rf "$work"' EXIT

# Seeds: the shipped stages and replays, and inputs past the game's bounds (nesting deeper
# than 64 levels, more records than a stage may hold) that random mutation rarely builds.
mkdir -p "$work/stage" "$work/replay" "$work/profile"
cp assets/Stages/*.json "$work/stage/"
cp fuzz/seeds/replay/*.json "$work/replay/"
cp fuzz/seeds/profile/* "$work/profile/"
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
deep = "[" * 100000 + "]" * 100000
large = {"items": [{"objectType": "MaxBall", "maxBall": 0}] +
         [{"objectType": "Block", "life": 3, "xPos": i % 11 - 5, "yPos": 7 + i // 11}
          for i in range(5100)]}
stages = {"deep.json": '{"items":[' + deep + "]}", "nearly_deep.json": "[" * 64 + "]" * 64,
          "large.json": json.dumps(large, separators=(",", ":"))}
for name, text in stages.items():
    open(os.path.join(work, "stage", name), "w").write(text)
replay = json.load(open(os.path.join("fuzz", "seeds", "replay", "stage1.json")))
open(os.path.join(work, "replay", "deep.json"), "w").write(
    json.dumps(dict(replay, phase="@")).replace('"@"', deep))
open(os.path.join(work, "profile", "deep.json"), "w").write('{"items":[' + deep + "]}")
open(os.path.join(work, "profile", "large.json"), "w").write(json.dumps(
    {"items": [{"mission": i % 6, "current": i, "nextIdx": 0} for i in range(2000)]},
    separators=(",", ":")))
open(os.path.join(work, "replay", "large.json"), "w").write(
    json.dumps(dict(replay, stageText=stages["large.json"],
                    volleys=[{"frame": 2 * i + 1, "aim": 90} for i in range(500)])))
PY

status=0
for fuzzer in "${fuzzers[@]}"; do
  seeds=stage
  [ "$fuzzer" = replay_fuzz ] && seeds=replay
  [ "$fuzzer" = profile_decoder_fuzz ] && seeds=profile
  corpus="$work/corpus-$fuzzer"
  mkdir -p "$corpus"
  cp "$work/$seeds"/* "$corpus/"
  echo "== $fuzzer: ${seconds}s"
  if ! "$build/fuzz/$fuzzer" "$corpus" -max_total_time="$seconds" -max_len=1048576 \
    -print_final_stats=1 -artifact_prefix="$findings/$fuzzer-" 2>"$work/$fuzzer.log"; then
    status=1
    echo "fuzz: $fuzzer found a crash; input kept in $findings/" >&2
    tail -n 60 "$work/$fuzzer.log" >&2
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|^#[0-9]+.*DONE" \
      "$work/$fuzzer.log" || true
  fi
done
exit "$status"
