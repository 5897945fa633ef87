#!/usr/bin/env bash
# The result popups in the real window on a virtual display, with two small stages of their
# own (stage 1 is won by two volleys straight up, the first collecting a coin; stage 2 is
# lost by one):
#  1. Stage 1: the volleys are fired; once the last is home the win popup opens by itself
#     over the dimmed field with the stage, the score and three stars; Escape leaves it open
#     (the back key only closes a popup standing over it); the last frame shows it.
#  2. The program again on the same profile folder: it reads the same coins and results; after
#     the logo the menu opens and its recent-stage button plays the first stage without stars,
#     stage 2; the revive offer is declined, the stage is lost and the lose popup opens; its
#     retry button plays stage 2 again, undimmed.
# The day's bonus and gift are marked as taken, so no popup of theirs opens with a scene.
# Usage: window_result.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_result.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

own_stages
cat >"$assets/Stages/stage1.json" <<'JSON'
{"items":[{"objectType":"MaxBall","maxBall":1},{"objectType":"MaxPoint","maxPoint":10},
{"objectType":"Block","blockType":0,"life":2,"xPos":0,"yPos":2},
{"objectType":"Item","itemType":13,"xPos":0,"yPos":1}]}
JSON
cat >"$assets/Stages/stage2.json" <<'JSON'
{"items":[{"objectType":"MaxBall","maxBall":1},{"objectType":"MaxPoint","maxPoint":100},
{"objectType":"Block","blockType":0,"life":99,"xPos":0,"yPos":-7}]}
JSON
data="$work/data"

# run NAME FRAMES ARGS...: starts volley in the window; sets pid and WID (and the geometry).
run() {
  local name="$1" frames="$2"
  shift 2
  SDL_VIDEODRIVER=x11 timeout 120 "$VOLLEY" --frames "$frames" --screenshot "$work/$name.png" \
    --log-file "$work/$name.log" --data-dir "$data" --assets "$assets" \
    "${DAYS_TAKEN[@]}" "$@" >"$work/$name.out" 2>&1 &
  pid=$!
  find_window "$name" || { fail=1; return 1; }
}
summary() {  # NAME: the profile summary of the run's start
  grep -o 'Profile: coins.*' "$work/$1.log" | head -n 1
}

# 1. Stage 1 won; the win popup over the dimmed field; Escape leaves it open.
if run win 780 --stage 1; then
  wait_log "$work/win.log" "the player's turn"
  fire_up
  # The ball takes the coin, hits the block and comes home; the block steps down.
  wait_log "$work/win.log" "the player's turn" 2
  fire_up
  echo "ok: fired straight up twice"
  # The volley comes home, and a second later the popup opens.
  wait_log "$work/win.log" "Win popup opened"
  sleep 0.5
  xdotool key --window "$WID" Escape
  finished win
  log_says -F "$work/win.log" "Volley fired at 90" "Stage 1 won with 10 points" \
    "Win popup opened: stage 1, 10 points, 3 stars, coins 501"
  # The stars are lit (first and third), the panel and its next button drawn, the field
  # beside them dimmed.
  python3 "$HERE/check_png.py" "$work/win.png" 220,460=255,217,51 500,460=255,217,51 \
    100,600=31,36,75 550,870=51,178,89 30,1000=8,8,15 || fail=1
fi
at_exit=$(grep -o 'Profile: coins.* at exit' "$work/win.log" | sed 's/ at exit$//')

# 2. The same profile again: stage 1 has its stars, so the menu offers stage 2.
if run again 1500; then
  # After the logo, the menu's recent-stage button (pressed again each second until the menu
  # has taken it: a busy machine may show the logo longer).
  for _ in $(seq 1 30); do
    grep -qF "Stage select: stage 2" "$work/again.log" 2>/dev/null && break
    click 360 1226
    sleep 1
  done
  wait_log "$work/again.log" "Scene Game shown"
  wait_log "$work/again.log" "the player's turn"
  fire_up
  # The block steps onto the bottom line: the revive offer.
  wait_log "$data/analytics.jsonl" '"ShowPopup_RevivePopup"'
  sleep 0.5
  click 360 880  # declined (its give-up button): the stage is lost, the lose popup opens
  wait_log "$work/again.log" "Lose popup opened"
  sleep 0.5
  click 480 890  # the lose popup's retry button
  finished again
  if [ -n "$at_exit" ] && [ "$(summary again)" = "$at_exit" ]; then
    echo "ok: the profile read at the restart is the one left at exit: $at_exit"
  else
    echo "FAIL: the restart read \"$(summary again)\", the last run left \"$at_exit\""
    fail=1
  fi
  log_says -F "$work/again.log" "Profile: coins 501, skills 2/2/2/2, stages with stars 1 (stars over stages 1 to 2: 3), stages won 1" \
    "Stage select: stage 2" "Stage 2 lost with" "Lose popup opened: stage 2, " \
    "Result popup: stage 2 again"
  # Stage 2 again, without a popup: the field is not dimmed.
  python3 "$HERE/check_png.py" "$work/again.png" 30,1000=25,28,51 || fail=1
fi
shown=$(grep -c '"ShowPopup_ResultPopup"' "$data/analytics.jsonl" 2>/dev/null)
if [ "$shown" = 2 ]; then echo "ok: two result popups shown"; else
  echo "FAIL: $shown result popups in the analytics"
  fail=1
fi
exit $fail
