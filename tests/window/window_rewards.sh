#!/usr/bin/env bash
# The menu's rewards in the real window on a virtual display, as a player reaches them with
# the mouse (xdotool), on a profile with 100 coins and stages 1 to 10 starred. A scenario
# script (volley --script) only watches: it waits for each screen, checks it and saves it, and
# each click waits for its step in the log.
#  1. The store from the menu's STORE button, on its item tab: skill 3 for 100 coins; the
#     skill flies in (the reward display's skill-3 counter goes from 2 to 3) and the coins are
#     gone. Closing the store leaves the free-coin offer, closed in turn.
#  2. The stage bonus track from the menu's BONUS button, on stage 10: its normal reward's
#     90 coins fly in (the display's coin counter goes from 0 to 90) and a check mark takes
#     the claim button's place.
# Usage: window_rewards.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_rewards.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

own_stages
one_block_stages 20
data="$work/data"
profile=("${DAYS_TAKEN[@]}" --set COIN=100 --set 'SCORE1_STAGE={"items":[1,2,3,4,5,6,7,8,9,10]}' --set CLEAR_STAGE=10)
items="StorePopup/Panel/Area_Items"
ticket="StageBonusPopup/Panel/Area_Prize/Viewport/Content/Ticket_10"
counters="Popup_GetItem/Image_Black/Inventory"
# arrival KIND FROM TO SHOT: the watcher's steps while a reward flies in: the reward display's
# KIND counter shows FROM, then TO once it has arrived; SHOT saves the screen.
arrival() {
  printf '%s\n' "expect $counters/$1/Text_Count text $2" "wait-real 1.3" \
    "expect $counters/$1/Text_Count text $3" "screenshot $work/$4.png"
}

# The watcher: each line numbered as the log will name it.
cat >"$work/watch.txt" <<EOF
until Stage_1 active 10
until Fade inactive 3
expect Text_Coin text 100
until StorePopup active 10
until-still 20
expect $items active true
screenshot $work/store.png
until Popup_GetItem active 10
expect-profile SKILL3 3
expect-profile COIN 0
$(arrival Skill3 2 3 skill)
until Popup_GetItem inactive 5
until FreeCoinPopup active 10
until-still 20
until FreeCoinPopup inactive 10
wait-real 0.5
until StageBonusPopup active 10
until-still 20
screenshot $work/track.png
until Popup_GetItem active 10
expect-profile COIN 90
expect-profile STAGE_BONUS_10_P 456
$(arrival Coin 0 90 coins)
until Popup_GetItem inactive 5
expect $ticket/Area_Normal/Image_Check active true
expect $ticket/Area_Normal/Button_Claim active false
expect Text_Coin text 90
EOF


watched --data-dir "$data" --assets "$assets" "${profile[@]}"

if find_window; then
  line 4 && sleep 0.5 && click 410 145    # the menu's STORE button
  line 8 && click 410 660                 # skill 3 for 100 coins
  line 16 && sleep 1 && click 360 1060    # the store's CLOSE: the free-coin offer
  line 18 && click 360 860                # NO THANKS
  line 20 && sleep 0.5 && click 540 145   # the menu's BONUS button
  line 23 && click 345 592                # stage 10's normal reward
fi
watcher_done

# The screens: the store's item tab (skill 3's blue coin button, the orange free one), the
# track with stage 10's green claim button, and the coins' arrival over the dimmed track
# (the reward display's own counters along the top).
python3 "$HERE/check_png.py" "$work/store.png" 460,640=56,128,242 570,680=242,140,26 || fail=1
python3 "$HERE/check_png.py" "$work/skill.png" || fail=1
python3 "$HERE/check_png.py" "$work/track.png" 300,594=51,184,89 545,510=255,204,51 || fail=1
python3 "$HERE/check_png.py" "$work/coins.png" || fail=1
grep -q "Store: skill 3 bought for 100 coins" "$LOG" || { echo "FAIL: skill 3 was not bought"; fail=1; }
grep -q "Stage bonus: stage 10 normal reward, 90 coins" "$LOG" ||
  { echo "FAIL: stage 10's reward was not claimed"; fail=1; }
exit $fail
