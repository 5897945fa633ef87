#!/usr/bin/env bash
# The application as a player meets it, in the real window on a virtual display, with a
# hundred small stages of its own (one volley straight up wins each). xdotool plays: the
# mouse and the Escape key. A scenario script (volley --script) only watches: it waits for
# each screen, checks it and saves it, and the player's next move waits for its step in
# the log.
#  1. A first run: the logo, stage 1 behind the fade; one volley wins it; the win popup's
#     menu button leads to the menu, where stage 1 shows its star. A quick drag up the grid
#     glides on past the finger (momentum); the mouse wheel brings it back to the top. The
#     window is resized to landscape: still letterboxed, the grid where it was. Stage 2 is
#     played; Escape pauses it, Escape closes the pause, Escape again and the pause's menu
#     button lead back; Escape in the menu opens the exit popup.
#  2. A later run: the menu at once; Escape and the exit popup's quit button end the program.
# Usage: window_menu.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_menu.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

own_stages
one_block_stages 100
data="$work/data"

# The watcher: each line numbered as the log will name it.
cat >"$work/watch.txt" <<EOF
until Button_Pause active 10
until Fade inactive 3
screenshot $work/stage1.png
until Popup_Win active 20
until-still 20
screenshot $work/win.png
until Stage_1 active 10
until Fade inactive 3
expect Stage_1/Image_Clear active true
expect Button_RecentStage/Text_RecentStage text 2
screenshot $work/menu.png
until Stage_11 inactive 5
until Stage_1 active 10
wait-real 1.5
screenshot $work/resized.png
until Button_Pause active 10
until PausePopup active 5
until PausePopup inactive 5
until PausePopup active 5
until Stage_1 active 10
until ExitPopup active 5
until-still 20
screenshot $work/exit.png
EOF


watched --data-dir "$data" --assets "$assets" "${DAYS_TAKEN[@]}"

if find_window; then
  line 4 && sleep 1 && fire_up  # straight up from the launcher
  line 7 && click 170 930  # the win popup's menu button
  # A quick drag up the grid, released at once: the grid glides on past the finger.
  line 12 && drag 360 900 360 600 0.05
  # The wheel brings it back up; then the window turns landscape.
  line 13 && {
    sleep 1.5
    read -r x y < <(to_window 360 640)
    xdotool mousemove --window "$WID" "$x" "$y"
    for _ in $(seq 1 25); do xdotool click --window "$WID" 4; sleep 0.02; done
  }
  line 14 && {
    xdotool windowsize "$WID" 1200 900
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$WID")"
  }
  line 16 && click 210 265         # stage 2, the next to play, in the top row
  line 17 && sleep 1.5 && key Escape      # pause
  line 18 && sleep 0.5 && key Escape      # the pause closes
  line 19 && sleep 0.5 && key Escape      # pause again
  line 20 && sleep 0.5 && click 495 425   # its menu button
  line 21 && sleep 1 && key Escape        # the exit popup
fi
watcher_done

# The screens: stage 1 undimmed, its win popup, the menu with stage 1's star and stage 2 to
# play, the same after the resize (letterboxed: the screenshot keeps its size and layout),
# and the exit popup over the dimmed menu.
python3 "$HERE/check_png.py" "$work/stage1.png" 360,1200=15,18,33 || fail=1
python3 "$HERE/check_png.py" "$work/win.png" 220,460=255,217,51 || fail=1
# Stage 1 blue with its stars, stage 2 orange, stage 3 locked grey, the orange play button.
for shot in menu resized; do
  python3 "$HERE/check_png.py" "$work/$shot.png" 100,245=57,129,242 250,245=250,154,32 \
    330,300=77,82,102 360,1226=250,153,31 || fail=1
done
# The exit popup's orange quit button (once it has opened) over the dimmed menu.
python3 "$HERE/check_png.py" "$work/exit.png" 360,620=244,156,58 250,245=75,46,10 || fail=1
grep -q "Stage select: stage 2" "$LOG" || { echo "FAIL: stage 2 was not played"; fail=1; }

# 2. A later run: the menu at once; the exit popup's quit button ends the program well
# before its frames run out.
LOG2="$work/later.log"
start=$(date +%s)
SDL_VIDEODRIVER=x11 timeout 150 "$VOLLEY" --frames 3600 --log-file "$LOG2" --data-dir "$data" \
  --assets "$assets" "${DAYS_TAKEN[@]}" >"$work/stdout2" 2>&1 &
pid=$!
if find_window; then
  sleep 4  # the logo, then the menu
  key Escape
  sleep 0.5
  click 360 620  # quit
fi
wait "$pid"
code=$?
took=$(($(date +%s) - start))
if [ "$code" = 0 ] && [ "$took" -lt 40 ]; then
  echo "ok: the exit popup's quit button ended the program after ${took} s"
else
  echo "FAIL: the later run exited $code after ${took} s"
  tail -n 5 "$LOG2"
  fail=1
fi
exit $fail
