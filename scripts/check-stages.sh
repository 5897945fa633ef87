#!/usr/bin/env bash
# Plays every shipped stage with the bot as `volley-sim --stages N --bot` does and fails if
# one is not won (the test suite plays a sample of them). Builds the release preset first.
# Usage: scripts/check-stages.sh [N ...]      (only the stages given)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target volley-sim >/dev/null
exec tests/app/stages_won.sh build/release/src/volley-sim assets "$@"
