#!/usr/bin/env bash
# A revive taken by watching the simulated rewarded video to its end, in the real window on a
# virtual display, with a small stage of its own (one volley straight up brings its block to
# the bottom line). xdotool plays the mouse; a scenario script (volley --script) only
# watches: it waits for each screen, checks it and saves it, and the player's next move waits
# for its step in the log.
#  1. The volley is fired; the block reaches the bottom line and the revive offer opens with
#     its video, coin (100) and give-up buttons.
#  2. The video button: the simulated video covers the whole screen and counts down; watched
#     to its end it reports the reward and hides, the offer closes, and the three lowest rows
#     are cleared by the revive's beams: the block is gone and the turn is the player's.
#     No coin was spent.
# Usage: window_offers.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_offers.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

own_stages
one_block_stages 1
cat >"$assets/Stages/stage2.json" <<'JSON'
{"items":[{"objectType":"MaxBall","maxBall":1},{"objectType":"MaxPoint","maxPoint":100},
{"objectType":"Block","blockType":0,"life":99,"xPos":0,"yPos":-7},
{"objectType":"Block","blockType":0,"life":99,"xPos":3,"yPos":3}]}
JSON
data="$work/data"

# The watcher: each line numbered as the log will name it.
cat >"$work/watch.txt" <<EOF
until Button_Pause active 10
wait-real 1
until Popup_Revive active 20
until-still 20
expect Popup_Revive/Panel/Area_Revive/Button_Coin/Text_Price text 100
screenshot $work/revive.png
until Canvas_Ad active 5
wait-real 1.5
expect Canvas_Ad/Text_Placement text Revive
screenshot $work/video.png
until Canvas_Ad inactive 10
until Popup_Revive inactive 3
wait-real 1.5
screenshot $work/revived.png
expect-profile COIN 500
EOF


watched --stage 2 --data-dir "$data" --assets "$assets" --set COIN=500 "${DAYS_TAKEN[@]}"

if find_window; then
  line 2 && fire_up  # straight up from the launcher
  line 7 && click 360 570  # the offer's video button
fi
watcher_done

# The offer's green video button and orange coin button; the video's blue screen on its dark
# cover; the field again, without the block on the bottom line.
python3 "$HERE/check_png.py" "$work/revive.png" 520,545=51,184,89 200,740=242,140,26 || fail=1
python3 "$HERE/check_png.py" "$work/video.png" 100,450=38,77,140 30,1000=5,5,13 || fail=1
python3 "$HERE/check_png.py" "$work/revived.png" 360,1160=25,28,51 || fail=1
log_says -F "$LOG" "Simulated ads: video 'Revive' starts" \
  "Simulated ads: video 'Revive' watched to the end" "Revive: for a rewarded video"
# The block on the bottom line was cleared by the beams.
if grep -q "Stage 2 lost" "$LOG"; then echo "FAIL: the stage was lost"; fail=1; fi
grep -q '"RVComplete"' "$data/analytics.jsonl" && echo "ok: the completed video was reported" || {
  echo "FAIL: no RVComplete in the analytics"
  fail=1
}
exit $fail
