#!/usr/bin/env bash
# The bot wins shipped stages, played as `volley-sim --stages N --bot` plays them (seed 1, 32
# candidates): each stage given, or every one of the assets when none is.
# Usage: stages_won.sh path/to/volley-sim path/to/assets [N ...]
set -u
SIM="${1:?usage: stages_won.sh volley-sim assets [stage ...]}"
ASSETS="${2:?usage: stages_won.sh volley-sim assets [stage ...]}"
shift 2
stages=("$@")
if [ ${#stages[@]} -eq 0 ]; then
  n=0
  while [ -f "$ASSETS/Stages/stage$((n + 1)).json" ]; do n=$((n + 1)); done
  stages=($(seq 1 "$n"))
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
fail=0
for s in "${stages[@]}"; do
  if ! "$SIM" --stages "$s" --assets "$ASSETS" --bot --json >"$out" 2>/dev/null; then
    echo "FAIL: volley-sim could not play stage $s"
    fail=1
  elif ! grep -q '"won":true' "$out"; then
    echo "FAIL: the bot does not win stage $s: $(grep '"stage"' "$out")"
    fail=1
  fi
done
[ "$fail" = 0 ] && echo "ok: the bot wins the ${#stages[@]} stages"
exit $fail
