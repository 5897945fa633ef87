#!/usr/bin/env bash
# The application played from scenario scripts, headless, as tests/scenarios/*.txt describe:
# a first run (logo, stage 1 behind a fade, won, its star in the menu), then a later run on
# the same profile (the menu without a fade, the back key down to the exit popup), the start
# bonus taken by video and by coins, and the rewards of the menu (the store, the stage bonus
# track, the bonus stack), the colour-blind palette from the options, and a first run with
# the keyboard alone. A step that fails names its line and what it found and exits 1; a
# script with an unknown step is refused (exit 2) before anything runs.
# Then, on a profile of its own past the tutorial and with the clock set (--clock), a run
# across midnight (the day's gift and bonus, the bonus again after midnight, a play-time goal
# and its notice, the missions popup's three tabs) and a run two days later (the day's
# missions and goals made afresh, the achievements kept, the bonus taken by video).
# Usage: scenario_scripts.sh path/to/volley path/to/source
set -u
VOLLEY="${1:?usage: scenario_scripts.sh path/to/volley path/to/source}"
SRC="${2:?usage: scenario_scripts.sh path/to/volley path/to/source}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

run() {  # run NAME [volley options...]: plays tests/scenarios/NAME.txt on the shared profile
  local name="$1"
  shift
  if timeout 120 "$VOLLEY" --headless --script "$SRC/tests/scenarios/$name.txt" \
    --data-dir "$work/data" "$@" >"$work/$name.out" 2>&1; then
    echo "ok: $name plays through"
  else
    echo "FAIL: $name"
    grep -v '\] \[' "$work/$name.out" | tail -n 5
    fail=1
  fi
}

run first_run
run later_run

days() {  # days NAME CLOCK: plays tests/scenarios/NAME.txt at that local time
  if timeout 120 "$VOLLEY" --headless --script "$SRC/tests/scenarios/$1.txt" --data-dir "$work/days" \
    --clock "$2" --set 'SCORE3_STAGE={"items":[1,2,3,4,5,6,7]}' >"$work/$1.out" 2>&1; then
    echo "ok: $1 plays through"
  else
    echo "FAIL: $1"
    grep -v '\] \[' "$work/$1.out" | tail -n 5
    fail=1
  fi
}
days day_rollover 2027-03-01T23:59:40
days next_day 2027-03-03T10:00:00
# The start bonus of stage 20, on a profile of its own whose tutorial has stars: the extra
# balls taken by watching the simulated video to its end; then, with videos that fail to
# show, nothing given for the video and the full gauge bought with coins.
offers=(--stage 20 --set 'SCORE1_STAGE={"items":[7]}' --set COIN=500
  --set DAILY_BONUS_DAY=9000000000000000000 --set DAILY_GIFT_DAY=9000000000000000000)
run_on() {  # run_on FOLDER NAME [volley options...]: plays NAME on a profile in FOLDER
  local folder="$1" name="$2"
  shift 2
  if timeout 120 "$VOLLEY" --headless --script "$SRC/tests/scenarios/$name.txt" \
    --data-dir "$work/$folder" "$@" >"$work/$name.out" 2>&1; then
    echo "ok: $name plays through"
  else
    echo "FAIL: $name"
    grep -v '\] \[' "$work/$name.out" | tail -n 5
    fail=1
  fi
}
run_on offers1 start_bonus_video "${offers[@]}"
run_on offers2 start_bonus_no_video "${offers[@]}" --ads display-fail

# The colour-blind palette turned on and off from the options, on a profile of its own.
run_on colour colour_blind --scene Menu \
  --set DAILY_BONUS_DAY=9000000000000000000 --set DAILY_GIFT_DAY=9000000000000000000

# The rewards from the menu on a profile of their own: 100 coins, stages 1 to 10 with a star,
# 37 stars on the bonus stack, the day's popups taken.
run_on rewards rewards --set COIN=100 --set BONUS_STACK=37 \
  --set 'SCORE1_STAGE={"items":[1,2,3,4,5,6,7,8,9,10]}' --set CLEAR_STAGE=10 \
  --set DAILY_BONUS_DAY=9000000000000000000 --set DAILY_GIFT_DAY=9000000000000000000
# The same rewards for a video, each watched to its end on the simulated video card.
run_on reward_videos reward_videos --set COIN=100 --set BONUS_STACK=37 \
  --set 'SCORE1_STAGE={"items":[1,2,3,4,5,6,7,8,9,10]}' --set CLEAR_STAGE=10 \
  --set DAILY_BONUS_DAY=9000000000000000000 --set DAILY_GIFT_DAY=9000000000000000000

# A first run with the keyboard alone: the arrows turn the aim to exactly 20 degrees (both
# volleys, the second starting where the first went), Tab and Enter press buttons. It plays
# the development stages (tests/fixtures/stages) in place of the tutorial's, whose stage 1
# one volley wins.
dev="$work/dev-assets"
mkdir -p "$dev/Stages"
cp -r "$SRC/assets/Localization" "$SRC/assets/assets.marker" "$dev/"
cp "$SRC"/assets/Stages/stage*.json "$dev/Stages/"
cp "$SRC"/tests/fixtures/stages/stage*.json "$dev/Stages/"
run_on keys keys_only --log-file "$work/keys.log" --assets "$dev"
if [ "$(grep -c 'Volley fired at 20.000000 degrees' "$work/keys.log")" = 2 ]; then
  echo "ok: the keys aimed both volleys at 20 degrees"
else
  echo "FAIL: the keys' volleys:"
  grep 'Volley fired' "$work/keys.log"
  fail=1
fi
# The stage list scrolled with Tab, on a profile that has won stages 1 to 30.
run_on keys_list keys_stage_list --scene Menu \
  --set 'SCORE3_STAGE={"items":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30]}' \
  --set DAILY_BONUS_DAY=9000000000000000000 --set DAILY_GIFT_DAY=9000000000000000000

# A key step with a name it has not, and a held key that does not turn, are refused.
for bad in 'key f13' 'key enter 2' 'key left -1'; do
  printf '%s\n' "$bad" >"$work/badkey.txt"
  timeout 60 "$VOLLEY" --headless --script "$work/badkey.txt" --data-dir "$work/never" \
    >"$work/badkey.out" 2>&1
  code=$?
  if [ "$code" = 2 ] && grep -q "badkey.txt:1:" "$work/badkey.out"; then
    echo "ok: \"$bad\" is refused"
  else
    echo "FAIL: \"$bad\" exited $code"
    fail=1
  fi
done

# A failing step: its file, line and step, what was found, and exit code 1.
printf 'wait 0.1\nexpect-profile LAUNCH_COUNT 5\n' >"$work/bad.txt"
timeout 60 "$VOLLEY" --headless --script "$work/bad.txt" --data-dir "$work/other" \
  >"$work/bad.out" 2>&1
code=$?
if [ "$code" = 1 ] && grep -q "bad.txt:2: expect-profile LAUNCH_COUNT 5: found \"1\"" "$work/bad.out"; then
  echo "ok: a failing step names its line and what it found"
else
  echo "FAIL: a failing step exited $code"
  cat "$work/bad.out"
  fail=1
fi

# An unknown step is refused before anything runs: no profile is made.
printf 'wait 1\nfly away\n' >"$work/unknown.txt"
timeout 60 "$VOLLEY" --headless --script "$work/unknown.txt" --data-dir "$work/never" \
  >"$work/unknown.out" 2>&1
code=$?
if [ "$code" = 2 ] && grep -q 'unknown.txt:2: unknown step "fly"' "$work/unknown.out" &&
  [ ! -e "$work/never/profile.db" ]; then
  echo "ok: an unknown step is refused before the game starts"
else
  echo "FAIL: an unknown step: exit $code"
  cat "$work/unknown.out"
  fail=1
fi
exit $fail
