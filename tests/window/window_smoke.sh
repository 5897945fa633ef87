#!/usr/bin/env bash
# The game in a real X window on a virtual display: the program opens its window on the
# Splash scene, a first run goes on to stage 1 behind the fade, where the day's gift popup
# opens; a mouse click on its close button reaches the game (the button's click sound is
# logged), and the last frame is saved as a 720 × 1280 PNG that is not a single colour.
# Usage: window_smoke.sh path/to/volley      (exit 77: the tools it needs are missing)
# VOLLEY_CLICK="x,y" changes the logical point clicked (default: the popup's close button).
set -u
VOLLEY="${1:?usage: window_smoke.sh path/to/volley}"

source "$(dirname "$0")/window_lib.sh"

# 600 frames take about 10 s at 60 frames per second; a hung program is stopped at 90 s.
SDL_VIDEODRIVER=x11 timeout 90 "$VOLLEY" --frames 600 --screenshot "$OUT" --log-file "$LOG" \
  --data-dir "$work/data" >"$work/stdout" 2>&1 &
pid=$!

if ! find_window; then
  fail=1
else
  # The window shows the 720 × 1280 screen letterboxed: map the logical point into it.
  IFS=, read -r lx ly <<<"${VOLLEY_CLICK:-360,865}"
  read -r cx cy < <(to_window "$lx" "$ly")
  sleep 5  # the logo for 2 s, then the fade into stage 1
  xdotool mousemove --window "$WID" "$cx" "$cy" click 1
  echo "ok: clicked window $WID (${WIDTH}x${HEIGHT}) at $cx,$cy (logical $lx,$ly)"
fi

finished
check_shot "$OUT"

if grep -q "Sound: Button" "$LOG" 2>/dev/null; then
  echo "ok: the click reached the popup's close button"
else
  echo "FAIL: the log has no \"Sound: Button\" line"
  cat "$LOG" 2>/dev/null | tail -n 20
  fail=1
fi
exit $fail
