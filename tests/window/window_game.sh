#!/usr/bin/env bash
# A volley in the real window on a virtual display: the Game scene opens on stage 1, the
# mouse presses above the launcher, drags and releases; the game fires the volley, the balls
# come home and the blocks step down (the log says so), and the last frame is saved. F5 then
# saves a replay, which volley-sim plays back headless to the same result.
# Usage: window_game.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_game.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

SDL_VIDEODRIVER=x11 timeout 120 "$VOLLEY" --stage 1 --frames 1500 --screenshot "$OUT" --log-file "$LOG" \
  --data-dir "$work/data" >"$work/stdout" 2>&1 &
pid=$!

if ! find_window; then
  fail=1
else
  drag_volley
  echo "ok: dragged from $x1,$y1 to $x2,$y2 and released"
  sleep 9  # the volley flies and comes home
  xdotool key --window "$WID" F5
  echo "ok: pressed F5 to save a replay"
fi

finished
check_shot "$OUT"
log_says "$LOG" "Volley fired at" "Volley home: 10 balls" "Replay saved to"
# The replay saved from the window plays back headless to the same result.
SIM="$(dirname "$VOLLEY")/volley-sim"
replay=$(ls "$work"/data/replays/*.json 2>/dev/null | head -n 1)
if [ -z "$replay" ]; then
  echo "FAIL: no replay file was saved"
  fail=1
elif [ -x "$SIM" ]; then
  if "$SIM" --replay "$replay" >"$work/sim.out" 2>&1; then
    echo "ok: the replay plays back to the recorded result"
  else
    echo "FAIL: the replay did not play back as recorded"
    cat "$work/sim.out"
    fail=1
  fi
fi
exit $fail
