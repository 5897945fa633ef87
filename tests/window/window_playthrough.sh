#!/usr/bin/env bash
# The whole game as a new player meets it, in the real window on a virtual display, with the
# game's own stages and term table, once on an English device and once on a Korean one (a
# fresh profile each time: a first start). xdotool is the player: the mouse and the Escape
# key. A scenario script (volley --script) only watches: it waits for each screen, checks its
# texts and saves it, and waits until the next button can be pressed (not covered by a
# popup's fading dim), logging where it is; each move of the player waits for the watcher's
# step in the log, never for a fixed time, and clicks where the log says.
#   the logo → stage 1 with its aiming hint (on the Korean device the terms first: both are
#   agreed to) → the aim dragged out (the guide shows) → the volley wins → the result popup →
#   its menu button → the menu → the play button: stage 2 → Escape: the pause popup → its menu
#   button → the options → the language popup → Escape: back to the options → Quit: the exit
#   popup.
# The day's gift opens with every scene of a first day: Escape closes it each time.
# Every screenshot is checked: not blank, and pixels of the scene's own colours (below).
# Usage: window_playthrough.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_playthrough.sh path/to/volley}"
source "$(dirname "$0")/window_lib.sh"

# --- the watcher, written step by step; mark NAME records the number of the next step -------
n=0
step() {
  n=$((n + 1))
  echo "$*" >>"$watch"
}
mark() { printf -v "$1" '%s' $((n + 1)); }

# --- the player -----------------------------------------------------------------------------
at() {  # at N: waits until the watcher has begun its step N (on a slow machine, a while)
  for _ in $(seq 1 1200); do
    grep -q "Scenario line $1:" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: $name: the watcher never reached line $1: $(sed -n "$1p" "$watch")"
  grep -v '\] \[' "$work/$name.out" | tail -n 3
  tail -n 3 "$log"
  fail=1
  return 1
}
click_op() {  # OPERATION: where the watcher last said its button can be pressed
  local at
  at=$(grep -o "Scenario: $1 can be pressed at [0-9.]* [0-9.]*" "$log" | tail -n 1)
  [ -n "$at" ] || { echo "FAIL: $name: no place logged for $1"; fail=1; return 1; }
  set -- ${at##* at }
  click "$1" "$2"
}
press_at() {  # logical X Y: the button goes down (and stays)
  read -r x y < <(to_window "$1" "$2")
  xdotool mousemove --window "$WID" "$x" "$y" mousedown 1
}
move_to() {  # logical X Y, the button held
  read -r x y < <(to_window "$1" "$2")
  xdotool mousemove --window "$WID" "$x" "$y"
}

# The player's moves, each once the watcher has begun its step; the first step it never
# reaches ends them.
player() {
  if [ "$1" = 1 ]; then
    at "$TERMS" || return; click_op OnClickCheck2       # the second term's agree button
    at "$TERMS_ONE" || return; click_op OnClickCheck1   # then the first's: both agreed
  fi
  at "$GIFT1" || return; key Escape            # the day's gift
  # The aim dragged from over the field to the right wall's foot; the guide shows while the
  # finger is down, and letting go fires the volley that wins the stage.
  at "$AIM" || return
  press_at 560 900
  for p in "580 950" "600 1000" "620 1040" "641.908 1078.894"; do
    sleep 0.05
    move_to $p
  done
  at "$RELEASE" || return; xdotool mouseup 1
  at "$WIN_MENU" || return; click_op Scene_GoToMenu    # the result popup's menu button
  at "$GIFT2" || return; key Escape
  at "$PLAY" || return; click_op RecentStage          # the menu's play button: stage 2
  at "$GIFT3" || return; key Escape
  at "$PAUSE" || return; key Escape            # pause
  at "$PAUSE_MENU" || return; click_op Scene_GoToMenu  # the pause popup's menu button
  at "$GIFT4" || return; key Escape
  at "$OPTIONS" || return; click_op CallOptionPopup    # the menu's options button
  at "$LANGUAGE" || return; click_op CallLanguagePopup # the options' language button
  at "$BACK" || return; key Escape                     # back to the options
  at "$QUIT" || return; click_op CallExitPopup         # the options' quit: the exit popup
}

# playthrough NAME LANG: writes the watcher for a device speaking LANG, plays it, checks it.
playthrough() {
  name=$1
  local lang=$2 korean=0
  [ "${lang%%_*}" = ko ] && korean=1
  # The texts the screens show in the device's language.
  local aim options english stage2 pause
  if [ "$korean" = 1 ]; then
    aim="드래그해 조준하고 손을 떼면 발사!" options="설정" stage2="스테이지 2" pause="일시 정지"
  else
    aim="Drag to aim, let go to shoot" options="Options" stage2="Stage 2" pause="Paused"
  fi
  english=English
  watch="$work/$name.txt" log="$work/$name.log" shots="$work/$name"
  mkdir -p "$shots"
  : >"$watch"
  n=0

  step "until Logo active 60"
  step "screenshot $shots/1-logo.png"
  step "until Button_Pause active 60"
  step "until Fade inactive 20"
  if [ "$korean" = 1 ]; then
    step "until TermPopup active 20"
    step "until-still 20"
    step "expect TermPopup/Panel/Text_Title text 이용약관"
    step "screenshot $shots/2-terms.png"
    step "until-pressable OnClickCheck2 20"
    mark TERMS
    step "until TermPopup/Panel/Button_Agree2/Image_Check2 active 20"
    step "expect TermPopup active true"
    step "until-pressable OnClickCheck1 20"
    mark TERMS_ONE
    step "until TermPopup inactive 20"
    step "expect-profile IS_TERM_ACCEPT 1"
    step "expect-profile LANGUAGE Korean"
  fi
  step "until DailyGiftPopup active 20"
  step "until-still 20"
  mark GIFT1
  step "until DailyGiftPopup inactive 20"
  step "until Tutorial/Tutorial_1/Image_Finger active 30"
  step "expect Tutorial/Tutorial_1/Text_Aim text $aim"
  step "until-pressable CallPausePopup 20"
  step "until-still 20"
  step "screenshot $shots/3-hint.png"
  mark AIM
  step "until Guide/GuideLine active 30"
  step "wait-real 0.3"
  step "screenshot $shots/4-aim.png"
  mark RELEASE
  step "until Tutorial inactive 30"
  step "until Popup_Win active 60"
  step "until-still 20"
  step "expect-profile SCORE3_STAGE *"
  step "screenshot $shots/5-win.png"
  step "until-pressable Scene_GoToMenu 20"
  mark WIN_MENU
  step "until Stage_1 active 60"
  step "until Fade inactive 20"
  step "until DailyGiftPopup active 20"
  step "until-still 20"
  mark GIFT2
  step "until DailyGiftPopup inactive 20"
  step "expect Stage_1/Image_Clear active true"
  step "expect Button_RecentStage/Text_RecentStage text 2"
  step "expect Button_Option/Text text $options"
  step "until-pressable RecentStage 20"
  step "until-still 20"
  step "screenshot $shots/6-menu.png"
  mark PLAY
  step "until Button_Pause active 60"
  step "until Fade inactive 20"
  step "until DailyGiftPopup active 20"
  step "until-still 20"
  mark GIFT3
  step "until DailyGiftPopup inactive 20"
  step "until-still 20"
  step "expect-profile NowStage 2"
  step "screenshot $shots/7-stage2.png"
  mark PAUSE
  step "until PausePopup active 20"
  step "until-still 20"
  step "expect PausePopup/Area_Pause/Text_Title text $pause"
  step "expect PausePopup/Area_Pause/Area_Stage/Text_Stage text $stage2"
  step "screenshot $shots/8-pause.png"
  step "until-pressable Scene_GoToMenu 20"
  mark PAUSE_MENU
  step "until Stage_1 active 60"
  step "until Fade inactive 20"
  step "until DailyGiftPopup active 20"
  step "until-still 20"
  mark GIFT4
  step "until DailyGiftPopup inactive 20"
  step "until-pressable CallOptionPopup 20"
  mark OPTIONS
  step "until OptionPopup active 20"
  step "until-still 20"
  step "expect OptionPopup/Panel/Text_Title text $options"
  step "screenshot $shots/9-options.png"
  step "until-pressable CallLanguagePopup 20"
  mark LANGUAGE
  step "until LanguagePopup active 20"
  step "until-still 20"
  step "expect Button_$english/Text text English"
  step "expect Button_Korean/Text text 한국어"
  step "screenshot $shots/10-language.png"
  mark BACK
  step "until LanguagePopup inactive 20"
  step "expect OptionPopup active true"
  step "until-still 20"
  step "screenshot $shots/11-back.png"
  step "until-pressable CallExitPopup 20"
  mark QUIT
  step "until ExitPopup active 20"
  step "until-still 20"
  step "screenshot $shots/12-exit.png"

  # The pointer rests off the window: it touches nothing while the watcher waits.
  xdotool mousemove 1270 1390 2>/dev/null
  LANGUAGE= LC_ALL= LC_MESSAGES= LANG="$lang" SDL_VIDEODRIVER=x11 timeout 280 "$VOLLEY" \
    --script "$watch" --log-file "$log" --data-dir "$work/$name-data" >"$work/$name.out" 2>&1 &
  pid=$!
  if find_window; then
    player "$korean"
  else
    fail=1
  fi
  watcher_done "$name"
  grep -q "Stage select: stage 2" "$log" || { echo "FAIL: $name: stage 2 was not played"; fail=1; }
}

# check NAME SHOT [x,y=r,g,b]...: the screenshot is there, not blank, with its marks.
check() { check_shot "$work/$1/$2.png" "${@:3}"; }

# The scenes by their colours: the logo's green ring round its white ball; the terms' green
# agree buttons; stage 1 with its hint once the gift's dim has faded (a red block and the
# launcher's ball), then its guide while the aim is dragged; the result's first star and its blue menu button; the
# menu's stage 1 (blue), stage 2 to play (orange), a locked stage and the orange play
# button; stage 2's green and red blocks and the ball; the pause popup's blue and green
# buttons; the options' blue buttons, orange quit and grey close; the language popup's
# selected language green, the other grey; the exit popup's orange quit over the dimmed
# options. (Points off the buttons' labels, whose width changes with the language.)
options_marks="200,640=56,128,242 200,530=56,128,242 200,970=242,140,26 200,1080=102,107,128"
for run in "english en_US.UTF-8" "korean ko_KR.UTF-8"; do
  set -- $run
  playthrough "$1" "$2"
  check "$1" 1-logo 475,480=51,217,89 360,420=244,247,255
  [ "$1" = korean ] && check "$1" 2-terms 360,575=42,147,76 360,835=42,147,76
  check "$1" 3-hint 100,380=167,56,59 360,1181=1,246,1
  check "$1" 4-aim 100,380=167,56,59 165,510=254,144,47
  check "$1" 5-win 220,460=255,217,51 100,930=45,114,216
  check "$1" 6-menu 100,245=56,128,242 250,245=250,153,31 330,300=77,82,102 360,1226=250,153,31
  check "$1" 7-stage2 100,300=112,203,63 165,300=207,43,47 360,1181=1,246,1
  check "$1" 8-pause 120,400=72,139,243 600,400=72,139,243 180,880=57,186,94
  check "$1" 9-options $options_marks
  if [ "$1" = korean ]; then
    check "$1" 10-language 200,560=102,107,128 200,680=51,184,89
  else
    check "$1" 10-language 200,560=51,184,89 200,680=102,107,128
  fi
  check "$1" 11-back $options_marks
  check "$1" 12-exit 250,620=244,156,58 200,970=23,24,30
done
# VOLLEY_PLAYTHROUGH_SHOTS=DIR keeps the screenshots for a look.
if [ -n "${VOLLEY_PLAYTHROUGH_SHOTS:-}" ]; then
  mkdir -p "$VOLLEY_PLAYTHROUGH_SHOTS" && cp -r "$work/english" "$work/korean" "$VOLLEY_PLAYTHROUGH_SHOTS/"
fi
exit $fail
