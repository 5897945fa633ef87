#!/usr/bin/env bash
# Builds the fuzzers with clang in build/fuzz and runs each for the given number of seconds
# (default 60), starting from the shipped stage files. Exits non-zero when a fuzzer finds a
# crash; the input that crashed is kept in build/fuzz/findings/.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="build/fuzz"

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVOLLEY_FUZZ=ON -DVOLLEY_BUILD_TESTS=OFF \
  -DVOLLEY_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target stage_file_fuzz json_list_fuzz -j "$(nproc)"

findings="$build/findings"
mkdir -p "$findings"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
for fuzzer in stage_file_fuzz json_list_fuzz; do
  corpus="$work/$fuzzer"
  mkdir -p "$corpus"
  cp assets/Stages/*.json "$corpus/"
  echo "== $fuzzer: ${seconds}s"
  if ! "$build/fuzz/$fuzzer" "$corpus" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$fuzzer-" 2>"$work/$fuzzer.log"; then
    status=1
    echo "fuzz: $fuzzer found a crash; input kept in $findings/" >&2
    tail -n 60 "$work/$fuzzer.log" >&2
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|^#[0-9]+.*DONE" \
      "$work/$fuzzer.log" || true
  fi
done
exit "$status"
