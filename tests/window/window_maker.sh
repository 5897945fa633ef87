#!/usr/bin/env bash
# The stage maker in the real window on a virtual display, used as a level designer would:
# Generate, Play (a volley is dragged and released on the generated field), Back to the same
# layout, touch an empty cell, make it a square and raise its life with the panel's buttons,
# Save. The saved stage file is in the data folder, holds the edited cell, and volley-sim
# plays it. The player's profile gets no stars from the play.
# Usage: window_maker.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_maker.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

SDL_VIDEODRIVER=x11 timeout 150 "$VOLLEY" --scene Maker --frames 2100 --screenshot "$OUT" \
  --log-file "$LOG" --data-dir "$work/data" >"$work/stdout" 2>&1 &
pid=$!

# click X Y: a logical point (720 × 1280, y down) pressed and released, then a moment's rest.
click() {
  tap "$1" "$2"
  sleep 0.35
}

if ! find_window; then
  fail=1
else
  sleep 1
  click 120 115  # Generate
  click 360 115  # Play
  sleep 2        # the field settles and the turn is the player's
  aim_volley
  sleep 8         # the volley flies and comes home
  click 360 115   # Back
  click 360 1095  # the cell 0,-7 (empty: the generator starts at row -4)
  click 70 178    # Kind: a square
  click 490 178   # +5
  click 600 115   # Save
  echo "ok: generated, played a volley, came back, edited a cell and saved"
fi

finished
check_shot "$OUT"
log_says "$LOG" "Maker: generated level 1" "Maker: playing with 30 balls" "Volley fired at" \
  "Maker: back to editing" "Maker: cell 0,-7 is now Square, life 25" "Maker: saved to"
saved="$work/data/maker/stage1.json"
if [ ! -s "$saved" ]; then
  echo "FAIL: no stage file at $saved"
  fail=1
else
  if python3 - "$saved" <<'EOF'; then
import json, sys
records = json.load(open(sys.argv[1]))["items"]
kinds = [r["objectType"] for r in records]
assert kinds[:2] == ["MaxBall", "MaxPoint"], kinds[:2]
assert records[0]["maxBall"] == 30
edited = [r for r in records if r["objectType"] == "Block" and (r["xPos"], r["yPos"]) == (0, -7)]
assert edited and edited[0]["blockType"] == 0 and edited[0]["life"] == 25, edited
assert sum(k == "Block" for k in kinds) > 5
EOF
    echo "ok: the saved stage holds the generated layout and the edited cell"
  else
    echo "FAIL: the saved stage is not what was made"
    fail=1
  fi
  SIM="$(dirname "$VOLLEY")/volley-sim"
  if [ -x "$SIM" ]; then
    if "$SIM" --stage-file "$saved" --aims 90,60 --dump >"$work/sim.out" 2>&1; then
      echo "ok: volley-sim plays the saved stage"
    else
      echo "FAIL: volley-sim could not play the saved stage"
      cat "$work/sim.out"
      fail=1
    fi
  fi
fi
exit $fail
