#!/usr/bin/env bash
# A stage played in the real window on a virtual display from clicks alone: stage 7 (the
# development stage of that number) opens with every skill unlocked once its tutorial card
# is closed; the four skill buttons are clicked in turn (skill 3's blocks fly
# to the bottom row), a volley is dragged and released, and the volley bar's rewind is
# clicked while it flies: the balls come home and the field is put back as it was fired.
# Stage 3, where the special gauge shows full, then arms the shock ball from its button. The
# log says what the game did, the profile keeps the stock spent, and the frames are saved.
# Usage: window_skills.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_skills.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

# click X Y: a short tap at a logical point (720 × 1280, y down).
click() { tap "$1" "$2" 0.1; }

# Where the HUD's buttons sit, in logical points: the skill bar's four skills and the special
# button, and the volley bar's rewind, in the band above the field.
SKILL_Y=170
SKILL_X=(75 195 315 435)
SPECIAL_X=590
REWIND_X=75
REWIND_Y=160

# wait_log LOG PATTERN COUNT [SECONDS]: waits until the log has COUNT lines with PATTERN
# (the game under a busy machine may run slower than the clock); false when it never does.
wait_log() {
  local log="$1" pattern="$2" count="$3" limit="${4:-20}" i=0
  while [ "$(grep -c "$pattern" "$log" 2>/dev/null || true)" -lt "$count" ]; do
    i=$((i + 1))
    [ $i -gt $((limit * 10)) ] && { echo "FAIL: waited for \"$pattern\" in vain"; return 1; }
    sleep 0.1
  done
}

# The development stages (every kind of block and item) in place of the tutorial's.
assets=$(dev_assets)

# The day's gift has been taken (a far-off day): no popup of its own covers the stage when it
# opens; the tutorial's card of stages 3 to 7 is read and closed with the back key.
play() {  # stage frames screenshot log
  SDL_VIDEODRIVER=x11 timeout 120 "$VOLLEY" --stage "$1" --frames "$2" --screenshot "$3" \
    --log-file "$4" --data-dir "$work/data" --set DAILY_GIFT_DAY=3155378975999999999 \
    --assets "$assets" >"$work/stage$1.out" 2>&1 &
  pid=$!
}
# first_click X Y LOG PATTERN: the first click after the card, which may come while the card's
# dim still fades out (it takes no touch): as a player would, clicked again (up to three
# times) while the log does not show it landed.
first_click() {
  for _ in 1 2 3; do
    click "$1" "$2"
    wait_log "$3" "$4" 1 3 >/dev/null && return 0
  done
  echo "FAIL: clicked at $1 $2 three times and the log never said \"$4\""
  return 1
}
close_card() {  # log: the card has opened; the back key closes it
  wait_log "$1" "Tutorial card of stage" 1 && sleep 0.5 && xdotool key --window "$WID" Escape
}

play 7 1800 "$work/stage7.png" "$work/stage7.log"
log="$work/stage7.log"
if ! find_window; then
  fail=1
elif close_card "$log" && wait_log "$log" "the player's turn" 1; then
  sleep 0.3
  for i in 0 1 2 3; do
    n=$((i + 1))
    if [ $n = 1 ]; then
      first_click "${SKILL_X[$i]}" "$SKILL_Y" "$log" "Skill $n used" || fail=1
    else
      click "${SKILL_X[$i]}" "$SKILL_Y"
      wait_log "$log" "Skill $n used" 1 || fail=1
    fi
    # Skill 3's blocks fly to the field; the turn waits for them.
    [ $n = 3 ] && { wait_log "$log" "Safety zone built" 1 || fail=1; }
    sleep 0.3
  done
  echo "ok: clicked the four skill buttons"
  # A drag from the field above the launcher, released: a volley.
  aim_volley
  if wait_log "$log" "Volley fired at" 1; then
    echo "ok: dragged a volley and released it"
    sleep 0.5
    # Clicked again until the game takes it (the volley bar opens as the volley starts).
    for _ in 1 2 3 4 5; do
      click "$REWIND_X" "$REWIND_Y"
      wait_log "$log" "Rewind for" 1 3 && break
    done
    echo "ok: clicked rewind during the volley"
    wait_log "$log" "Field put back" 1 || fail=1
  else
    fail=1
  fi
else
  fail=1
fi
finished stage7

play 3 600 "$work/stage3.png" "$work/stage3.log"
if find_window && close_card "$work/stage3.log" && wait_log "$work/stage3.log" "the player's turn" 1; then
  sleep 0.3
  first_click "$SPECIAL_X" "$SKILL_Y" "$work/stage3.log" "Shock ball armed" || fail=1
  echo "ok: clicked the special button"
else
  fail=1
fi
finished stage3

log_says "$work/stage7.log" "Skill 1 used, 1 left" "Skill 2 used, 1 left" "Skill 3 used, 1 left" \
  "Skill 4 used for free" "Volley fired at" "Rewind for 100 coins" \
  "Field put back as the volley was fired"
log_says "$work/stage3.log" "Shock ball armed"
# The profile keeps what was spent: one of skills 1 to 3 each (skill 4 is free on stage 7),
# and the rewind's 100 coins.
SIM="$(dirname "$VOLLEY")/volley-sim"
if [ -x "$SIM" ]; then
  if "$SIM" --data-dir "$work/data" --show-profile >"$work/profile.json" 2>&1 &&
    python3 - "$work/profile.json" <<'PY'; then
import json, sys
p = json.load(open(sys.argv[1]))
# A key never written holds its default (2 of each skill).
ok = [p.get("SKILL%d" % n, 2) for n in (1, 2, 3, 4)] == [1, 1, 1, 2]
# The rewind's 100 coins are spent; a coin the undone volley picked up is kept.
ok = ok and 400 <= p.get("COIN", 0) <= 405
if not ok:
    print(json.dumps({k: p.get(k) for k in ("COIN", "SKILL1", "SKILL2", "SKILL3", "SKILL4")}))
sys.exit(0 if ok else 1)
PY
    echo "ok: the profile keeps the stock and coins spent"
  else
    echo "FAIL: the profile does not show the stock and coins spent"
    cat "$work/profile.json"
    fail=1
  fi
fi
for shot in "$work/stage7.png" "$work/stage3.png"; do check_shot "$shot"; done
exit $fail
