#!/usr/bin/env bash
# The reward popups in the real window on a virtual display, on a profile past the tutorial
# with the clock set (--clock): entering the menu opens the day's gift over the daily bonus;
# the gift is claimed (its coins and skills fly in) and closed, the daily bonus shows its first
# day and is claimed; the menu's missions button opens the missions popup on the day's
# missions, its achievement tab takes the first login's level, its play-time tab shows the
# goals; Escape closes it. xdotool plays with the mouse and the Escape key; a scenario script
# (volley --script) only watches: it waits for each screen, checks the profile and saves the
# screens, and the player's next move waits for its step in the log.
# Usage: window_daily.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_daily.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

data="$work/data"
cat >"$work/watch.txt" <<EOF
until DailyGiftPopup active 15
until-still 20
screenshot $work/gift.png
until Popup_GetItem active 10
expect-profile COIN 600
expect-profile SKILL4 3
wait-real 0.4
screenshot $work/arriving.png
until DailyGiftPopup inactive 10
until DailyBonusPopup active 3
until-still 20
screenshot $work/bonus.png
until DailyBonusPopup inactive 10
expect-profile DAILY_BONUS_COUNT 1
expect-profile COIN 650
until Popup_GetItem inactive 10
until MissionPopup active 10
until-still 20
expect Panel_Mission active true
screenshot $work/missions.png
until Panel_Achievement active 10
expect Panel_Mission active false
wait-real 0.3
screenshot $work/achievements.png
until Popup_GetItem active 10
expect-profile COIN 670
until Popup_GetItem inactive 10
until Panel_ConnectBonus active 10
until-still 20
screenshot $work/playtime.png
until MissionPopup inactive 10
EOF


watched --data-dir "$data" --clock 2027-03-01T12:00:00 --set 'SCORE3_STAGE={"items":[1,2,3,4,5,6,7]}'

if find_window; then
  line 4 && click 360 750            # the gift's claim button
  line 9 && sleep 0.5 && click 360 865   # its close button
  line 13 && click 220 960           # the daily bonus's claim button
  line 17 && sleep 0.3 && click 98 1200  # the menu's missions button
  line 21 && click 148 235           # the achievement tab
  line 25 && click 600 611           # the first login's level (the third row)
  line 28 && click 572 235           # the play-time tab
  line 31 && sleep 0.3 && key Escape
fi
watcher_done

# The screens: the gift's green claim button; the daily bonus with day 1 in today's orange;
# the missions popup with its "Daily" tab lit, then the achievements' tab lit with the login
# row's full gauge and green claim button, then the play-time tab lit (each point taken
# half-way up its shape, where a face shows its own colour).
python3 "$HERE/check_png.py" "$work/gift.png" 470,750=51,184,89 || fail=1
python3 "$HERE/check_png.py" "$work/arriving.png" || fail=1
python3 "$HERE/check_png.py" "$work/bonus.png" 80,470=250,153,31 220,470=77,87,128 \
  150,960=51,184,89 || fail=1
python3 "$HERE/check_png.py" "$work/missions.png" 440,235=250,153,31 55,235=77,87,128 || fail=1
python3 "$HERE/check_png.py" "$work/achievements.png" 55,235=250,153,31 440,235=77,87,128 \
  560,611=51,184,89 150,636=64,204,102 || fail=1
python3 "$HERE/check_png.py" "$work/playtime.png" 660,235=250,153,31 || fail=1
grep -q "Daily gift taken" "$LOG" || { echo "FAIL: the gift was not taken"; fail=1; }
grep -q "Daily bonus: day 1 taken" "$LOG" || { echo "FAIL: the daily bonus was not taken"; fail=1; }
exit $fail
