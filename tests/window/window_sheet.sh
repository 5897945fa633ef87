#!/usr/bin/env bash
# The contact sheet in a real window: `volley --screenshot-all DIR` on a first start writes one
# screenshot of every scene and popup and exits 0; each is a full frame that is not blank, and
# a few show their scene or popup by a colour only it has there (the logo's green ring, stage
# 1's red blocks, the menu's orange play button, the win popup's green Next button over its
# panel, the pause popup's blue buttons on its panel). Then the popups' motion: the daily
# bonus opened from the menu, shot on its way in, once open, on its way out and closed: on its
# way in and out it shows unlike the popup open, fainter and smaller.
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

# The motion: a later start on the menu (the day's popups taken), a script pressing the daily
# bonus's button and its close button and saving the frames on the way.
cat >"$work/motion.txt" <<EOF
until Stage_1 active 10
until Fade inactive 3
wait-real 0.5
screenshot $work/menu.png
press CallDailyBonusPopup
until DailyBonusPopup active 2
screenshot $work/opening.png
wait-real 0.8
screenshot $work/open.png
press OnClickClose
wait-real 0.08
screenshot $work/closing.png
until DailyBonusPopup inactive 2
wait-real 0.5
screenshot $work/after.png
EOF
SDL_VIDEODRIVER=x11 timeout 60 "$VOLLEY" --scene Menu --script "$work/motion.txt" \
  --data-dir "$work/data2" --log-file "$work/motion.log" --log-url "" --config-url "" \
  "${DAYS_TAKEN[@]}" --set IS_TERM_ACCEPT=1 >"$work/motion.out" 2>&1 ||
  { echo "FAIL: the motion script failed"; tail -n 5 "$work/motion.out"; fail=1; }
panel=60,260,660,1020  # the daily bonus's panel on the screen
apart() { python3 "$HERE/png_diff.py" "$work/$1.png" "$work/$2.png" $panel; }
if [ -f "$work/after.png" ]; then
  shown=$(apart menu open)
  opening=$(apart menu opening)
  inward=$(apart opening open)
  outward=$(apart closing open)
  gone=$(apart menu after)
  echo "the panel's area: open $shown and opening $opening from the menu alone;" \
    "opening $inward and closing $outward from open; $gone from the menu once closed"
  # Open, the popup stands out; on its way in it is nearer the menu alone (the backdrop has
  # only begun to dim it); on its way in and out it is far from how it shows open; closed,
  # it is gone.
  if python3 -c "import sys; s, o, i, c, g = map(float, sys.argv[1:])
sys.exit(0 if s > 20 and o < 0.8 * s and i > 6 and c > 6 and g < 3 else 1)" \
    "$shown" "$opening" "$inward" "$outward" "$gone"; then
    echo "ok: the popup fades and grows in, and fades away as it closes"
  else
    echo "FAIL: the popup does not move as it opens and closes"
    fail=1
  fi
fi
exit $fail
