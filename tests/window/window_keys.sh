#!/usr/bin/env bash
# The keyboard alone in the real window on a virtual display: on stage 1, Escape closes the
# day's gift, the Right arrow held turns the aim and Enter fires the volley; once it is home,
# Tab moves the focus (a ring) to the pause button and Enter opens the pause popup; Tab goes
# through the popup's buttons to Resume and Space closes it; the focus comes back to the
# pause button, whose ring the last frame shows (its yellow left of and above the button).
# Usage: window_keys.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_keys.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

SDL_VIDEODRIVER=x11 timeout 150 "$VOLLEY" --stage 1 --frames 2400 --screenshot "$OUT" \
  --log-file "$LOG" --data-dir "$work/data" >"$work/stdout" 2>&1 &
pid=$!

# tab_to PATTERN: Tab until the log says the focus is on a button matching PATTERN (10 tries).
tab_to() {
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool key --window "$WID" Tab
    sleep 0.3
    grep 'Key focus on' "$LOG" | tail -n 1 | grep -q "$1" && return 0
  done
  echo "FAIL: Tab never reached $1"
  grep 'Key focus on' "$LOG" | tail -n 5
  return 1
}

if ! find_window; then
  fail=1
else
  sleep 1.5  # the field settles before the first turn
  xdotool key --window "$WID" Escape
  sleep 0.5
  xdotool keydown --window "$WID" Right
  sleep 0.5
  xdotool keyup --window "$WID" Right
  sleep 0.3
  xdotool key --window "$WID" Return
  echo "ok: turned the aim with Right and fired with Enter"
  sleep 9  # the volley flies and comes home
  tab_to '(CallPausePopup)' || fail=1
  xdotool key --window "$WID" Return
  sleep 1
  tab_to 'PausePopup/.*(OnClickClose)' || fail=1
  xdotool key --window "$WID" space
  sleep 1
fi

finished
log_says "$LOG" "Volley fired at" "Volley home: 10 balls" "Key focus on .*(CallPausePopup)" \
  "Key focus on Canvas_Popup/PausePopup/"
fired=$(grep -o 'Volley fired at [0-9.]*' "$LOG" | head -n 1 | awk '{print $4}')
if python3 -c "import sys; sys.exit(0 if 20 <= float('${fired:-90}') <= 85 else 1)"; then
  echo "ok: the held arrow turned the aim to $fired degrees"
else
  echo "FAIL: the aim was not turned right: ${fired:-no volley}"
  fail=1
fi
# The popup opened and closed: the game shows the pause popup, then plays on.
if grep -q 'ShowPopup_PausePopup' "$work/data/analytics.jsonl" 2>/dev/null; then
  echo "ok: the pause popup was shown"
else
  echo "FAIL: the pause popup was never shown"
  fail=1
fi
# The last frame: the popup is gone and the focus ring stands left of the pause button.
check_shot "$OUT" 632,50=255,214,70 675,13=255,214,70
exit $fail
