#!/usr/bin/env bash
# The contact sheet in a real window: `volley --screenshot-all DIR` on a first start writes one
# screenshot of every scene and popup and exits 0; each is a full frame that is not blank, and
# a few show their scene or popup by a colour only it has there (the logo's green ring, stage
# 1's red blocks, the menu's orange play button, the win popup's green Next button over its
# panel, the pause popup's blue buttons on its panel).
# Usage: window_sheet.sh path/to/volley      (exit 77: the tools it needs are missing)
set -u
VOLLEY="${1:?usage: window_sheet.sh path/to/volley}"

source "$(dirname "$0")/window_lib.sh"

sheet="$work/sheet"
SDL_VIDEODRIVER=x11 timeout 150 "$VOLLEY" --screenshot-all "$sheet" --data-dir "$work/data" \
  --log-file "$LOG" --log-url "" --config-url "" >"$work/stdout" 2>&1
code=$?
if [ "$code" != 0 ]; then
  echo "FAIL: volley --screenshot-all exited $code"
  cat "$work/stdout"
  fail=1
fi
grep -q "^volley: 25 screenshots in $sheet" "$work/stdout" ||
  { echo "FAIL: it did not report its 25 screenshots"; cat "$work/stdout"; fail=1; }
count=$(ls "$sheet"/*.png 2>/dev/null | wc -l)
[ "$count" = 25 ] || { echo "FAIL: $count screenshots, expected 25"; fail=1; }
for f in "$sheet"/*.png; do
  python3 "$HERE/check_png.py" "$f" >/dev/null || { echo "FAIL: $(basename "$f") is blank"; fail=1; }
done
check() {  # file, then x,y=r,g,b markers
  local file="$1"
  shift
  python3 "$HERE/check_png.py" "$sheet/$file.png" "$@" | sed "s/^/$file: /" || fail=1
}
check scene-Splash 245,480=51,217,89
check scene-Game 80,381=211,34,38
check scene-Menu 300,1215=250,155,36
check popup-POPUP_WIN 480,870=60,183,96 100,600=30,35,75
check popup-POPUP_PAUSE 360,600=51,116,219 100,640=30,35,64
# The popups are opened one at a time and closed again: none is left in the log as failed.
if grep -q "Contact sheet: could not save" "$LOG"; then
  echo "FAIL: a screenshot could not be saved"
  fail=1
fi
[ "$fail" = 0 ] && echo "ok: 25 screenshots, each its scene or popup"
exit $fail
