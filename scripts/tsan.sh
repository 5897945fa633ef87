#!/usr/bin/env bash
# Builds the tests that run threads under the thread sanitizer (build/tsan) and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$(nproc)"
ctest --preset tsan -j "$(nproc)" --timeout 300
