#!/usr/bin/env bash
# What a player hears, read from the log of the application played headless (the log names
# every effect as it plays, with the pitch of the editable source): small stages of this
# test's own, each won by one volley straight up (tests/scenarios/win_straight_up.txt).
#  1. A column of four one-life blocks broken by four balls in turn: the destroy sound rises
#     with the combo, 1.025, 1.05, 1.075, 1.1.
#  2. A block of one life with a score target of 1: the win popup has three stars, each
#     heard on its own as it lights; with a target far above the score, one star and one sound.
# Usage: sounds_in_play.sh path/to/volley path/to/source
set -u
VOLLEY="${1:?usage: sounds_in_play.sh path/to/volley path/to/source}"
SRC="${2:?usage: sounds_in_play.sh path/to/volley path/to/source}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# The program's own assets (with the sounds the build made), and stages of this test's own.
assets=""
dir="$(cd "$(dirname "$VOLLEY")" && pwd)"
while [ "$dir" != "/" ]; do
  if [ -e "$dir/assets/assets.marker" ]; then assets="$dir/assets"; break; fi
  dir="$(dirname "$dir")"
done
[ -n "$assets" ] || { echo "FAIL: no assets folder above $VOLLEY"; exit 1; }
[ -d "$assets/Sounds/SFX" ] || { echo "FAIL: $assets has no sounds"; exit 1; }
mkdir -p "$work/assets/Stages"
cp -rL "$assets/Localization" "$assets/Sounds" "$assets/assets.marker" "$work/assets/"
block() { echo "{\"objectType\":\"Block\",\"blockType\":0,\"life\":1,\"xPos\":0,\"yPos\":$1}"; }
stage() {  # N BALLS TARGET ROWS...
  local n="$1" balls="$2" target="$3"
  shift 3
  local blocks=""
  for row in "$@"; do blocks="$blocks,$(block "$row")"; done
  echo "{\"items\":[{\"objectType\":\"MaxBall\",\"maxBall\":$balls},
{\"objectType\":\"MaxPoint\",\"maxPoint\":$target}$blocks]}" >"$work/assets/Stages/stage$n.json"
}
stage 1 4 1 1 2 3 4
stage 2 1 1 2
stage 3 1 100000 2

# Stage 3 opens with the tutorial's card: it is read and closed first.
sed 's/^until Button_Pause active 10$/&\nuntil TutorialPopup active 5\nwait-real 0.4\npress OnClickClose/' \
  "$SRC/tests/scenarios/win_straight_up.txt" >"$work/win_after_card.txt"

# play STAGE: wins the stage with the scenario; its log is $work/stageN.log.
play() {
  local stage="$1" script="$SRC/tests/scenarios/win_straight_up.txt"
  [ "$stage" -ge 3 ] && [ "$stage" -le 7 ] && script="$work/win_after_card.txt"
  if timeout 120 "$VOLLEY" --headless --script "$script" \
    --stage "$stage" --assets "$work/assets" --data-dir "$work/data$stage" \
    --log-file "$work/stage$stage.log" \
    --set DAILY_BONUS_DAY=9000000000000000000 --set DAILY_GIFT_DAY=9000000000000000000 \
    >"$work/out" 2>&1; then
    return 0
  fi
  echo "FAIL: stage $stage: the scenario did not play through"
  grep -v '\] \[' "$work/out" | tail -n 5
  fail=1
  return 1
}

# 1. The rising destroy pitch.
if play 1; then
  pitches=$(grep -o "Sound: Destroy.*" "$work/stage1.log" | tr '\n' ';')
  if [ "$pitches" = "Sound: Destroy at pitch 1.025;Sound: Destroy at pitch 1.050;Sound: Destroy at pitch 1.075;Sound: Destroy at pitch 1.100;" ]; then
    echo "ok: the destroy sound rises with the combo: 1.025, 1.05, 1.075, 1.1"
  else
    echo "FAIL: the destroy sounds were: $pitches"
    fail=1
  fi
fi

# 2. The win popup's stars: one sound for each star of the result, after it opens.
stars() {  # STAGE STARS
  local stage="$1" stars="$2" log="$work/stage$1.log"
  play "$stage" || return
  if ! grep -q "Win popup opened: stage $stage, .*, $stars stars\?," "$log"; then
    echo "FAIL: stage $stage: no win popup with $stars star(s)"
    grep "Win popup" "$log"
    fail=1
  fi
  local heard
  heard=$(sed -n '/Win popup opened/,$p' "$log" | grep -c "Sound: Star$")
  if [ "$heard" = "$stars" ]; then
    echo "ok: stage $stage: the popup lit $stars star(s), each heard on its own"
  else
    echo "FAIL: stage $stage: $heard star sounds for $stars star(s)"
    grep "Sound: Star\|Win popup" "$log"
    fail=1
  fi
}
stars 2 3
stars 3 1
exit $fail
