#!/usr/bin/env bash
# A new player in the real window on a virtual display, with the game's own stages and term
# table. xdotool plays the keys and the volley; a scenario script (volley --script) watches
# each screen and presses the popups' buttons by their operations, once a popup's opening
# motion is over (as a player's finger would).
#  1. An English device: the first start goes into stage 1, whose aiming hint shows while the
#     player is idle and goes with the first volley, which wins the stage off the right wall.
#     In the menu the options lead to the language popup: Korean changes every text on screen
#     at once, without a restart, and the back key goes back through the popups. In stage 2
#     the pause key opens the pause popup, in Korean, with its stage.
#  2. The next start keeps Korean (the profile holds it).
#  3. A Korean device's first start: Korean from the start, and the terms popup, which closes
#     once both terms are agreed to.
# Usage: window_tutorial.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_tutorial.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

run() {  # NAME LANG DATA: plays $work/NAME.txt in the window, the device speaking LANG
  # The pointer rests off the window: it moves nothing while the watcher presses.
  xdotool mousemove 1270 1390 2>/dev/null
  LANGUAGE= LC_ALL= LC_MESSAGES= LANG="$2" SDL_VIDEODRIVER=x11 timeout 150 "$VOLLEY" \
    --script "$work/$1.txt" --log-file "$work/$1.log" --data-dir "$3" >"$work/$1.out" 2>&1 &
  pid=$!
}

# 1. A new player on an English device.
cat >"$work/first.txt" <<EOF
until Button_Pause active 20
until Fade inactive 3
until DailyGiftPopup active 3
until-still 20
until DailyGiftPopup inactive 10
until Tutorial/Tutorial_1/Image_Finger active 5
expect Tutorial/Tutorial_1/Text_Aim text Drag to aim, let go to shoot
screenshot $work/hint.png
until Tutorial inactive 15
until Popup_Win active 30
until-still 20
press Scene_GoToMenu
until Stage_1 active 10
until Fade inactive 3
until DailyGiftPopup active 3
until-still 20
press OnClickClose
wait-real 0.5
expect Button_Option/Text text Options
expect Text_Tutorial text Tutorial: clear stage 7
press CallOptionPopup
until OptionPopup active 3
until-still 20
expect OptionPopup/Panel/Text_Title text Options
press CallLanguagePopup
until LanguagePopup active 3
until-still 20
expect Button_English/Text text English
press SetLanguage_Korean
wait-real 0.2
expect Button_Option/Text text 설정
expect Text_Tutorial text 튜토리얼: 7스테이지 클리어
expect LanguagePopup/Panel/Text_Title text 언어
expect LanguagePopup/Panel/Button_Close/Text text 닫기
expect-profile LANGUAGE Korean
screenshot $work/korean.png
until LanguagePopup inactive 10
expect OptionPopup/Panel/Text_Title text 설정
expect OptionPopup/Panel/Button_Sound/Text text 소리
wait-real 0.3
until OptionPopup inactive 10
wait-real 0.5
press RecentStage
until Button_Pause active 10
until Fade inactive 3
until DailyGiftPopup active 3
until-still 20
press OnClickClose
wait-real 0.3
until PausePopup active 10
until-still 20
expect PausePopup/Area_Pause/Text_Title text 일시 정지
expect PausePopup/Area_Pause/Area_Stage/Text_Stage text 스테이지 2
screenshot $work/pause.png
press OnClickClose
until PausePopup inactive 3
EOF
run first en_US.UTF-8 "$work/data"
if find_window; then
  line 5 "$work/first.log" && key Escape     # the day's gift
  line 9 "$work/first.log" && sleep 1 && tap 641.908 1078.894  # a volley off the right wall
  line 37 "$work/first.log" && key Escape    # the language popup
  line 41 "$work/first.log" && key Escape    # the options
  line 50 "$work/first.log" && key Escape    # the pause key
fi
watcher_done first
for shot in hint korean pause; do python3 "$HERE/check_png.py" "$work/$shot.png" || fail=1; done
grep -q "Language: Korean" "$work/first.log" || { echo "FAIL: no switch of language logged"; fail=1; }

# 2. The next start: still Korean.
cat >"$work/next.txt" <<EOF
until Stage_1 active 20
until DailyGiftPopup active 3
until-still 20
press OnClickClose
wait-real 0.5
expect Button_Option/Text text 설정
expect Stage_1/Image_Clear active true
press CallOptionPopup
until OptionPopup active 3
until-still 20
expect OptionPopup/Panel/Text_Title text 설정
EOF
run next en_US.UTF-8 "$work/data"
find_window || fail=1
watcher_done next

# 3. A Korean device's first start: its language, and the terms to agree to.
cat >"$work/korean.txt" <<EOF
until Button_Pause active 20
until Fade inactive 3
until TermPopup active 3
until-still 20
expect TermPopup/Panel/Text_Title text 이용약관
press OnClickCheck2
wait-real 0.2
expect TermPopup active true
press OnClickCheck1
until TermPopup inactive 2
expect-profile IS_TERM_ACCEPT 1
expect-profile LANGUAGE Korean
until DailyGiftPopup active 3
until-still 20
press OnClickClose
until Tutorial/Tutorial_1/Image_Finger active 5
expect Tutorial/Tutorial_1/Text_Aim text 드래그해 조준하고 손을 떼면 발사!
EOF
run korean ko_KR.UTF-8 "$work/korean-data"
find_window || fail=1
watcher_done korean
exit $fail
