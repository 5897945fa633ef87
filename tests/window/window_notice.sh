#!/usr/bin/env bash
# Notices are drawn over the scene: a stage whose file cannot be read sends the game back to
# the Splash scene (behind the fade) with a red notice at the top of the screen, and the log
# tells which file.
# Usage: window_notice.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_notice.sh path/to/volley}"

source "$(dirname "$0")/window_lib.sh"

mkdir -p "$work/assets/Stages"
printf 'not json' >"$work/assets/Stages/stage1.json"
# The start-up's services answer in real time, so on a busy machine the logo comes later than
# any fixed frame: the shot is taken once it shows and the fade has lifted.
cat >"$work/watch.txt" <<EOF
until Logo active 60
until Fade inactive 30
screenshot $OUT
EOF
SDL_VIDEODRIVER=x11 timeout 90 "$VOLLEY" --stage 1 --script "$work/watch.txt" \
  --assets "$work/assets" --log-file "$LOG" --data-dir "$work/data" >"$work/stdout" 2>&1
code=$?
if [ "$code" != 0 ]; then
  echo "FAIL: volley exited $code"
  cat "$work/stdout"
  fail=1
fi
# The notice's red (over the dark background) at its middle and near its left end; the
# Splash scene's green logo ring below it.
python3 "$HERE/check_png.py" "$OUT" 360,150=118,20,22 40,300=118,20,22 360,365=51,217,89 ||
  fail=1
grep -q "Stage file Stages/stage1: not valid JSON" "$LOG" ||
  { echo "FAIL: the log does not name the file and the reason"; cat "$LOG"; fail=1; }
exit $fail
